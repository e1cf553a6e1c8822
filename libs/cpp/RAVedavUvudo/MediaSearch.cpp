/*
 * Walks dropped files and folders with POSIX calls and sorts what it finds into result lists.
 * search() clears the results and passes each local path to searchItem(), which opens a folder for
 * searchFolder(). That lists the folder, hands its files to addFile() and goes down through
 * searchSubfolder(), which calls searchFolder() again. The walk runs synchronously, so stop() has
 * to come from a signal receiver or an event loop inside the probe, and m_bStop is tested again
 * after such points. Exclusion and probe have to be set before search().
 */
#include "MediaSearch.h"

#include "MediaType.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RAVedavUvudo {

namespace {

// By name ignoring case, as a folder listing sorts by default.
void sortByName(QStringList &names)
{
    // Names equal but for case fall back to an exact comparison, so the order does not depend on
    // how the system lists them: "A.txt" comes before "a.txt".
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
}

// Closes the directory stream on every way out of listFolder(). Copying is disabled because two
// owners would close the same stream twice.
class DirCloser
{
public:
    explicit DirCloser(DIR *dir)
        : m_dir(dir)
    {
    }
    ~DirCloser() { ::closedir(m_dir); }
    DirCloser(const DirCloser &) = delete;
    DirCloser &operator=(const DirCloser &) = delete;

private:
    DIR *m_dir;
};

// O_DIRECTORY makes the open fail if something other than a folder has taken the name since it was
// examined; O_CLOEXEC keeps the descriptor out of programs the process starts.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// Avoids a double slash when the folder is the root: "/" and "a" give "/a", while "/b" and "a"
// give "/b/a".
QString joined(const QString &folder, const QString &name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// Leaves id untouched and returns false when fstat() fails.
bool idOf(int fd, QPair<quint64, quint64> &id)
{
    struct stat status;
    if (::fstat(fd, &status) != 0)
        return false;
    id = {quint64(status.st_dev), quint64(status.st_ino)};
    return true;
}

} // namespace

MediaSearch::MediaSearch(QObject *parent)
    : QObject(parent)
    , m_probe(&MediaSearch::isPlayableMediaType)
{
}

void MediaSearch::setPlayableProbe(const PlayableProbe &probe)
{
    m_probe = probe;
}

void MediaSearch::setRunFolderExclusion(const QString &destination, const QString &runName)
{
    m_excludedUnder = destination;
    m_runName = runName;
}

void MediaSearch::search(const QList<QUrl> &urls)
{
    // Reset here, so a stop() from before the search has no effect on it.
    m_bStop = false;
    clearResults();
    // A destination made later in the run cannot hold earlier runs.
    struct stat destination;
    // The destination is compared by device and inode rather than by path, so it is recognised
    // even when the walk reaches it through a link. m_excludedId keeps its old value when this is
    // false and must not be used then.
    m_bExcluding = !m_excludedUnder.isEmpty()
                   && ::stat(QFile::encodeName(m_excludedUnder).constData(), &destination) == 0;
    if (m_bExcluding)
        m_excludedId = {quint64(destination.st_dev), quint64(destination.st_ino)};
    for (const QUrl &url : urls) {
        if (m_bStop)
            break;
        // Only local items are searched; a web address dropped is no file.
        const QString path = url.toLocalFile();
        if (!path.isEmpty())
            searchItem(path);
    }
}

void MediaSearch::searchItem(const QString &path)
{
    switch (examine(path)) {
    case EntryKind::Folder: {
        // Cleared for each dropped item, so a folder dropped twice, or dropped along with its
        // parent, is searched each time.
        m_visited.clear();
        int fd = ::open(QFile::encodeName(path).constData(), kFolderFlags);
        if (fd < 0) {
            // Saved at once, because later calls may overwrite errno.
            const int cause = errno;
            addError(path, cause == ENAMETOOLONG ? tooLongText()
                                                 : tr("cannot read folder (%1)").arg(qt_error_string(cause)));
            break;
        }
        // Marks the starting folder as visited, so a link further down that leads back to it is
        // not followed.
        enterFolder(fd);
        searchFolder(fd, Place{path, QFileInfo(path).canonicalFilePath()});
        // searchFolder() takes fd by reference and leaves -1 when the folder could not be opened
        // again; then there is nothing to close.
        if (fd >= 0)
            ::close(fd);
        break;
    }
    case EntryKind::File:
        addFile(path);
        break;
    case EntryKind::Fault:
        break;
    }
}

void MediaSearch::stop()
{
    m_bStop = true;
}

bool MediaSearch::isStopped() const
{
    return m_bStop;
}

void MediaSearch::clearResults()
{
    m_fileCount = 0;
    m_folders.clear();
    m_audioFiles.clear();
    m_videoFiles.clear();
    m_imageFiles.clear();
    m_textFiles.clear();
    m_otherFiles.clear();
    m_emptyFolders.clear();
    m_errors.clear();
    m_leftOut.clear();
}

void MediaSearch::searchFolder(int &fd, const Place &place)
{
    const QString &folder = place.path;
    if (m_bStop)
        return;
    emit folderEntered(folder);
    // A receiver of folderEntered() may have called stop().
    if (m_bStop)
        return;

    // The whole folder is read before anything in it is processed, so no directory stream stays
    // open while the walk goes deeper.
    Listing listing;
    if (!listFolder(fd, folder, listing))
        return;
    for (const QString &name : qAsConst(listing.files)) {
        if (m_bStop)
            return;
        const QString path = joined(folder, name);
        addFile(path);
        // Counts only files found inside folders; a file dropped by itself goes straight from
        // searchItem() to addFile() and emits no fileCounted().
        ++m_fileCount;
        emit fileCounted(path, m_fileCount);
    }

    FolderId id;
    idOf(fd, id);
    // The date pattern and the run name apply only to direct children of the destination. The
    // marker test below applies in every folder.
    const bool underDestination = m_bExcluding && id == m_excludedId;
    for (const QString &name : qAsConst(listing.folders)) {
        if (m_bStop)
            return;
        if ((underDestination && isRunFolderName(name)) || carriesMarker(fd, name)) {
            m_leftOut << joined(folder, name);
            continue;
        }
        if (!searchSubfolder(fd, place, id, name, listing.linkedFolders.contains(name)))
            return;
    }

    // Entries that were faults or left-out run folders still count as content, so a folder holding
    // only these is not reported as empty. The link-free path is stored, not the one the walk came
    // by.
    if (!m_bStop && listing.files.isEmpty() && listing.folders.isEmpty() && listing.faults == 0)
        m_emptyFolders << place.real;
}

// Searches one sub-folder and returns true when the caller can go on with the next one, even if
// this one was unreadable or skipped. On false, fd is -1 and the rest of the caller's folder is
// given up.
bool MediaSearch::searchSubfolder(int &fd, const Place &place, const FolderId &id, const QString &name, bool isLink)
{
    const QString path = joined(place.path, name);
    int child = ::openat(fd, QFile::encodeName(name).constData(), kFolderFlags);
    if (child < 0) {
        // An unreadable folder appears in both the folder list and the errors.
        m_folders << path;
        addError(path, tr("cannot read folder (%1)").arg(qt_error_string(errno)));
        return true;
    }
    // Already visited for this dropped item, or its identity cannot be read. Skipping it ends link
    // loops; a folder reachable by two paths is searched only by the path met first.
    if (!enterFolder(child)) {
        ::close(child);
        return true;
    }
    m_folders << path;
    // One descriptor at a time however deep the walk goes: this folder is
    // opened again from its sub-folder's "..", which is not this folder when
    // the sub-folder was reached through a link.
    if (!isLink) {
        ::close(fd);
        // Tells the code after the recursion that this folder has to be opened again.
        fd = -1;
    }
    // Only a link needs its real path looked up. If /a/link leads to /b, its real path is /b, and
    // for the plain folder c inside it "c" is simply appended: path /a/link/c, real path /b/c.
    searchFolder(child, Place{path, isLink ? QFileInfo(path).canonicalFilePath() : joined(place.real, name)});
    // child may itself be -1 by now, if the sub-folder was lost during its own walk; reopen() then
    // goes by path alone.
    if (fd < 0)
        fd = reopen(child, place.path, id);
    if (child >= 0)
        ::close(child);
    if (fd >= 0)
        return true;
    addError(place.path, tr("cannot read folder (it changed while it was searched)"));
    return false;
}

// Opens the folder again, first through the child's "..", then by path, and accepts a result only
// if device and inode match id. Without that check, a folder moved during the walk could make the
// search continue somewhere else. Returns -1 if neither way leads back.
int MediaSearch::reopen(int child, const QString &folder, const FolderId &id) const
{
    int fd = child >= 0 ? ::openat(child, "..", kFolderFlags) : -1;
    FolderId found;
    if (fd >= 0 && idOf(fd, found) && found == id)
        return fd;
    if (fd >= 0)
        ::close(fd);
    // Moved meanwhile: the path may still lead to the same folder.
    fd = ::open(QFile::encodeName(folder).constData(), kFolderFlags);
    if (fd >= 0 && idOf(fd, found) && found == id)
        return fd;
    if (fd >= 0)
        ::close(fd);
    return -1;
}

bool MediaSearch::listFolder(int fd, const QString &folder, Listing &listing)
{
    // fdopendir() takes over the descriptor it is given and closedir() closes it, so it gets a
    // duplicate and fd stays usable for openat(). Both share one read position, so fd cannot be
    // listed again without rewinding.
    const int listed = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    DIR *handle = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (!handle) {
        const int cause = errno;
        if (listed >= 0)
            ::close(listed);
        addError(folder, tr("cannot read folder (%1)").arg(qt_error_string(cause)));
        return false;
    }
    const DirCloser closer(handle);
    const int folderLength = QFile::encodeName(folder).size();
    // readdir() returns null both at the end and on an error, and only errno tells them apart. It
    // must therefore be zero before every call, including after the calls in the loop body that
    // may set it.
    errno = 0;
    while (const dirent *entry = ::readdir(handle)) {
        const QByteArray encoded(entry->d_name);
        if (encoded == "." || encoded == "..") {
            errno = 0;
            continue;
        }
        const QString name = QFile::decodeName(encoded);
        const QString path = joined(folder, name);
        // Set only by examineEntry(). Links are not reported as DT_REG or DT_DIR, so they end up
        // there, as do entries whose type the file system leaves unknown.
        bool isLink = false;
        EntryKind kind = EntryKind::Fault;
        // The walk itself never needs the whole path, but reading the file later does.
        if (folderLength + 1 + encoded.size() >= PATH_MAX)
            addError(path, tooLongText());
        else if (entry->d_type == DT_REG)
            kind = EntryKind::File; // the listing says so: no need to ask again
        else if (entry->d_type == DT_DIR)
            kind = EntryKind::Folder;
        else
            kind = examineEntry(fd, encoded, path, isLink);
        switch (kind) {
        case EntryKind::File:
            // A run folder's own marker is no content of it.
            if (name != runFolderMarker())
                listing.files << name;
            break;
        case EntryKind::Folder:
            listing.folders << name;
            if (isLink)
                listing.linkedFolders.insert(name);
            break;
        // The error text has already been recorded by whoever found the fault; the count only
        // keeps the folder from looking empty.
        case EntryKind::Fault:
            ++listing.faults;
            break;
        }
        errno = 0;
    }
    // A listing that broke off midway is dropped as a whole, so none of the folder's entries are
    // searched.
    if (errno != 0) {
        addError(folder, tr("cannot read folder (%1)").arg(qt_error_string(errno)));
        return false;
    }
    sortByName(listing.files);
    sortByName(listing.folders);
    return true;
}

MediaSearch::EntryKind MediaSearch::examine(const QString &path)
{
    // stat() follows links and opens nothing: a FIFO, socket or device is
    // recognised without waiting on it.
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        const int cause = errno;
        if (cause == ENAMETOOLONG)
            addError(path, tooLongText());
        else if (cause == ENOENT && QFileInfo(path).isSymLink())
            addError(path, tr("is a link to nothing"));
        else
            addError(path, tr("cannot be examined (%1)").arg(qt_error_string(cause)));
        return EntryKind::Fault;
    }
    return classify(path, status.st_mode);
}

