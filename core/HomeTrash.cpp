/*
 * Gives a file a second name in the user's home Trash by hard link, so no picture bytes are copied
 * and the source keeps its own name. The constructor makes the folders and notes their device,
 * takes() compares a file's device with it, and link() reserves a record before it makes the link.
 * Callers learn the cause of a failure from errno, so the clean-up steps preserve it.
 */
#include "HomeTrash.h"

#include "ExclusiveCommit.h"
#include "KillPoint.h"
#include "PathCodec.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

HomeTrash::HomeTrash()
    : m_strFolder(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash/"))
{
    // Made as the Trash's rules ask: for the user alone.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    for (const QString &folder : {QString(), QStringLiteral("files"), QStringLiteral("info")})
        ::mkdir(QFile::encodeName(m_strFolder + folder).constData(), 0700);
    struct stat status = {};
    m_bUsable = ::stat(QFile::encodeName(m_strFolder + QStringLiteral("files")).constData(), &status) == 0
                && ::access(QFile::encodeName(m_strFolder + QStringLiteral("info")).constData(), W_OK) == 0;
    m_device = status.st_dev;
}

bool HomeTrash::takes(const struct stat &file) const
{
    // A hard link cannot cross file systems, hence the same device.
    return m_bUsable && file.st_dev == m_device;
}

HomeTrash::Entry HomeTrash::link(const QString &source) const
{
    const QFileInfo info(source);
    const QString base = info.completeBaseName();
    // The number goes before the last extension: a second photo.v2.png becomes photo.v2.2.png, and
    // a second photo without a dot becomes photo.2.
    const QString ext = info.fileName().contains(QLatin1Char('.')) ? QLatin1Char('.') + info.suffix() : QString();
    for (int n = 1;; ++n) {
        const QString name = n == 1 ? info.fileName() : QStringLiteral("%1.%2%3").arg(base).arg(n).arg(ext);
        if (!reserve(name, source)) {
            if (errno == EEXIST)
                continue;
            return {};
        }
        KillPoint::reached("staged");
        const Entry entry{m_strFolder + QStringLiteral("files/") + name,
                          m_strFolder + QStringLiteral("info/") + name + QStringLiteral(".trashinfo")};
        if (::link(QFile::encodeName(source).constData(), QFile::encodeName(entry.path).constData()) == 0) {
            KillPoint::reached("trashed");
            return entry;
        }
        // unlink() may change errno, while the test below and the caller need the error of link().
        const int error = errno;
        ::unlink(QFile::encodeName(entry.info).constData());
        errno = error;
        // A file under files/ can hold the name without having a record; the next number is tried
        // then too.
        if (error != EEXIST)
            return {};
    }
}

// The record comes first and takes the name, so two programs trashing at once never share one.
bool HomeTrash::reserve(const QString &name, const QString &source) const
{
    const QByteArray path = QFile::encodeName(m_strFolder + QStringLiteral("info/") + name + QStringLiteral(".trashinfo"));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // Slashes stay as they are and other special bytes are encoded: /a b.png is recorded as
    // /a%20b.png.
    const QByteArray record = "[Trash Info]\nPath=" + PathCodec::bytesOf(source).toPercentEncoding("/")
                              + "\nDeletionDate="
                              + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")).toLatin1()
                              + "\n";
    const bool written = ExclusiveCommit::writeAll(fd, record.constData(), record.size());
    // Saved before close() and unlink() can overwrite it; a record left incomplete would keep the
    // name taken.
    const int error = errno;
    ::close(fd);
    if (written)
        return true;
    ::unlink(path.constData());
    errno = error;
    return false;
}
