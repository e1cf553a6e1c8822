#include "BatchReport.h"

#include "ConversionOptions.h"
#include "SizeText.h"
#include "TerminalProgress.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace {

// Paths as the batch gives them may carry doubled separators.
QJsonValue cleanPath(const QString &path)
{
    return path.isEmpty() ? QJsonValue() : QJsonValue(QDir::cleanPath(path));
}

QJsonValue textOrNull(const QString &text)
{
    return text.isEmpty() ? QJsonValue() : QJsonValue(text);
}

bool counted(const FileResult &result)
{
    return result.outcome == FileResult::Outcome::Converted || result.outcome == FileResult::Outcome::KeptSource;
}

} // namespace

void BatchReport::setRunFolder(const QString &folder)
{
    m_strRunFolder = folder.isEmpty() ? QString() : QDir::cleanPath(folder) + '/';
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

void BatchReport::setSpaceExhausted(const QString &folder, qint64 needed)
{
    m_strFullFolder = QDir::cleanPath(folder);
    m_nSpaceNeeded = needed;
}

bool BatchReport::spaceExhausted() const
{
    return !m_strFullFolder.isEmpty();
}

void BatchReport::addFile(const FileResult &result)
{
    m_lstFiles << result;
}

QList<FileResult> BatchReport::files() const
{
    return m_lstFiles;
}

void BatchReport::addCopy(const Copy &copy)
{
    m_lstCopies << copy;
}

QList<BatchReport::Copy> BatchReport::copies() const
{
    return m_lstCopies;
}

int BatchReport::countOf(FileResult::Outcome outcome) const
{
    return int(std::count_if(m_lstFiles.cbegin(), m_lstFiles.cend(),
                             [outcome](const FileResult &r) { return r.outcome == outcome; }));
}

int BatchReport::convertedCount() const
{
    return countOf(FileResult::Outcome::Converted);
}

int BatchReport::keptSourceCount() const
{
    return countOf(FileResult::Outcome::KeptSource);
}

int BatchReport::failedCount() const
{
    return countOf(FileResult::Outcome::Failed);
}

int BatchReport::flaggedCount() const
{
    return int(std::count_if(m_lstFiles.cbegin(), m_lstFiles.cend(), [](const FileResult &r) { return r.flagged; }));
}

int BatchReport::copyFailedCount() const
{
    return int(std::count_if(m_lstCopies.cbegin(), m_lstCopies.cend(),
                             [](const Copy &c) { return !c.error.isEmpty(); }));
}

QStringList BatchReport::notAttempted() const
{
    QStringList sources;
    for (const FileResult &r : m_lstFiles) {
        if (r.outcome == FileResult::Outcome::NotDone)
            sources << QDir::cleanPath(r.source);
    }
    return sources;
}

qint64 BatchReport::bytesBefore() const
{
    qint64 total = 0;
    for (const FileResult &r : m_lstFiles)
        total += counted(r) ? r.bytesBefore : 0;
    return total;
}

qint64 BatchReport::bytesAfter() const
{
    qint64 total = 0;
    for (const FileResult &r : m_lstFiles)
        total += counted(r) ? r.bytesAfter : 0;
    return total;
}

qint64 BatchReport::bytesSaved() const
{
    return bytesBefore() - bytesAfter();
}

int BatchReport::percentReduced() const
{
    return SizeText::reducedPercent(bytesBefore(), bytesAfter());
}

QString BatchReport::summaryText() const
{
    QString text;
    if (m_bStopped)
        text += tr("Stopped: the remaining files were not converted.") + '\n';
    if (spaceExhausted())
        text += tr("Stopped: not enough free space in %1 (%2 bytes needed for the file in hand).")
                    .arg(TerminalProgress::printable(m_strFullFolder))
                    .arg(m_nSpaceNeeded)
                + '\n';
    if (!m_strRunFolder.isEmpty())
        text += tr("Run folder: %1").arg(TerminalProgress::printable(m_strRunFolder)) + '\n';
    text += tr("Files converted: %1, kept as source: %2, failed: %3")
                .arg(convertedCount())
                .arg(keptSourceCount())
                .arg(failedCount())
            + '\n';
    if (flaggedCount() > 0)
        text += tr("Results that look different from their source: %1").arg(flaggedCount()) + '\n';
    if (!m_lstCopies.isEmpty())
        text += tr("Files copied along: %1, failed: %2")
                    .arg(m_lstCopies.size() - copyFailedCount())
                    .arg(copyFailedCount())
                + '\n';
    text += tr("Bytes before: %1, after: %2").arg(bytesBefore()).arg(bytesAfter()) + '\n';
    const QPair<QString, QString> saved = SizeText::format(bytesSaved());
    text += tr("Saved: %1 %2 (%3 bytes)").arg(saved.first, saved.second).arg(bytesSaved());
    if (percentReduced() >= 0)
        text += tr(", reduced: %1%").arg(percentReduced());
    text += '\n';
    const QStringList skipped = notAttempted();
    if (!skipped.isEmpty())
        text += tr("Not attempted: %1").arg(skipped.size()) + '\n';
    for (const QString &source : skipped)
        text += QStringLiteral("  ") + TerminalProgress::printable(source) + '\n';
    return text;
}

QJsonObject BatchReport::fileObject(const FileResult &result)
{
    QJsonObject object;
    object.insert(QStringLiteral("source"), cleanPath(result.source));
    object.insert(QStringLiteral("written"), cleanPath(result.written));
    object.insert(QStringLiteral("bytesBefore"), result.bytesBefore);
    object.insert(QStringLiteral("bytesAfter"), result.bytesAfter);
    QJsonValue kept;
    if (result.outcome == FileResult::Outcome::Converted)
        kept = QStringLiteral("result");
    else if (result.outcome == FileResult::Outcome::KeptSource)
        kept = QStringLiteral("source");
    object.insert(QStringLiteral("kept"), kept);
    object.insert(QStringLiteral("reason"),
                  result.outcome == FileResult::Outcome::KeptSource ? textOrNull(result.reason) : QJsonValue());
    // A kept source written through the lossless road instead of copied.
    object.insert(QStringLiteral("keptLossless"), result.keptLossless);
    object.insert(QStringLiteral("road"), ConversionOptions::roadName(result.road));
    object.insert(QStringLiteral("fidelity"), result.fidelity < 0 ? QJsonValue() : QJsonValue(result.fidelity));
    object.insert(QStringLiteral("flagged"), result.flagged);
    object.insert(QStringLiteral("error"), textOrNull(result.error));
    return object;
}

QJsonObject BatchReport::copyObject(const Copy &copy)
{
    QJsonObject object;
    object.insert(QStringLiteral("source"), cleanPath(copy.source));
    object.insert(QStringLiteral("written"), cleanPath(copy.written));
    object.insert(QStringLiteral("error"), textOrNull(copy.error));
    return object;
}

QJsonObject BatchReport::totalsObject() const
{
    QJsonObject totals;
    totals.insert(QStringLiteral("converted"), convertedCount());
    totals.insert(QStringLiteral("keptSource"), keptSourceCount());
    totals.insert(QStringLiteral("failed"), failedCount());
    totals.insert(QStringLiteral("notAttempted"), countOf(FileResult::Outcome::NotDone));
    totals.insert(QStringLiteral("flagged"), flaggedCount());
    totals.insert(QStringLiteral("copied"), m_lstCopies.size() - copyFailedCount());
    totals.insert(QStringLiteral("copyFailed"), copyFailedCount());
    totals.insert(QStringLiteral("bytesBefore"), bytesBefore());
    totals.insert(QStringLiteral("bytesAfter"), bytesAfter());
    totals.insert(QStringLiteral("bytesSaved"), bytesSaved());
    totals.insert(QStringLiteral("percentReduced"),
                  percentReduced() >= 0 ? QJsonValue(percentReduced()) : QJsonValue());
    return totals;
}

QByteArray BatchReport::json() const
{
    QJsonArray files;
    for (const FileResult &result : m_lstFiles)
        files.append(fileObject(result));
    QJsonArray copies;
    for (const Copy &copy : m_lstCopies)
        copies.append(copyObject(copy));

    QJsonObject document;
    document.insert(QStringLiteral("runFolder"), textOrNull(m_strRunFolder));
    document.insert(QStringLiteral("stopped"), m_bStopped);
    QJsonValue full;
    if (spaceExhausted())
        full = QJsonObject{{QStringLiteral("folder"), m_strFullFolder},
                           {QStringLiteral("bytesNeeded"), m_nSpaceNeeded}};
    document.insert(QStringLiteral("outOfSpace"), full);
    document.insert(QStringLiteral("files"), files);
    document.insert(QStringLiteral("notAttempted"), QJsonArray::fromStringList(notAttempted()));
    document.insert(QStringLiteral("copies"), copies);
    document.insert(QStringLiteral("totals"), totalsObject());
    return QJsonDocument(document).toJson(QJsonDocument::Indented);
}
