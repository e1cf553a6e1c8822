#include "MediaSearch.h"

#include "MediaType.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>

namespace RAVedavUvudo {

namespace {

// By name ignoring case, as a folder listing sorts by default.
void sortByName(QStringList &names)
{
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
}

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
    m_bStop = false;
    clearResults();
    // A destination made later in the run cannot hold earlier runs.
    m_excludedCanonical = m_excludedUnder.isEmpty() ? QString() : QFileInfo(m_excludedUnder).canonicalFilePath();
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
    case EntryKind::Folder:
        m_visited.clear();
        enterFolder(path);
        searchFolder(path);
        break;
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

void MediaSearch::searchFolder(const QString &folder)
{
    if (m_bStop)
        return;
    emit folderEntered(folder);
    if (m_bStop)
        return;

    Listing listing;
    if (!listFolder(folder, listing))
        return;
    const QDir dir(folder);
    for (const QString &name : qAsConst(listing.files)) {
        if (m_bStop)
            return;
        const QString path = dir.absoluteFilePath(name);
        addFile(path);
        ++m_fileCount;
        emit fileCounted(path, m_fileCount);
    }

    const bool underDestination =
        !m_excludedCanonical.isEmpty() && QFileInfo(folder).canonicalFilePath() == m_excludedCanonical;
    for (const QString &name : qAsConst(listing.folders)) {
        if (m_bStop)
            return;
        const QString path = dir.absoluteFilePath(name);
        if ((underDestination && isRunFolderName(name)) || carriesMarker(path)) {
            m_leftOut << path;
            continue;
        }
        if (!enterFolder(path))
            continue;
        m_folders << path;
        searchFolder(path);
    }

    if (!m_bStop && listing.files.isEmpty() && listing.folders.isEmpty() && listing.faults == 0)
        m_emptyFolders << QFileInfo(folder).canonicalFilePath();
}

bool MediaSearch::listFolder(const QString &folder, Listing &listing)
{
    DIR *handle = ::opendir(QFile::encodeName(folder).constData());
    if (!handle) {
        const int cause = errno;
        addError(folder, cause == ENAMETOOLONG ? tooLongText()
                                               : tr("cannot read folder (%1)").arg(qt_error_string(cause)));
        return false;
    }
    const DirCloser closer(handle);
    const QDir dir(folder);
    errno = 0;
    while (const dirent *entry = ::readdir(handle)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (name == QLatin1String(".") || name == QLatin1String("..")) {
            errno = 0;
            continue;
        }
        switch (examine(dir.absoluteFilePath(name))) {
        case EntryKind::File:
            // A run folder's own marker is no content of it.
            if (name != runFolderMarker())
                listing.files << name;
            break;
        case EntryKind::Folder:
            listing.folders << name;
            break;
        case EntryKind::Fault:
            ++listing.faults;
            break;
        }
        errno = 0;
    }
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
    if (S_ISREG(status.st_mode))
        return EntryKind::File;
    if (S_ISDIR(status.st_mode))
        return EntryKind::Folder;
    if (S_ISFIFO(status.st_mode))
        addError(path, tr("is a FIFO, not a regular file; skipped"));
    else if (S_ISSOCK(status.st_mode))
        addError(path, tr("is a socket, not a regular file; skipped"));
    else if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))
        addError(path, tr("is a device, not a regular file; skipped"));
    else
        addError(path, tr("is not a regular file; skipped"));
    return EntryKind::Fault;
}

QString MediaSearch::tooLongText() const
{
    return tr("the path is longer than the system allows");
}

bool MediaSearch::isRunFolderName(const QString &name) const
{
    static const QRegularExpression runFolder(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}_\\d{2}-\\d{2}-\\d{2}$"));
    return runFolder.match(name).hasMatch() || (!m_runName.isEmpty() && name == m_runName);
}

QString MediaSearch::runFolderMarker()
{
    return QStringLiteral(".lumo-png-run");
}

bool MediaSearch::carriesMarker(const QString &folder)
{
    struct stat status;
    const QByteArray marker = QFile::encodeName(folder + QLatin1Char('/') + runFolderMarker());
    return ::lstat(marker.constData(), &status) == 0 && S_ISREG(status.st_mode);
}

bool MediaSearch::enterFolder(const QString &folder)
{
    const QString real = QFileInfo(folder).canonicalFilePath();
    if (m_visited.contains(real))
        return false;
    m_visited.insert(real);
    return true;
}

void MediaSearch::addFile(const QString &path)
{
    if (m_bStop)
        return;
    const MediaType type = mediaTypeOf(path);
    if (type == Audio || type == Video) {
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
    return tr("Left out %n earlier run folder(s)", nullptr, m_leftOut.size());
}

} // namespace RAVedavUvudo
