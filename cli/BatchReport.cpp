/*
 * Gathers what happened to each file of a batch and turns it into a translated text summary and a
 * JSON document. The caller sets the state of the run and adds results and copies; the counts and
 * byte totals are not stored but worked out from those two lists on each call, so a report shows
 * whatever has been added so far. Both forms take their figures from the same counting methods and
 * therefore agree. The helpers at the top settle which files count towards the bytes and how paths
 * and absent values appear in JSON.
 */
#include "BatchReport.h"

#include "ConversionOptions.h"
#include "PathCodec.h"
#include "SizeText.h"
#include "TerminalProgress.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace {

// A path that is not valid UTF-8 is shown with \xNN for those bytes, and its
// bytes go into key + "Bytes" (base64), so that a script can find the file.
void insertPath(QJsonObject &object, const QString &key, const QString &path)
{
    // The key is present even for an empty path, with null as its value. A path with raw bytes
    // under "source" also gets "sourceBytes".
    object.insert(key, path.isEmpty() ? QJsonValue() : QJsonValue(PathCodec::shown(path)));
    if (PathCodec::hasRawBytes(path))
        object.insert(key + QStringLiteral("Bytes"), QString::fromLatin1(PathCodec::bytesOf(path).toBase64()));
}

// Paths as the batch gives them may carry doubled separators.
QString cleanPath(const QString &path)
{
    // Turns "/out//a.png" into "/out/a.png". An empty path stays empty, which insertPath then
    // writes as null.
    return path.isEmpty() ? path : QDir::cleanPath(path);
}

// Gives null for empty text, so a script can tell "nothing to say" without comparing strings.
QJsonValue textOrNull(const QString &text)
{
    return text.isEmpty() ? QJsonValue() : QJsonValue(text);
}

// Only files that ended with a usable output enter the byte totals. A failed 500-byte source with
// no result would otherwise look like 500 bytes saved.
bool counted(const FileResult &result)
{
    return result.outcome == FileResult::Outcome::Converted || result.outcome == FileResult::Outcome::KeptSource;
}

// Written from the high-fidelity road: whether it reached its target.
bool hasTarget(const FileResult &result)
{
    // A negative target marks a file that had none.
    return result.outcome == FileResult::Outcome::Converted && result.target >= 0;
}

// A file without a target is not below it, even though its targetReached may be false.
bool belowTarget(const FileResult &result)
{
    return hasTarget(result) && !result.targetReached;
}

} // namespace