// Examines an entry relative to its open folder. The first call looks at the entry itself to
// detect a link, the second follows it to find the kind of its target.
MediaSearch::EntryKind MediaSearch::examineEntry(int fd, const QByteArray &name, const QString &path, bool &isLink)
{
    struct stat status;
    struct stat own;
    const bool ownKnown = ::fstatat(fd, name.constData(), &own, AT_SYMLINK_NOFOLLOW) == 0;
    isLink = ownKnown && S_ISLNK(own.st_mode);
    if (::fstatat(fd, name.constData(), &status, 0) != 0) {
        const int cause = errno;
        // ENOENT on a link means its target is missing; on anything else the entry vanished after
        // it was listed.
        if (cause == ENOENT && isLink)
            addError(path, tr("is a link to nothing"));
        else
            addError(path, tr("cannot be examined (%1)").arg(qt_error_string(cause)));
        return EntryKind::Fault;
    }
    return classify(path, status.st_mode);
}

// Records an error for whatever is neither a regular file nor a folder, so callers need not report
// the returned Fault again.
MediaSearch::EntryKind MediaSearch::classify(const QString &path, mode_t mode)
{
    if (S_ISREG(mode))
        return EntryKind::File;
    if (S_ISDIR(mode))
        return EntryKind::Folder;
    if (S_ISFIFO(mode))
        addError(path, tr("is a FIFO, not a regular file; skipped"));
    else if (S_ISSOCK(mode))
        addError(path, tr("is a socket, not a regular file; skipped"));
    else if (S_ISCHR(mode) || S_ISBLK(mode))
        addError(path, tr("is a device, not a regular file; skipped"));
    else
        addError(path, tr("is not a regular file; skipped"));
    return EntryKind::Fault;
}

