#pragma once

#include <QList>
#include <QPair>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <sys/types.h>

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
    // The date and time format of a run folder's name (QDateTime::toString).
    static QString runFolderNameFormat();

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
    // A folder's device and inode: the same folder whatever path leads to it.
    using FolderId = QPair<quint64, quint64>;
    // The entries of one folder as the walk takes them: files first, then
    // folders, each by name ignoring case.
    struct Listing
    {
        QStringList files;
        QStringList folders;
        QSet<QString> linkedFolders;
        int faults = 0;
    };

    // A folder of the walk: the path it was reached by, and the path with
    // every link resolved.
    struct Place
    {
        QString path;
        QString real;
    };

    void searchItem(const QString &path);
    // Walks the folder open as fd, relative to it, so that the search costs
    // the same at every depth. fd may be closed and opened again meanwhile;
    // it is -1 when the folder could not be opened again.
    void searchFolder(int &fd, const Place &place);
    // false when the folder (id) could not be opened again after it.
    bool searchSubfolder(int &fd, const Place &place, const FolderId &id, const QString &name, bool isLink);
    int reopen(int child, const QString &folder, const FolderId &id) const;
    bool listFolder(int fd, const QString &folder, Listing &listing);
    EntryKind examine(const QString &path);
    EntryKind examineEntry(int fd, const QByteArray &name, const QString &path, bool &isLink);
    EntryKind classify(const QString &path, mode_t mode);
    QString tooLongText() const;
    bool isRunFolderName(const QString &name) const;
    static bool carriesMarker(int parent, const QString &name);
    bool enterFolder(int fd);
    void addFile(const QString &path);
    void addError(const QString &path, const QString &message);

    PlayableProbe m_probe;
    bool m_bStop = false;
    int m_fileCount = 0;
    QString m_excludedUnder;
    bool m_bExcluding = false;
    FolderId m_excludedId;
    QString m_runName;
    // Folders entered for the current dropped item: links that lead back
    // into them are not followed again.
    QSet<FolderId> m_visited;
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