void BatchReport::setRunFolder(const QString &folder)
{
    // cleanPath drops a closing separator, so exactly one is put back: "/out//run" becomes
    // "/out/run/". The empty case is kept apart, since adding the separator would turn it into the
    // root folder.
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

// The folder doubles as the flag: spaceExhausted() is true once it is not empty, so callers must
// pass a real folder.
void BatchReport::setSpaceExhausted(const QString &folder, qint64 needed)
{
    m_strFullFolder = QDir::cleanPath(folder);
    m_nSpaceNeeded = needed;
}

bool BatchReport::spaceExhausted() const
{
    return !m_strFullFolder.isEmpty();
}

// There is no way back to a batch that does not replace. An empty keptIn means the originals went
// to the Trash.
void BatchReport::setReplacing(const QString &keptIn)
{
    m_bReplacing = true;
    m_strKeptIn = keptIn;
}

// Appears in the reports only when setReplacing was called as well.
void BatchReport::setManifest(const QString &manifest)
{
    m_strManifest = manifest;
}

// The order of adding is the order in both reports.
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

// Walks the whole list on each call, which the report methods do several times over.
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

// Looks at the flag alone, whatever the outcome of the file.
int BatchReport::flaggedCount() const
{
    return int(std::count_if(m_lstFiles.cbegin(), m_lstFiles.cend(), [](const FileResult &r) { return r.flagged; }));
}

int BatchReport::rescuedCount() const
{
    return int(std::count_if(m_lstFiles.cbegin(), m_lstFiles.cend(), [](const FileResult &r) { return r.rescued; }));
}

int BatchReport::belowTargetCount() const
{
    return int(std::count_if(m_lstFiles.cbegin(), m_lstFiles.cend(), [](const FileResult &r) { return belowTarget(r); }));
}

// An error text is the only sign of a failed copy.
int BatchReport::copyFailedCount() const
{
    return int(std::count_if(m_lstCopies.cbegin(), m_lstCopies.cend(),
                             [](const Copy &c) { return !c.error.isEmpty(); }));
}

// Gives paths in their shown form, for both reports. Where a path has raw bytes, a script finds
// them in the entry of the same file under "files".
QStringList BatchReport::notAttempted() const
{
    QStringList sources;
    for (const FileResult &r : m_lstFiles) {
        if (r.outcome == FileResult::Outcome::NotDone)
            sources << PathCodec::shown(QDir::cleanPath(r.source));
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

// Must pick the same files as bytesBefore(), or the difference between the two would mean nothing.
qint64 BatchReport::bytesAfter() const
{
    qint64 total = 0;
    for (const FileResult &r : m_lstFiles)
        total += counted(r) ? r.bytesAfter : 0;
    return total;
}

// Negative when the outputs are larger in total than their sources.
qint64 BatchReport::bytesSaved() const
{
    return bytesBefore() - bytesAfter();
}

// Callers treat a negative value as "no percentage to show".
int BatchReport::percentReduced() const
{
    return SizeText::reducedPercent(bytesBefore(), bytesAfter());
}

// Builds the text line by line, each ending in a line break, and leaves out lines that have
// nothing to report. Paths pass through TerminalProgress::printable before they are shown.
QString BatchReport::summaryText() const
{
    QString text;
    if (m_bStopped)
        text += tr("Stopped: the remaining files were not converted.") + '\n';
    // Independent of the line above, so a batch that was stopped and ran out of space shows both.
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
    text += rescuedText();
    if (belowTargetCount() > 0)
        text += tr("Converted below the fidelity target (the best the colour limit allows): %1")
                    .arg(belowTargetCount())
                + '\n';
    if (!m_lstCopies.isEmpty())
        text += tr("Files copied along: %1, failed: %2")
                    .arg(m_lstCopies.size() - copyFailedCount())
                    .arg(copyFailedCount())
                + '\n';
    text += tr("Bytes before: %1, after: %2").arg(bytesBefore()).arg(bytesAfter()) + '\n';
    // The pair holds the rounded number and its unit; the exact byte count follows in brackets.
    const QPair<QString, QString> saved = SizeText::format(bytesSaved());
    text += tr("Saved: %1 %2 (%3 bytes)").arg(saved.first, saved.second).arg(bytesSaved());
    // Continues the "Saved" line, which is why its line break is added only afterwards.
    if (percentReduced() >= 0)
        text += tr(", reduced: %1%").arg(percentReduced());
    text += '\n';
    text += replacedText();
    const QStringList skipped = notAttempted();
    if (!skipped.isEmpty())
        text += tr("Not attempted: %1").arg(skipped.size()) + '\n';
    for (const QString &source : skipped)
        text += QStringLiteral("  ") + TerminalProgress::printable(source) + '\n';
    return text;
}

// Where the originals went and how to put them back.
QString BatchReport::replacedText() const
{
    if (!m_bReplacing)
        return QString();
    // A file counts as replaced once the place of its original is recorded, not by its outcome.
    const int replaced = int(std::count_if(m_lstFiles.cbegin(), m_lstFiles.cend(),
                                           [](const FileResult &r) { return !r.original.isEmpty(); }));
    QString text = m_strKeptIn.isEmpty()
                       ? tr("Originals replaced: %1, moved to the Trash").arg(replaced)
                       : tr("Originals replaced: %1, kept in %2")
                             .arg(replaced)
                             .arg(TerminalProgress::printable(QDir::toNativeSeparators(m_strKeptIn)));
    text += '\n';
    // The undo hint needs the record, so it is left out without one.
    if (!m_strManifest.isEmpty())
        text += tr("Record of the batch: %1 (lumo-png-cli --undo puts the originals back)")
                    .arg(TerminalProgress::printable(m_strManifest))
                + '\n';
    return text;
}

// Each rescued file by name: its classic result would have looked different.
QString BatchReport::rescuedText() const
{
    // No heading without files to list under it.
    if (rescuedCount() == 0)
        return QString();
    QString text = tr("Converted on the high-fidelity road, the classic result looked different: %1")
                       .arg(rescuedCount())
                   + '\n';
    for (const FileResult &r : m_lstFiles) {
        if (r.rescued)
            text += QStringLiteral("  ") + TerminalProgress::printable(QDir::cleanPath(r.source))
                    + tr(" (classic fidelity %1)").arg(r.classicFidelity, 0, 'f', 1) + '\n';
    }
    return text;
}

// Writes the same keys for each file and uses null where a value does not apply, so a script need
// not test for them. The exceptions are the "Bytes" keys and "original".
QJsonObject BatchReport::fileObject(const FileResult &result) const
{
    QJsonObject object;
    insertPath(object, QStringLiteral("source"), cleanPath(result.source));
    insertPath(object, QStringLiteral("written"), cleanPath(result.written));
    object.insert(QStringLiteral("bytesBefore"), result.bytesBefore);
    object.insert(QStringLiteral("bytesAfter"), result.bytesAfter);
    // Stays null for files that failed or were not attempted, as neither version was kept.
    QJsonValue kept;
    if (result.outcome == FileResult::Outcome::Converted)
        kept = QStringLiteral("result");
    else if (result.outcome == FileResult::Outcome::KeptSource)
        kept = QStringLiteral("source");
    object.insert(QStringLiteral("kept"), kept);
    // A reason left on a file with another outcome is not passed on.
    object.insert(QStringLiteral("reason"),
                  result.outcome == FileResult::Outcome::KeptSource ? textOrNull(result.reason) : QJsonValue());
    // A kept source written through the lossless road instead of copied.
    object.insert(QStringLiteral("keptLossless"), result.keptLossless);
    object.insert(QStringLiteral("road"), ConversionOptions::roadName(result.road));
    // A negative fidelity is no score and becomes null, so it cannot be averaged in by mistake.
    object.insert(QStringLiteral("fidelity"), result.fidelity < 0 ? QJsonValue() : QJsonValue(result.fidelity));
    object.insert(QStringLiteral("flagged"), result.flagged);
    object.insert(QStringLiteral("rescued"), result.rescued);
    // Only a rescued file has a classic score worth reading; for others the field would mislead.
    object.insert(QStringLiteral("classicFidelity"),
                  result.rescued ? QJsonValue(result.classicFidelity) : QJsonValue());
    // Three states: true, false, or null for a file that had no target to reach.
    object.insert(QStringLiteral("targetReached"), hasTarget(result) ? QJsonValue(result.targetReached) : QJsonValue());
    object.insert(QStringLiteral("error"), textOrNull(result.error));
    // Missing when the batch replaces nothing; null when it does but this file has no recorded
    // original.
    if (m_bReplacing)
        insertPath(object, QStringLiteral("original"), cleanPath(result.original));
    return object;
}

// Success is shown by a null error.
QJsonObject BatchReport::copyObject(const Copy &copy)
{
    QJsonObject object;
    insertPath(object, QStringLiteral("source"), cleanPath(copy.source));
    insertPath(object, QStringLiteral("written"), cleanPath(copy.written));
    object.insert(QStringLiteral("error"), textOrNull(copy.error));
    return object;
}

// Calls the same methods as summaryText(), so a new total should be added in both places.
QJsonObject BatchReport::totalsObject() const
{
    QJsonObject totals;
    totals.insert(QStringLiteral("converted"), convertedCount());
    totals.insert(QStringLiteral("keptSource"), keptSourceCount());
    totals.insert(QStringLiteral("failed"), failedCount());
    totals.insert(QStringLiteral("notAttempted"), countOf(FileResult::Outcome::NotDone));
    totals.insert(QStringLiteral("flagged"), flaggedCount());
    totals.insert(QStringLiteral("rescued"), rescuedCount());
    totals.insert(QStringLiteral("belowTarget"), belowTargetCount());
    totals.insert(QStringLiteral("copied"), m_lstCopies.size() - copyFailedCount());
    totals.insert(QStringLiteral("copyFailed"), copyFailedCount());
    totals.insert(QStringLiteral("bytesBefore"), bytesBefore());
    totals.insert(QStringLiteral("bytesAfter"), bytesAfter());
    totals.insert(QStringLiteral("bytesSaved"), bytesSaved());
    // Null when there is no percentage, matching the text, which then leaves it out.
    totals.insert(QStringLiteral("percentReduced"),
                  percentReduced() >= 0 ? QJsonValue(percentReduced()) : QJsonValue());
    return totals;
}

// QJsonObject keeps its keys sorted, so the order of the inserts below does not show in the
// output. The arrays keep the order in which files and copies were added.
QByteArray BatchReport::json() const
{
    QJsonArray files;
    for (const FileResult &result : m_lstFiles)
        files.append(fileObject(result));
    QJsonArray copies;
    for (const Copy &copy : m_lstCopies)
        copies.append(copyObject(copy));

    QJsonObject document;
    insertPath(document, QStringLiteral("runFolder"), m_strRunFolder);
    document.insert(QStringLiteral("stopped"), m_bStopped);
    // Remains null unless space ran out; otherwise it is an object with the folder and the bytes
    // needed.
    QJsonValue full;
    if (spaceExhausted()) {
        QJsonObject folder{{QStringLiteral("bytesNeeded"), m_nSpaceNeeded}};
        insertPath(folder, QStringLiteral("folder"), m_strFullFolder);
        full = folder;
    }
    document.insert(QStringLiteral("outOfSpace"), full);
    // The key exists only for a replacing batch, where null means that no record was set.
    if (m_bReplacing)
        insertPath(document, QStringLiteral("manifest"), m_strManifest);
    document.insert(QStringLiteral("files"), files);
    // Repeats sources that also stand under "files", so a script can retry them without filtering.
    document.insert(QStringLiteral("notAttempted"), QJsonArray::fromStringList(notAttempted()));
    document.insert(QStringLiteral("copies"), copies);
    document.insert(QStringLiteral("totals"), totalsObject());
    return QJsonDocument(document).toJson(QJsonDocument::Indented);
}
