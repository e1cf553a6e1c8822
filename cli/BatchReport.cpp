#include "BatchReport.h"

#include "CompressProgress.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

void BatchReport::setRunFolder(const QString &folder)
{
    m_strRunFolder = folder;
}

QString BatchReport::runFolder() const
{
    return m_strRunFolder;
}

void BatchReport::setStopped(bool stopped)
{
    m_bStopped = stopped;
}

bool BatchReport::stopped() const
{
    return m_bStopped;
}

void BatchReport::addEntry(const Entry &entry)
{
    m_lstEntries << entry;
}

QList<BatchReport::Entry> BatchReport::entries() const
{
    return m_lstEntries;
}

int BatchReport::convertedCount() const
{
    return int(std::count_if(m_lstEntries.cbegin(), m_lstEntries.cend(),
                             [](const Entry &e) { return e.error.isEmpty() && !e.keptSource; }));
}

int BatchReport::keptSourceCount() const
{
    return int(std::count_if(m_lstEntries.cbegin(), m_lstEntries.cend(),
                             [](const Entry &e) { return e.error.isEmpty() && e.keptSource; }));
}

int BatchReport::failedCount() const
{
    return int(std::count_if(m_lstEntries.cbegin(), m_lstEntries.cend(),
                             [](const Entry &e) { return !e.error.isEmpty(); }));
}

qint64 BatchReport::bytesBefore() const
{
    qint64 total = 0;
    for (const Entry &e : m_lstEntries)
        total += e.error.isEmpty() ? e.bytesBefore : 0;
    return total;
}

qint64 BatchReport::bytesAfter() const
{
    qint64 total = 0;
    for (const Entry &e : m_lstEntries)
        total += e.error.isEmpty() ? e.bytesAfter : 0;
    return total;
}

qint64 BatchReport::bytesSaved() const
{
    return bytesBefore() - bytesAfter();
}

int BatchReport::percentReduced() const
{
    return CompressProgress::reducedPercent(bytesBefore(), bytesAfter());
}

QString BatchReport::summaryText() const
{
    QString text;
    if (m_bStopped)
        text += tr("Stopped: the remaining files were not converted.") + '\n';
    if (!m_strRunFolder.isEmpty())
        text += tr("Run folder: %1").arg(m_strRunFolder) + '\n';
    text += tr("Files converted: %1, kept as source: %2, failed: %3")
                .arg(convertedCount())
                .arg(keptSourceCount())
                .arg(failedCount())
            + '\n';
    text += tr("Bytes before: %1, after: %2").arg(bytesBefore()).arg(bytesAfter()) + '\n';
    const QPair<QString, QString> saved = CompressProgress::formatSize(bytesSaved());
    text += tr("Saved: %1 %2 (%3 bytes)").arg(saved.first, saved.second).arg(bytesSaved());
    if (percentReduced() >= 0)
        text += tr(", reduced: %1%").arg(percentReduced());
    return text + '\n';
}

QJsonObject BatchReport::entryObject(const Entry &entry)
{
    QJsonObject object;
    object.insert(QStringLiteral("source"), entry.source);
    object.insert(QStringLiteral("written"), entry.written.isEmpty() ? QJsonValue() : QJsonValue(entry.written));
    object.insert(QStringLiteral("bytesBefore"), entry.bytesBefore);
    object.insert(QStringLiteral("bytesAfter"), entry.bytesAfter);
    QJsonValue kept;
    if (entry.error.isEmpty())
        kept = entry.keptSource ? QStringLiteral("source") : QStringLiteral("result");
    object.insert(QStringLiteral("kept"), kept);
    object.insert(QStringLiteral("error"), entry.error.isEmpty() ? QJsonValue() : QJsonValue(entry.error));
    return object;
}

QByteArray BatchReport::json() const
{
    QJsonArray files;
    for (const Entry &entry : m_lstEntries)
        files.append(entryObject(entry));

    QJsonObject totals;
    totals.insert(QStringLiteral("converted"), convertedCount());
    totals.insert(QStringLiteral("keptSource"), keptSourceCount());
    totals.insert(QStringLiteral("failed"), failedCount());
    totals.insert(QStringLiteral("bytesBefore"), bytesBefore());
    totals.insert(QStringLiteral("bytesAfter"), bytesAfter());
    totals.insert(QStringLiteral("bytesSaved"), bytesSaved());
    totals.insert(QStringLiteral("percentReduced"), percentReduced() >= 0 ? QJsonValue(percentReduced()) : QJsonValue());

    QJsonObject document;
    document.insert(QStringLiteral("runFolder"), m_strRunFolder.isEmpty() ? QJsonValue() : QJsonValue(m_strRunFolder));
    document.insert(QStringLiteral("stopped"), m_bStopped);
    document.insert(QStringLiteral("files"), files);
    document.insert(QStringLiteral("totals"), totals);
    return QJsonDocument(document).toJson(QJsonDocument::Indented);
}
