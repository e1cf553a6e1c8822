#pragma once

#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace RAVedavUvudo {

// The walk over dropped files and folders: every file met is sorted by kind
// into one of the result lists, in the order the walk meets it. Folders are
// searched depth first, hidden entries included; a file reached twice is
// listed twice. Usable without any window.
class MediaSearch : public QObject
{
    Q_OBJECT
public:
    using PlayableProbe = std::function<bool(const QString &path)>;

    explicit MediaSearch(QObject *parent = nullptr);

    // Decides whether an audio or video file is accepted as playable.
    void setPlayableProbe(const PlayableProbe &probe);

    // Empties the results and searches the items in order; ends early once
    // stop() has been called (from a receiver of the signals or an event loop).
    void search(const QList<QUrl> &urls);
    void stop();
    bool isStopped() const;
    void clearResults();

    int fileCount() const;
    QStringList folders() const;
    QStringList audioFiles() const;
    QStringList videoFiles() const;
    QStringList imageFiles() const;
    QStringList textFiles() const;
    QStringList otherFiles() const;
    QStringList emptyFolders() const;

    // The default probe: a fixed list of names the platform plays, unless
    // hidden; otherwise the media player must report a duration.
    static bool isPlayableMedia(const QString &path);

signals:
    // Before the entries of a folder are listed.
    void folderEntered(const QString &path);
    // After every file inside a searched folder; count starts at 1.
    void fileCounted(const QString &path, int count);

private:
    void searchFolder(const QString &folder);
    bool enterFolder(const QString &folder);
    void addFile(const QString &path);

    PlayableProbe m_probe;
    bool m_bStop = false;
    int m_fileCount = 0;
    // Real folders entered for the current dropped item: links that lead back
    // into them are not followed again.
    QSet<QString> m_visited;
    QStringList m_folders;
    QStringList m_audioFiles;
    QStringList m_videoFiles;
    QStringList m_imageFiles;
    QStringList m_textFiles;
    QStringList m_otherFiles;
    QStringList m_emptyFolders;
};

} // namespace RAVedavUvudo
