#include "ExclusiveCommit.h"

#include "SourceFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool writeAll(int fd, const char *data, qint64 size)
{
    for (qint64 done = 0; done < size;) {
        const ssize_t n = ::write(fd, data + done, size_t(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace

QString ExclusiveCommit::writeBytes(const QByteArray &data, const Name &name, const timespec *modified,
                                    QString &error)
{
    QString temporary;
    const int fd = createTemporary(name.folder, temporary, error);
    if (fd < 0)
        return QString();
    if (!writeAll(fd, data.constData(), data.size())) {
        error = tr("the result could not be written (%1)").arg(systemError(errno));
        ::close(fd);
        QFile::remove(temporary);
        return QString();
    }
    return finish(fd, temporary, name, modified, error);
}

QString ExclusiveCommit::copyFile(SourceFile &source, const Name &name, const timespec *modified, QString &error)
{
    QString temporary;
    const int fd = createTemporary(name.folder, temporary, error);
    if (fd < 0)
        return QString();
    if (!source.copyTo(fd)) {
        error = source.errorString();
        ::close(fd);
        QFile::remove(temporary);
        return QString();
    }
    ::fchmod(fd, source.mode() & 07777);
    return finish(fd, temporary, name, modified, error);
}

QString ExclusiveCommit::candidate(const Name &name, int n)
{
    if (n <= 1)
        return name.folder + name.baseName + name.ext;
    return name.folder + name.baseName + QLatin1Char(' ') + QString::number(n) + name.ext;
}

QString ExclusiveCommit::freePath(const Name &name)
{
    QString path = candidate(name, name.first);
    for (int n = name.first + 1; QFileInfo::exists(path); ++n)
        path = candidate(name, n);
    return path;
}

bool ExclusiveCommit::renameNoReplace(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return false;
    // Volumes without the exclusive rename: a hard link fails on a taken name too.
    if (::link(source.constData(), target.constData()) != 0)
        return false;
    ::unlink(source.constData());
    return true;
}

int ExclusiveCommit::createTemporary(const QString &folder, QString &path, QString &error)
{
    for (;;) {
        path = folder + QStringLiteral(".lumo-%1.tmp").arg(QRandomGenerator::global()->generate64(), 16, 16,
                                                              QLatin1Char('0'));
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST) {
            error = tr("the result could not be written (%1)").arg(systemError(errno));
            return -1;
        }
    }
}

QString ExclusiveCommit::finish(int fd, const QString &temporary, const Name &name, const timespec *modified,
                                QString &error)
{
    bool ok = true;
    if (modified) {
        const timespec times[2] = {{0, UTIME_OMIT}, *modified};
        ok = ::futimens(fd, times) == 0;
    }
    // A full volume may only show when the data is flushed.
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        error = tr("the result could not be written (%1)").arg(systemError(errno));
        QFile::remove(temporary);
        return QString();
    }
    const QString written = moveToFreeName(temporary, name, error);
    if (written.isEmpty())
        QFile::remove(temporary);
    return written;
}

QString ExclusiveCommit::moveToFreeName(const QString &temporary, const Name &name, QString &error)
{
    if (!name.preferred.isEmpty() && !QFileInfo::exists(name.preferred)) {
        if (renameNoReplace(temporary, name.preferred))
            return name.preferred;
        if (errno != EEXIST) {
            error = tr("the result could not be written (%1)").arg(systemError(errno));
            return QString();
        }
    }
    for (int n = name.first;; ++n) {
        const QString path = candidate(name, n);
        if (QFileInfo::exists(path))
            continue;
        if (renameNoReplace(temporary, path))
            return path;
        if (errno != EEXIST) {
            error = tr("the result could not be written (%1)").arg(systemError(errno));
            return QString();
        }
    }
}
