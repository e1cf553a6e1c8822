/*
 * Parses the variable once, then counts matching calls across threads; a step that does not match
 * leaves the count alone.
 */
#include "KillPoint.h"

#include <QAtomicInt>
#include <QByteArray>

#include <csignal>
#include <cstdlib>
#include <unistd.h>

namespace {

struct Target
{
    QByteArray step;
    int count = 0;
};

Target readTarget()
{
    const QByteArray value = qgetenv("LUMO_TEST_KILL_AT");
    // Split at the last colon; a count that is no number becomes 0, which turns the hook off.
    const int colon = value.lastIndexOf(':');
    if (colon <= 0)
        return {};
    return {value.left(colon), value.mid(colon + 1).toInt()};
}

} // namespace

void KillPoint::reached(const char *step)
{
    static const Target target = readTarget();
    static QAtomicInt seen;
    if (target.count <= 0 || target.step != step)
        return;
    if (seen.fetchAndAddOrdered(1) + 1 == target.count)
        ::kill(::getpid(), SIGKILL);
}
