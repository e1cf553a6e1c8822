#include "InterruptWatcher.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int s_pipe[2] = {-1, -1};

} // namespace

InterruptWatcher::InterruptWatcher(QObject *parent)
    : QObject(parent)
{
    if (pipe2(s_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_pNotifier = new QSocketNotifier(s_pipe[0], QSocketNotifier::Read, this);
    connect(m_pNotifier, &QSocketNotifier::activated, this, &InterruptWatcher::slotReadPipe);

    struct sigaction action {};
    action.sa_handler = &InterruptWatcher::handleSignal;
    sigemptyset(&action.sa_mask);
    // Only the first Ctrl-C is ours.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
}

InterruptWatcher::~InterruptWatcher()
{
    if (!m_pNotifier)
        return;
    signal(SIGINT, SIG_DFL);
    close(s_pipe[0]);
    close(s_pipe[1]);
    s_pipe[0] = s_pipe[1] = -1;
}

bool InterruptWatcher::isInterrupted() const
{
    return m_bInterrupted;
}

void InterruptWatcher::handleSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(s_pipe[1], &byte, 1);
}

void InterruptWatcher::slotReadPipe()
{
    char byte;
    while (read(s_pipe[0], &byte, 1) > 0) {
    }
    m_bInterrupted = true;
    emit interrupted();
}
