/*
 * Reaches the run folder and the folders below it one name at a time, each made and opened
 * relative to the descriptor of the folder before it, so a path exchanged meanwhile cannot
 * redirect the batch. setPath() comes first; open() makes or takes the run folder and keeps it in
 * m_fd; openFolder() calls open() itself and returns a Folder that owns a separate descriptor.
 * Failures leave an errno value and a text in WriteFailure.
 */
#include "RunFolder.h"

#include "MediaSearch.h"

#include <QDir>
#include <QFile>

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// O_NOFOLLOW guards only the last part of a path, which is why folders are opened one name at a
// time.
constexpr int FolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

QString shown(const QString &folder)
{
    return QDir::toNativeSeparators(QDir::cleanPath(folder));
}

// A name that would lead out of the folder it is made in.
bool leadsOut(const QString &name)
{
    // Only an exact ".." counts, so "a..b" is allowed. A slash would let one call walk through
    // several parts.
    return name == QLatin1String("..") || name.contains(QLatin1Char('/'));
}

} // namespace

RunFolder::Folder::Folder(int fd)
    : m_fd(fd)
{
}

RunFolder::Folder::~Folder()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

RunFolder::Folder::Folder(Folder &&other) noexcept
    : m_fd(other.m_fd)
{
    // Exactly one object may close the descriptor.
    other.m_fd = -1;
}

RunFolder::Folder &RunFolder::Folder::operator=(Folder &&other) noexcept
{
    // Assigning to itself would otherwise close the descriptor it has to keep.
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

int RunFolder::Folder::descriptor() const
{
    // Still owned by the Folder: it is valid only while that lives, and the caller must not close
    // it.
    return m_fd;
}

bool RunFolder::Folder::isOpen() const
{
    return m_fd >= 0;
}

RunFolder::~RunFolder()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QString RunFolder::nameAt(const QDateTime &startedAt)
{
    // Searches know earlier run folders by this format.
    return startedAt.toString(RAVedavUvudo::MediaSearch::runFolderNameFormat());
}

void RunFolder::setPath(const QString &destination, const QString &name)
{
    // Leaves m_fd alone, so it has to come before open().
    m_strDestination = destination;
    m_strName = name;
}

QString RunFolder::path() const
{
    return m_strDestination + m_strName + QLatin1Char('/');
}

bool RunFolder::open(WriteFailure &failure)
{
    if (m_fd >= 0)
        return true;
    // Refused before anything is created; an empty name or "." would mean the destination itself.
    if (m_strName.isEmpty() || m_strName == QLatin1String(".") || leadsOut(m_strName))
        return fail(failure, EINVAL, path());
    // The destination is the user's own choice: a link there is followed.
    const int parent = ::open(QFile::encodeName(m_strDestination).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0)
        return fail(failure, errno, path());
    // Closes parent on every way out.
    const Folder destination(parent);
    const QByteArray name = QFile::encodeName(m_strName);
    // An existing name is no failure yet: the open without following links and the owner test
    // below decide whether it can be used.
    if (::mkdirat(parent, name.constData(), 0777) != 0 && errno != EEXIST)
        return fail(failure, errno, path());
    Folder folder(::openat(parent, name.constData(), FolderFlags));
    if (!folder.isOpen())
        return failOpen(failure, errno, path());
    // A folder of the same name is shared (two batches in one second, shards
    // of one run) only when nobody else could have planted it.
    struct stat status = {};
    // Asks the open descriptor, not the path, so the folder tested is the one that will be used.
    if (::fstat(folder.descriptor(), &status) != 0)
        return fail(failure, errno, path());
    if (status.st_uid != ::geteuid()) {
        failure.code = EPERM;
        failure.text = tr("the run folder %1 already exists and belongs to another user").arg(shown(path()));
        return false;
    }
    // A duplicate, because folder closes its own descriptor on return.
    m_fd = ::fcntl(folder.descriptor(), F_DUPFD_CLOEXEC, 0);
    if (m_fd < 0)
        return fail(failure, errno, path());
    // Needs m_fd, since the marker is created relative to it.
    writeMarker();
    return true;
}

bool RunFolder::isOpen() const
{
    return m_fd >= 0;
}

RunFolder::Folder RunFolder::openFolder(const QString &folder, WriteFailure &failure)
{
    if (!open(failure))
        return Folder();
    // path() ends with "/", so with "/out/run/" a folder "/out/run2/" does not pass as being
    // inside.
    if (!folder.startsWith(path())) {
        fail(failure, EINVAL, folder);
        return Folder();
    }
    // The walk closes each folder it leaves, so it starts from a duplicate and m_fd stays open.
    // Without sub-folders this duplicate is what is returned.
    Folder current(::fcntl(m_fd, F_DUPFD_CLOEXEC, 0));
    if (!current.isOpen()) {
        fail(failure, errno, folder);
        return Folder();
    }
    QString reached = path();
    // With path() "/out/run/", the folder "/out/run/a//b/" gives the parts "a" and "b".
    const QStringList parts = folder.mid(reached.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        if (part == QLatin1String("."))
            continue;
        reached += part + QLatin1Char('/');
        const QByteArray name = QFile::encodeName(part);
        if (leadsOut(part)) {
            fail(failure, EINVAL, reached);
            return Folder();
        }
        if (::mkdirat(current.descriptor(), name.constData(), 0777) != 0 && errno != EEXIST) {
            fail(failure, errno, reached);
            return Folder();
        }
        // openat() still uses the parent's descriptor; the assignment closes it afterwards.
        current = Folder(::openat(current.descriptor(), name.constData(), FolderFlags));
        if (!current.isOpen()) {
            failOpen(failure, errno, reached);
            return Folder();
        }
    }
    return current;
}

bool RunFolder::fail(WriteFailure &failure, int code, const QString &folder)
{
    // The code comes in as an argument because building the text may change errno. The result is
    // always false, so callers can return it directly.
    failure.code = code;
    failure.text = tr("the folder %1 could not be created (%2)")
                       .arg(shown(folder), QString::fromLocal8Bit(std::strerror(code)));
    return false;
}

bool RunFolder::failOpen(WriteFailure &failure, int code, const QString &folder)
{
    // Opened without following a link: what stands at the name is a link or no folder.
    if (code != ELOOP && code != ENOTDIR)
        return fail(failure, code, folder);
    failure.code = code;
    failure.text = tr("the folder %1 is a link or not a folder; links are not followed").arg(shown(folder));
    return false;
}

void RunFolder::writeMarker() const
{
    const QByteArray name = QFile::encodeName(RAVedavUvudo::MediaSearch::runFolderMarker());
    // O_EXCL leaves an existing marker untouched.
    const int fd = ::openat(m_fd, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    // A shared folder has its marker; on a full volume the first file says so.
    if (fd < 0)
        return;
    static const char text[] = "lumo PNG run folder: later searches leave this folder out.\n";
    // One byte less than the array, to leave out the terminating null.
    const ssize_t written = ::write(fd, text, sizeof text - 1);
    Q_UNUSED(written)
    ::close(fd);
}
