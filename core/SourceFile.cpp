/*
 * Checks a path with stat(), opens it and checks the open descriptor again; that second result
 * answers size(), status() and modified() from then on. readAll() loops over read(), which feeds
 * the digest and moves the file position, while readStart() reads by offset and touches neither.
 * Failures pass through fail(), which stores the text and closes the descriptor, so a failed
 * object has nothing left to read from.
 */
#include "SourceFile.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

SourceFile::~SourceFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool SourceFile::open(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    // stat() follows links, so a link is judged by what it points to. Looking before opening
    // matters because merely opening a device can have effects.
    struct stat before = {};
    if (::stat(name.constData(), &before) != 0)
        return fail(tr("cannot be read (%1)").arg(systemError(errno)));
    if (S_ISDIR(before.st_mode))
        return fail(tr("is a folder, not a PNG image"));
    if (!S_ISREG(before.st_mode))
        return fail(tr("is not a regular file but %1").arg(typeName(before.st_mode)));
    // O_NONBLOCK keeps the open from waiting for a writer if a FIFO has just taken the name, and
    // O_NOCTTY keeps a terminal from becoming the controlling one.
    m_fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (m_fd < 0)
        return fail(tr("cannot be read (%1)").arg(systemError(errno)));
    // The name may have been replaced between the two looks.
    if (::fstat(m_fd, &m_stat) != 0 || !S_ISREG(m_stat.st_mode))
        return fail(tr("is not a regular file but %1").arg(typeName(m_stat.st_mode)));
    return true;
}

QString SourceFile::errorString() const
{
    return m_strError;
}

int SourceFile::descriptor() const
{
    return m_fd;
}

qint64 SourceFile::size() const
{
    return qint64(m_stat.st_size);
}

const struct stat &SourceFile::status() const
{
    return m_stat;
}

const timespec &SourceFile::modified() const
{
    return m_stat.st_mtim;
}

bool SourceFile::readAll(QByteArray &bytes)
{
    bytes.clear();
    // The size at opening is only a hint, capped at 1 GiB to fit an int. The loop below reads
    // until the end, so a file that has grown or shrunk since is still read as it is now.
    bytes.reserve(int(qMin<qint64>(size(), 1 << 30)));
    char buffer[1 << 16];
    for (;;) {
        const qint64 n = read(buffer, sizeof buffer);
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        bytes.append(buffer, int(n));
    }
}

bool SourceFile::readStart(QByteArray &bytes, int count)
{
    // Room for count bytes first, then cut to what arrived: asking for 100 bytes of a 30-byte file
    // leaves 30.
    bytes.resize(count);
    ssize_t n;
    do
        n = ::pread(m_fd, bytes.data(), size_t(count), 0);
    while (n < 0 && errno == EINTR);
    if (n < 0)
        return fail(tr("cannot be read (%1)").arg(systemError(errno)));
    bytes.resize(int(n));
    return true;
}

qint64 SourceFile::read(char *data, qint64 size)
{
    for (;;) {
        const ssize_t n = ::read(m_fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            fail(tr("cannot be read (%1)").arg(systemError(errno)));
            return -1;
        }
        // Only bytes actually delivered are added, so the digest depends on the content and not on
        // how the reads were divided.
        m_digest.addData(data, int(n));
        return qint64(n);
    }
}

QByteArray SourceFile::digest() const
{
    return m_digest.result();
}

QString SourceFile::typeName(mode_t mode)
{
    if (S_ISFIFO(mode))
        return tr("a FIFO");
    if (S_ISSOCK(mode))
        return tr("a socket");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return tr("a device");
    return tr("of an unknown kind");
}

bool SourceFile::fail(const QString &error)
{
    // Callers build the text before this call, so close() cannot change the errno value it
    // describes. Returning false lets them fail in one statement.
    m_strError = error;
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    return false;
}
