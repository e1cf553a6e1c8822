/*
 * Writes bytes or a copied source to a randomly named temporary file, gives it the source's rights
 * and time, and moves it to a free name. writeBytes and copyFile differ in how they fill the
 * temporary; finish then stamps, closes and renames it for both. An empty returned path means
 * failure, with the cause in WriteFailure, and the temporary is unlinked on the way out. Existence
 * checks serve to skip taken names, while the exclusive rename or link settles who gets one.
 */
#include "ExclusiveCommit.h"

#include "SourceFile.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

bool ExclusiveCommit::writeAll(int fd, const char *data, qint64 size)
{
    for (qint64 done = 0; done < size;) {
        const ssize_t n = ::write(fd, data + done, size_t(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        // write may take fewer bytes than asked, so done advances by what it reports.
        done += n;
    }
    return true;
}

ExclusiveCommit::Stamp ExclusiveCommit::stampOf(const struct stat &source, mode_t allowed, const timespec *modified)
{
    Stamp stamp;
    // A mode of 0755 with 0666 allowed becomes 0644. The file type bits in st_mode are masked off
    // as well.
    stamp.permissions = source.st_mode & allowed & 0777;
    stamp.owner = source.st_uid;
    stamp.group = source.st_gid;
    // The pointer is kept, not the time, so what it points to must live until the stamp is
    // applied.
    stamp.modified = modified;
    return stamp;
}

QString ExclusiveCommit::writeBytes(const QByteArray &data, const Name &name, const Stamp &stamp,
                                    WriteFailure &failure)
{
    QString temporary;
    const int fd = createTemporary(name, temporary, failure);
    if (fd < 0)
        return QString();
    if (!writeAll(fd, data.constData(), data.size())) {
        // Recorded before close and unlinkat, which may change errno.
        fail(failure, tr("the result could not be written (%1)").arg(systemError(errno)), errno);
        ::close(fd);
        remove(name, temporary);
        return QString();
    }
    return finish(fd, temporary, name, stamp, failure);
}

QString ExclusiveCommit::copyFile(SourceFile &source, const Name &name, const Stamp &stamp,
                                  const QByteArray &expectedDigest, WriteFailure &failure)
{
    QString temporary;
    const int fd = createTemporary(name, temporary, failure);
    if (fd < 0)
        return QString();
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    bool ok = true;
    for (;;) {
        const qint64 n = source.read(buffer.data(), buffer.size());
        if (n < 0)
            ok = fail(failure, source.errorString(), 0);
        else if (n > 0 && !writeAll(fd, buffer.constData(), n))
            ok = fail(failure, tr("could not be written (%1)").arg(systemError(errno)), errno);
        if (n <= 0 || !ok)
            break;
    }
    // Compared after the loop has read to the end and before finish, so a mismatch never gets a
    // final name.
    if (ok && !expectedDigest.isEmpty() && source.digest() != expectedDigest)
        ok = fail(failure, tr("changed while it was converted; nothing was written"), 0);
    if (!ok) {
        ::close(fd);
        remove(name, temporary);
        return QString();
    }
    return finish(fd, temporary, name, stamp, failure);
}

QString ExclusiveCommit::candidate(const Name &name, int n)
{
    return name.folder + fileName(name, n);
}

QString ExclusiveCommit::freePath(const Name &name)
{
    int n = name.first;
    while (exists(name, fileName(name, n)))
        ++n;
    return candidate(name, n);
}

QString ExclusiveCommit::fileName(const Name &name, int n)
{
    if (n <= 1)
        return name.baseName + name.ext;
    return name.baseName + QLatin1Char(' ') + QString::number(n) + name.ext;
}

QByteArray ExclusiveCommit::entry(const Name &name, const QString &fileName)
{
    // The *at calls resolve a bare name against dir; without an open folder the full path is
    // needed.
    return QFile::encodeName(name.dir == AT_FDCWD ? name.folder + fileName : fileName);
}

bool ExclusiveCommit::exists(const Name &name, const QString &fileName)
{
    // A link names something too, even one leading nowhere.
    struct stat status;
    // Any failure of fstatat counts as free, a denied lookup included; the rename then decides.
    return ::fstatat(name.dir, entry(name, fileName).constData(), &status, AT_SYMLINK_NOFOLLOW) == 0;
}

void ExclusiveCommit::remove(const Name &name, const QString &fileName)
{
    ::unlinkat(name.dir, entry(name, fileName).constData(), 0);
}

bool ExclusiveCommit::renameNoReplace(const Name &name, const QString &from, const QString &to)
{
    const QByteArray source = entry(name, from);
    const QByteArray target = entry(name, to);
#if defined(__linux__) && defined(RENAME_NOREPLACE)
    if (::renameat2(name.dir, source.constData(), name.dir, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // These codes are taken to mean that the kernel or file system lacks the flag, so the link
    // below is tried. Any other error, EEXIST included, goes to the caller in errno.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return false;
#endif
    // Without the exclusive rename: a hard link fails on a taken name too.
    if (::linkat(name.dir, source.constData(), name.dir, target.constData(), 0) != 0)
        return false;
    ::unlinkat(name.dir, source.constData(), 0);
    return true;
}

int ExclusiveCommit::createTemporary(const Name &name, QString &temporary, WriteFailure &failure)
{
    for (;;) {
        // 64 bits fill 16 zero-padded hex digits; a taken name leads to another draw. The file
        // lies in the target folder because neither rename nor link crosses file systems.
        temporary = QStringLiteral(".lumo-%1.tmp").arg(QRandomGenerator::global()->generate64(), 16, 16,
                                                          QLatin1Char('0'));
        // Private until it is complete and stamped.
        const int fd = ::openat(name.dir, entry(name, temporary).constData(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST) {
            fail(failure, tr("the result could not be written (%1)").arg(systemError(errno)), errno);
            return -1;
        }
    }
}

bool ExclusiveCommit::applyStamp(int fd, const Stamp &stamp)
{
    mode_t permissions = stamp.permissions;
    struct stat own = {};
    if (::fstat(fd, &own) != 0)
        return false;
    // Only a privileged batch can give the file to the source's owner; any
    // batch may give it the source's group when it is one of its own.
    if (own.st_uid != stamp.owner && ::geteuid() == 0 && ::fchown(fd, stamp.owner, stamp.group) == 0)
        own.st_gid = stamp.group;
    // Group bits meant for the source's group must not pass to the batch's own: 0750 becomes 0700.
    // Settled before fchmod, so those rights are not granted even briefly.
    if (own.st_gid != stamp.group && ::fchown(fd, uid_t(-1), stamp.group) != 0)
        permissions &= ~mode_t(S_IRWXG);
    if (::fchmod(fd, permissions) != 0)
        return false;
    if (!stamp.modified)
        return true;
    // The access time is left alone. This follows the last write, which would otherwise renew the
    // modification time.
    const timespec times[2] = {{0, UTIME_OMIT}, *stamp.modified};
    return ::futimens(fd, times) == 0;
}

QString ExclusiveCommit::finish(int fd, const QString &temporary, const Name &name, const Stamp &stamp,
                                WriteFailure &failure)
{
    // close stands first in the test below, so fd is released even when stamping failed.
    bool ok = applyStamp(fd, stamp);
    // A full volume may only show when the data is flushed.
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        fail(failure, tr("the result could not be written (%1)").arg(systemError(errno)), errno);
        remove(name, temporary);
        return QString();
    }
    const QString written = moveToFreeName(temporary, name, failure);
    if (written.isEmpty())
        remove(name, temporary);
    return written;
}

QString ExclusiveCommit::moveToFreeName(const QString &temporary, const Name &name, WriteFailure &failure)
{
    if (!name.preferred.isEmpty() && !exists(name, name.preferred)) {
        if (renameNoReplace(name, temporary, name.preferred))
            return name.folder + name.preferred;
        if (errno != EEXIST) {
            fail(failure, tr("the result could not be written (%1)").arg(systemError(errno)), errno);
            return QString();
        }
    }
    for (int n = name.first;; ++n) {
        const QString file = fileName(name, n);
        if (exists(name, file))
            continue;
        if (renameNoReplace(name, temporary, file))
            return name.folder + file;
        // EEXIST means the name was taken since the check, so the loop goes on: with photo.png and
        // photo 2.png taken, it ends at photo 3.png.
        if (errno != EEXIST) {
            fail(failure, tr("the result could not be written (%1)").arg(systemError(errno)), errno);
            return QString();
        }
    }
}

// Returning false lets callers record the cause and clear their flag in one step; code 0 goes with
// a cause that has no system error number.
bool ExclusiveCommit::fail(WriteFailure &failure, const QString &text, int code)
{
    failure.text = text;
    failure.code = code;
    return false;
}
