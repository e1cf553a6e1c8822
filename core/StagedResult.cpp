/*
 * Creates the temporary file in the source's folder and keeps both the folder and the file open
 * until destruction. Creation, rename and removal go through the folder's descriptor, so they hit
 * the same folder even if its path changes meanwhile. The caller checks failed() after
 * construction, flushes, and then calls takeSourceName().
 */
#include "StagedResult.h"

#include "KillPoint.h"
#include "ReplaceLeftovers.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

StagedResult::StagedResult(const QString &source, const QByteArray &result, const ExclusiveCommit::Stamp &stamp)
    : m_name(QFile::encodeName(QFileInfo(source).fileName()))
    , m_temporary(QFile::encodeName(ReplaceLeftovers::newName()))
    , m_size(result.size())
{
    m_folder = ::open(QFile::encodeName(QFileInfo(source).absolutePath()).constData(),
                      O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_folder < 0 || !write(result, stamp))
        m_strError = tr("the result could not be written (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
}

StagedResult::~StagedResult()
{
    // An open m_fd means this object created the file, so no one else's file is removed. After a
    // rename the temporary name is gone and must be left alone.
    if (m_fd >= 0 && !m_bRenamed)
        ::unlinkat(m_folder, m_temporary.constData(), 0);
    if (m_fd >= 0)
        ::close(m_fd);
    if (m_folder >= 0)
        ::close(m_folder);
}

bool StagedResult::write(const QByteArray &result, const ExclusiveCommit::Stamp &stamp)
{
    // O_EXCL refuses a name that already exists, even as a link, so nothing is overwritten. Mode
    // 0600 limits the file to its owner until the stamp is applied.
    m_fd = ::openat(m_folder, m_temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (m_fd < 0)
        return false;
    ReplaceLeftovers::lock(m_fd);
    if (!ExclusiveCommit::writeAll(m_fd, result.constData(), result.size()) || !ExclusiveCommit::applyStamp(m_fd, stamp))
        return false;
    struct stat status = {};
    if (::fstat(m_fd, &status) != 0)
        return false;
    m_device = status.st_dev;
    // Taken from the bytes in memory; the file is not read back.
    m_sha256 = QCryptographicHash::hash(result, QCryptographicHash::Sha256).toHex();
    KillPoint::reached("written");
    return true;
}

bool StagedResult::flush()
{
    if (::fsync(m_fd) == 0)
        return true;
    m_strError = tr("the result could not be written (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
    return false;
}

bool StagedResult::flushFileSystem()
{
#ifdef __linux__
    // A failure here leaves the error text empty, so failed() stays false and the caller can still
    // try flush().
    return ::syncfs(m_fd) == 0;
#else
    return false;
#endif
}

dev_t StagedResult::device() const
{
    return m_device;
}

bool StagedResult::failed() const
{
    return !m_strError.isEmpty();
}

QString StagedResult::error() const
{
    return m_strError;
}

qint64 StagedResult::size() const
{
    return m_size;
}

QByteArray StagedResult::sha256() const
{
    return m_sha256;
}

bool StagedResult::takeSourceName()
{
    // Both names are in one folder, so the rename replaces the source in a single step. On failure
    // the source stays, the destructor removes the temporary file, and only the return value
    // tells, since no error text is set.
    m_bRenamed = ::renameat(m_folder, m_temporary.constData(), m_folder, m_name.constData()) == 0;
    if (m_bRenamed)
        KillPoint::reached("renamed");
    return m_bRenamed;
}
