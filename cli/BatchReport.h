#pragma once

#include <QCoreApplication>
#include <QJsonObject>
#include <QList>
#include <QString>

// What one command-line batch did, file by file, with the totals that the
// batch dialog's size display shows.
class BatchReport
{
    Q_DECLARE_TR_FUNCTIONS(BatchReport)
public:
    struct Entry
    {
        QString source;
        QString written;
        qint64 bytesBefore = 0;
        qint64 bytesAfter = 0;
        bool keptSource = false;
        QString error;
    };

    void setRunFolder(const QString &folder);
    QString runFolder() const;
    void setStopped(bool stopped);
    bool stopped() const;

    void addEntry(const Entry &entry);
    QList<Entry> entries() const;

    int convertedCount() const;
    int keptSourceCount() const;
    int failedCount() const;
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
    static QJsonObject entryObject(const Entry &entry);

    QString m_strRunFolder;
    bool m_bStopped = false;
    QList<Entry> m_lstEntries;
};
