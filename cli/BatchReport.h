#pragma once

#include "FileResult.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// What one command-line batch did, file by file and copy by copy, with the
// totals that the batch dialog's size display shows.
class BatchReport
{
    Q_DECLARE_TR_FUNCTIONS(BatchReport)
public:
    struct Copy
    {
        QString source;
        // Empty when the copy failed.
        QString written;
        QString error;
    };

    // Only a folder that exists is ever named.
    void setRunFolder(const QString &folder);
    QString runFolder() const;
    void setStopped(bool stopped);
    bool stopped() const;
    // The destination filled up: the folder and the bytes the file in hand needed.
    void setSpaceExhausted(const QString &folder, qint64 needed);
    bool spaceExhausted() const;

    // Sources replaced by their results: the originals went to the Trash
    // (keptIn empty) or to the backup folder keptIn, recorded in manifest.
    void setReplacing(const QString &keptIn);
    void setManifest(const QString &manifest);

    void addFile(const FileResult &result);
    QList<FileResult> files() const;
    void addCopy(const Copy &copy);
    QList<Copy> copies() const;

    int convertedCount() const;
    int keptSourceCount() const;
    int failedCount() const;
    int flaggedCount() const;
    // Converted on the high-fidelity road because the classic result looked different.
    int rescuedCount() const;
    // Written from the high-fidelity road below its fidelity target.
    int belowTargetCount() const;
    int copyFailedCount() const;
    // Sources of the PNG files the batch never got to, in order.
    QStringList notAttempted() const;
    // Byte totals of the files that were converted or kept, so that a failed
    // file never counts as saved space.
    qint64 bytesBefore() const;
    qint64 bytesAfter() const;
    qint64 bytesSaved() const;
    // Rounded like the size display; -1 when it shows no percentage.
    int percentReduced() const;

    QString summaryText() const;
    QByteArray json() const;

private:
    int countOf(FileResult::Outcome outcome) const;
    QString rescuedText() const;
    QString replacedText() const;
    QJsonObject fileObject(const FileResult &result) const;
    static QJsonObject copyObject(const Copy &copy);
    QJsonObject totalsObject() const;

    QString m_strRunFolder;
    bool m_bStopped = false;
    QString m_strFullFolder;
    qint64 m_nSpaceNeeded = 0;
    bool m_bReplacing = false;
    QString m_strKeptIn;
    QString m_strManifest;
    QList<FileResult> m_lstFiles;
    QList<Copy> m_lstCopies;
};