QString MediaSearch::tooLongText() const
{
    return tr("the path is longer than the system allows");
}

QString MediaSearch::runFolderNameFormat()
{
    return QStringLiteral("yyyy-MM-dd_hh-mm-ss");
}

// The format is escaped first and its letters become \d afterwards; the other way round the
// backslashes would be escaped too. Only the shape is checked, so 0000-99-99_99-99-99 matches as
// well.
bool MediaSearch::isRunFolderName(const QString &name) const
{
    // Any digits where the format has a field, so the pattern follows the format.
    static const QRegularExpression runFolder(
        QLatin1Char('^')
        + QRegularExpression::escape(runFolderNameFormat()).replace(QRegularExpression(QStringLiteral("[yMdhms]")),
                                                                    QStringLiteral("\\d"))
        + QLatin1Char('$'));
    return runFolder.match(name).hasMatch() || (!m_runName.isEmpty() && name == m_runName);
}

QString MediaSearch::runFolderMarker()
{
    return QStringLiteral(".lumo-png-run");
}

bool MediaSearch::carriesMarker(int parent, const QString &name)
{
    struct stat status;
    const QByteArray marker = QFile::encodeName(name + QLatin1Char('/') + runFolderMarker());
    // AT_SYMLINK_NOFOLLOW applies to the last part of the path: the folder may be reached through
    // a link, but a link bearing the marker's name does not count.
    return ::fstatat(parent, marker.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode);
}

