/*
 * Makes, recognises, locks and clears the hidden names that replacements work under. clean()
 * touches an entry only when its name matches and its lock can be taken, so work in progress
 * stays. newName() and isOurs() describe the same pattern and must change together.
 */
#include "ReplaceLeftovers.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Empties and removes the staging folder at fd (a name in parent).
void removeFolder(int parent, const char *name, int fd)
{
    // closedir() closes the descriptor it was given; the duplicate leaves fd open for unlinkat().
    DIR *dir = ::fdopendir(::dup(fd));
    if (dir) {
        while (const dirent *entry = ::readdir(dir)) {
            const QByteArray child(entry->d_name);
            if (child != "." && child != "..")
                ::unlinkat(fd, child.constData(), 0);
        }
        ::closedir(dir);
    }
    ::unlinkat(parent, name, AT_REMOVEDIR);
}

} // namespace

QString ReplaceLeftovers::newName()
{
    return QStringLiteral(".lumo-replace-%1.tmp")
        .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
}

bool ReplaceLeftovers::isOurs(const QString &fileName)
{
    static const QRegularExpression pattern(QStringLiteral("^\\.lumo-replace-[0-9a-f]{16}\\.tmp$"));
    return pattern.match(fileName).hasMatch();
}

bool ReplaceLeftovers::lock(int fd)
{
    // Fails at once when another holder has it, instead of waiting. The system drops the lock when
    // the last descriptor of that open is closed, also when the process is killed.
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

int ReplaceLeftovers::clean(const QString &folder)
{
    const int parent = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0)
        return 0;
    DIR *dir = ::fdopendir(::dup(parent));
    int removed = 0;
    while (dir) {
        const dirent *entry = ::readdir(dir);
        if (!entry)
            break;
        const QByteArray name(entry->d_name);
        if (!isOurs(QFile::decodeName(name)))
            continue;
        // O_NOFOLLOW refuses a symbolic link under such a name, and O_NONBLOCK keeps a FIFO from
        // stalling the open.
        const int fd = ::openat(parent, name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        struct stat status;
        // The lock is free only when its batch is gone.
        if (fd >= 0 && ::fstat(fd, &status) == 0 && lock(fd)) {
            if (S_ISDIR(status.st_mode))
                removeFolder(parent, name.constData(), fd);
            else
                ::unlinkat(parent, name.constData(), 0);
            ++removed;
        }
        if (fd >= 0)
            ::close(fd);
    }
    if (dir)
        ::closedir(dir);
    ::close(parent);
    return removed;
}
