#pragma once

#include <QCoreApplication>
#include <QString>

#include <sys/stat.h>

#include <memory>

class HomeTrash;

// Gives the original of a source about to be replaced a second, lasting name,
// while the source keeps its own: in the freedesktop Trash of its file system
// (restorable from there under its own path), or under a backup folder with
// its path relative to its dropped folder. Only then may the result take the
// source's name, so the original can always be found.
class OriginalKeeper
{
    Q_DECLARE_TR_FUNCTIONS(OriginalKeeper)
public:
    // backupDir empty: the Trash; else it ends with "/".
    explicit OriginalKeeper(const QString &backupDir = QString());
    ~OriginalKeeper();

    bool usesTrash() const;

    struct Kept
    {
        // Where the original now is; empty when it could not be kept.
        QString path;
        // The Trash's record of it, empty for a backup.
        QString trashInfo;
        // With path empty: "no-trash" when the file system has no Trash, else "failed".
        QString reason;
        QString error;
    };
    // source: the file (opened as read, unchanged since); relativeFolder: its
    // folder below the dropped folder, "" or ending with "/". digest: SHA-256
    // of the bytes read, checked on a backup copy.
    Kept keep(const QString &source, const struct stat &read, const QString &relativeFolder,
              const QByteArray &digest) const;

private:
    Kept toTrash(const QString &source, const struct stat &read) const;
    Kept toHomeTrash(const QString &source) const;
    Kept toBackup(const QString &source, const struct stat &read, const QString &relativeFolder,
                  const QByteArray &digest) const;
    // Trashing a second name under a staging folder recorded that folder in
    // the Trash; the record is made to name the source itself.
    static bool recordSourcePath(const QString &trashInfo, const QString &stagingName);

    QString m_strBackupDir;
    // Made with the first original it keeps.
    mutable std::unique_ptr<HomeTrash> m_pHomeTrash;
};