bool MediaSearch::enterFolder(int fd)
{
    FolderId id;
    if (!idOf(fd, id) || m_visited.contains(id))
        return false;
    m_visited.insert(id);
    return true;
}

void MediaSearch::addFile(const QString &path)
{
    if (m_bStop)
        return;
    const MediaType type = mediaTypeOf(path);
    if (type == Audio || type == Video) {
        // Asked only for audio and video. A file that is refused goes to the other files instead
        // of being dropped.
        const bool playable = m_probe(path);
        // The probe runs an event loop in which the search may be cancelled.
        if (m_bStop)
            return;
        if (!playable)
            m_otherFiles << path;
        else
            (type == Audio ? m_audioFiles : m_videoFiles) << path;
        return;
    }
    switch (type) {
    case Image:
        m_imageFiles << path;
        break;
    case Text:
        m_textFiles << path;
        break;
    default:
        m_otherFiles << path;
        break;
    }
}

void MediaSearch::addError(const QString &path, const QString &message)
{
    m_errors << Error{path, message};
}

bool MediaSearch::isPlayableMediaType(const QString &path)
{
    // The database may look into the content as well as the name, so this can read from the file.
    const QString name = QMimeDatabase().mimeTypeForFile(path).name();
    return name.startsWith(QLatin1String("audio/")) || name.startsWith(QLatin1String("video/"));
}

int MediaSearch::fileCount() const
{
    return m_fileCount;
}

QStringList MediaSearch::folders() const
{
    return m_folders;
}

QStringList MediaSearch::audioFiles() const
{
    return m_audioFiles;
}

QStringList MediaSearch::videoFiles() const
{
    return m_videoFiles;
}

QStringList MediaSearch::imageFiles() const
{
    return m_imageFiles;
}

QStringList MediaSearch::textFiles() const
{
    return m_textFiles;
}

QStringList MediaSearch::otherFiles() const
{
    return m_otherFiles;
}

QStringList MediaSearch::emptyFolders() const
{
    return m_emptyFolders;
}

QList<MediaSearch::Error> MediaSearch::errors() const
{
    return m_errors;
}

QStringList MediaSearch::leftOutRunFolders() const
{
    return m_leftOut;
}

QString MediaSearch::notice() const
{
    if (m_leftOut.isEmpty())
        return QString();
    // The count is passed as the number for %n, which lets a translation choose the right plural
    // form.
    return tr("Left out %n earlier run folder(s)", nullptr, m_leftOut.size());
}

} // namespace RAVedavUvudo
