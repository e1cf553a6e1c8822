#include "MediaSearch.h"

#include "MediaType.h"
#include "NativeAudioPlayer.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

namespace RAVedavUvudo {

MediaSearch::MediaSearch(QObject *parent)
    : QObject(parent)
    , m_probe(&MediaSearch::isPlayableMedia)
{
}

void MediaSearch::setPlayableProbe(const PlayableProbe &probe)
{
    m_probe = probe;
}

void MediaSearch::search(const QList<QUrl> &urls)
{
    m_bStop = false;
    clearResults();
    for (const QUrl &url : urls) {
        if (m_bStop)
            break;
        const QString path = url.toLocalFile();
        const QFileInfo info(path);
        if (!path.isEmpty() && info.isDir()) {
            m_visited.clear();
            enterFolder(path);
            searchFolder(path);
        } else if (!path.isEmpty() && info.isFile()) {
            addFile(path);
        } else {
            qDebug() << "Unknown";
        }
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
}

void MediaSearch::searchFolder(const QString &folder)
{
    if (m_bStop)
        return;
    emit folderEntered(folder);
    if (m_bStop)
        return;

    const QDir dir(folder);
    const QStringList files =
        dir.entryList(QStringList(QStringLiteral("*")), QDir::Files | QDir::Hidden, QDir::NoSort);
    for (const QString &name : files) {
        if (m_bStop)
            return;
        const QString path = dir.absoluteFilePath(name);
        addFile(path);
        ++m_fileCount;
        emit fileCounted(path, m_fileCount);
    }

    bool hasSubFolder = false;
    const QStringList subFolders = dir.entryList(QDir::Dirs | QDir::Hidden, QDir::NoSort);
    for (const QString &name : subFolders) {
        if (name == QLatin1String(".") || name == QLatin1String(".."))
            continue;
        if (m_bStop)
            return;
        hasSubFolder = true;
        const QString path = dir.absoluteFilePath(name);
        if (!enterFolder(path))
            continue;
        m_folders << path;
        searchFolder(path);
    }

    if (!m_bStop && !hasSubFolder && files.isEmpty())
        m_emptyFolders << QFileInfo(folder).canonicalFilePath();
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

bool MediaSearch::isPlayableMedia(const QString &path)
{
    static const QStringList playable = {".mp3", ".m4a", ".mp4", ".caf", ".aif",
                                         ".aiff", ".m4r", ".m4v", ".mov"};
    for (const QString &ext : playable) {
        if (path.endsWith(ext))
            return !QFileInfo(path).isHidden();
    }
    NativeAudioPlayer player;
    player.setFile(path);
    return player.duration() > 0;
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

} // namespace RAVedavUvudo
