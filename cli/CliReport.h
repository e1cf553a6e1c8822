#pragma once

#include "BatchTotals.h"
#include "FileResult.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// What one command-line batch did, file by file and copy by copy, with the
// totals that the batch dialog's size display shows.
class CliReport
{
    Q_DECLARE_TR_FUNCTIONS(CliReport)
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

    BatchTotals totals() const;
    int copyFailedCount() const;
    // Sources of the PNG files the batch never got to, in order.
    QStringList notAttempted() const;

    QString summaryText() const;
    QByteArray json() const;

private:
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
