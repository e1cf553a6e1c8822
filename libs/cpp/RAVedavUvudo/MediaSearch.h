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
// listed twice. Only regular files are listed: anything that cannot be
// listed or is not a regular file goes into the errors list and is never
// opened. Usable without any window.
class MediaSearch : public QObject
{
    Q_OBJECT
public:
    using PlayableProbe = std::function<bool(const QString &path)>;

    struct Error
    {
        QString path;
        QString message;
    };

    explicit MediaSearch(QObject *parent = nullptr);

    // Decides whether an audio or video file is accepted as playable; the
    // MIME type probe unless set.
    void setPlayableProbe(const PlayableProbe &probe);

    // Leaves out the earlier run folders directly under the destination:
    // names of the yyyy-MM-dd_hh-mm-ss form, and runName when given. Folders
    // dropped themselves are still searched. A folder carrying the run-folder
    // marker is left out wherever it is met.
    void setRunFolderExclusion(const QString &destination, const QString &runName = QString());
    // The file every run folder carries; never listed itself.
    static QString runFolderMarker();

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
    QList<Error> errors() const;
    QStringList leftOutRunFolders() const;
    // One line naming how many run folders were left out; empty if none.
    QString notice() const;

    // Playable by MIME type alone: audio/* and video/*. Needs no player.
    static bool isPlayableMediaType(const QString &path);

signals:
    // Before the entries of a folder are listed.
    void folderEntered(const QString &path);
    // After every file inside a searched folder; count starts at 1.
    void fileCounted(const QString &path, int count);

private:
    enum class EntryKind { File, Folder, Fault };
    // The entries of one folder as the walk takes them: files first, then
    // folders, each by name ignoring case.
    struct Listing
    {
        QStringList files;
        QStringList folders;
        int faults = 0;
    };

    void searchItem(const QString &path);
    void searchFolder(const QString &folder);
    bool listFolder(const QString &folder, Listing &listing);
    EntryKind examine(const QString &path);
    QString tooLongText() const;
    bool isRunFolderName(const QString &name) const;
    static bool carriesMarker(const QString &folder);
    bool enterFolder(const QString &folder);
    void addFile(const QString &path);
    void addError(const QString &path, const QString &message);

    PlayableProbe m_probe;
    bool m_bStop = false;
    int m_fileCount = 0;
    QString m_excludedUnder;
    QString m_excludedCanonical;
    QString m_runName;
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
    QList<Error> m_errors;
    QStringList m_leftOut;
};

} // namespace RAVedavUvudo
