/*
 * Gathers the outcome of one batch and renders it twice, as translated lines for a reader and as
 * JSON for a script. Results and copies are appended in the order they arrive, while the setters
 * record facts about the whole run; no counter is kept on the way in. The totals are worked out
 * from the stored lists whenever they are asked for, so text and JSON count the same entries, but
 * either one shows only what was added before the call. File paths are stored as given and are
 * cleaned and made displayable on the way out.
 */
#include "CliReport.h"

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
    // An empty path becomes JSON null, so the key is present either way and a script can tell "no
    // path" from a name.
    object.insert(key, path.isEmpty() ? QJsonValue() : QJsonValue(PathCodec::shown(path)));
    if (PathCodec::hasRawBytes(path))
        object.insert(key + QStringLiteral("Bytes"), QString::fromLatin1(PathCodec::bytesOf(path).toBase64()));
}

// Paths as the batch gives them may carry doubled separators.
QString cleanPath(const QString &path)
{
    // Purely textual: "/a//b/../c.png" becomes "/a/c.png" without a look at the disk, so it also
    // works for files that are gone by now.
    return path.isEmpty() ? path : QDir::cleanPath(path);
}

// Keeps "nothing to say" apart from a text in the JSON: an empty string is written as null, never
// as "".
QJsonValue textOrNull(const QString &text)
{
    return text.isEmpty() ? QJsonValue() : QJsonValue(text);
}

// Written from the high-fidelity road: whether it reached its target.
bool hasTarget(const FileResult &result)
{
    // Both halves are needed: a kept or failed file has no result to measure, and a negative
    // target means that none was set for this one.
    return result.outcome == FileResult::Outcome::Converted && result.target >= 0;
}

} // namespace

void CliReport::setRunFolder(const QString &folder)
{
    // The stored folder ends in exactly one slash: "/out//run/" is kept as "/out/run/". Empty has
    // to stay empty, since adding the slash to it would name the root folder and make the summary
    // print a run folder that does not exist.
    m_strRunFolder = folder.isEmpty() ? QString() : QDir::cleanPath(folder) + '/';
}

QString CliReport::runFolder() const
{
    return m_strRunFolder;
}

void CliReport::setStopped(bool stopped)
{
    m_bStopped = stopped;
}

bool CliReport::stopped() const
{
    return m_bStopped;
}

// The folder doubles as the flag that spaceExhausted() tests, so it must not be empty: with an
// empty one the shortage would show up neither in the reports nor in the exit status.
void CliReport::setSpaceExhausted(const QString &folder, qint64 needed)
{
    m_strFullFolder = QDir::cleanPath(folder);
    m_nSpaceNeeded = needed;
}

bool CliReport::spaceExhausted() const
{
    return !m_strFullFolder.isEmpty();
}

void CliReport::setReplacing(const QString &keptIn)
{
    // A flag of its own, because an empty keptIn is a valid value here (the Trash) and so cannot
    // stand for "not replacing".
    m_bReplacing = true;
    m_strKeptIn = keptIn;
}

void CliReport::setManifest(const QString &manifest)
{
    m_strManifest = manifest;
}

void CliReport::addFile(const FileResult &result)
{
    m_lstFiles << result;
}

QList<FileResult> CliReport::files() const
{
    return m_lstFiles;
}

void CliReport::addCopy(const Copy &copy)
{
    m_lstCopies << copy;
}

QList<CliReport::Copy> CliReport::copies() const
{
    return m_lstCopies;
}

BatchTotals CliReport::totals() const
{
    return BatchTotals::of(m_lstFiles);
}

// A copy counts as failed by its error text alone; an empty written path without an error is still
// counted as copied.
int CliReport::copyFailedCount() const
{
    return int(std::count_if(m_lstCopies.cbegin(), m_lstCopies.cend(),
                             [](const Copy &c) { return !c.error.isEmpty(); }));
}

// Chosen by outcome alone, whatever the error text says. The names come back cleaned and in
// displayable form, so one with raw bytes is fit for output but not for opening the file.
QStringList CliReport::notAttempted() const
{
    QStringList sources;
    for (const FileResult &r : m_lstFiles) {
        if (r.outcome == FileResult::Outcome::NotDone)
            sources << PathCodec::shown(QDir::cleanPath(r.source));
    }
    return sources;
}

QString CliReport::summaryText() const
{
    // The local variable hides the method of the same name, hence the this-> in the call.
    const BatchTotals totals = this->totals();
    QString text;
    if (m_bStopped)
        text += tr("Stopped: the remaining files were not converted.") + '\n';
    // May appear together with the line above: an interrupted run can also have filled its
    // destination.
    if (spaceExhausted())
        text += tr("Stopped: not enough free space in %1 (%2 bytes needed for the file in hand).")
                    .arg(TerminalProgress::printable(m_strFullFolder))
                    .arg(m_nSpaceNeeded)
                + '\n';
    if (!m_strRunFolder.isEmpty())
        text += tr("Run folder: %1").arg(TerminalProgress::printable(m_strRunFolder)) + '\n';
    text += tr("Files converted: %1, kept as source: %2, failed: %3")
                .arg(totals.converted)
                .arg(totals.keptSource)
                .arg(totals.failed)
            + '\n';
    if (totals.flagged > 0)
        text += tr("Results that look different from their source: %1").arg(totals.flagged) + '\n';
    text += rescuedText();
    if (totals.belowTarget > 0)
        text += tr("Converted below the fidelity target (the best the colour limit allows): %1")
                    .arg(totals.belowTarget)
                + '\n';
    // Copies that went well are what is left after the failed ones: of 5 copies with 2 errors this
    // shows 3 copied and 2 failed.
    if (!m_lstCopies.isEmpty())
        text += tr("Files copied along: %1, failed: %2")
                    .arg(m_lstCopies.size() - copyFailedCount())
                    .arg(copyFailedCount())
                + '\n';
    text += tr("Bytes before: %1, after: %2").arg(totals.bytesBefore).arg(totals.bytesAfter) + '\n';
    const QPair<QString, QString> saved = SizeText::format(totals.bytesSaved());
    text += tr("Saved: %1 %2 (%3 bytes)").arg(saved.first, saved.second).arg(totals.bytesSaved());
    // The percentage joins the "Saved" line, which is why that line gets its newline only
    // afterwards. An empty text means there is no reduction to show.
    const QString reduced = SizeText::reducedText(totals.bytesBefore, totals.bytesAfter);
    if (!reduced.isEmpty())
        text += tr(", reduced: %1%").arg(reduced);
    text += '\n';
    text += replacedText();
    const QStringList skipped = notAttempted();
    if (!skipped.isEmpty())
        text += tr("Not attempted: %1").arg(skipped.size()) + '\n';
    // The number alone would not tell which files to convert again, so each one is listed,
    // indented, under the count.
    for (const QString &source : skipped)
        text += QStringLiteral("  ") + TerminalProgress::printable(source) + '\n';
    return text;
}

// Where the originals went and how to put them back.
QString CliReport::replacedText() const
{
    // Outside replace mode the summary gets no line at all, not even a count of zero.
    if (!m_bReplacing)
        return QString();
    // A filled original path marks a file whose source was moved away, so kept and failed files
    // that left it empty are not counted.
    const int replaced = int(std::count_if(m_lstFiles.cbegin(), m_lstFiles.cend(),
                                           [](const FileResult &r) { return !r.original.isEmpty(); }));
    QString text = m_strKeptIn.isEmpty()
                       ? tr("Originals replaced: %1, moved to the Trash").arg(replaced)
                       : tr("Originals replaced: %1, kept in %2")
                             .arg(replaced)
                             .arg(TerminalProgress::printable(QDir::toNativeSeparators(m_strKeptIn)));
    text += '\n';
    if (!m_strManifest.isEmpty())
        text += tr("Record of the batch: %1 (lumo-png-cli --undo puts the originals back)")
                    .arg(TerminalProgress::printable(m_strManifest))
                + '\n';
    return text;
}

// Each rescued file by name: its classic result would have looked different.
QString CliReport::rescuedText() const
{
    const int rescued = totals().rescued;
    if (rescued == 0)
        return QString();
    QString text = tr("Converted on the high-fidelity road, the classic result looked different: %1")
                       .arg(rescued)
                   + '\n';
    // Fidelity is rounded to one decimal for reading, 87.26 to 87.3; fileObject() hands the
    // unrounded value to scripts.
    for (const FileResult &r : m_lstFiles) {
        if (r.rescued)
            text += QStringLiteral("  ") + TerminalProgress::printable(QDir::cleanPath(r.source))
                    + tr(" (classic fidelity %1)").arg(r.classicFidelity, 0, 'f', 1) + '\n';
    }
    return text;
}

QJsonObject CliReport::fileObject(const FileResult &result) const
{
    QJsonObject object;
    insertPath(object, QStringLiteral("source"), cleanPath(result.source));
    insertPath(object, QStringLiteral("written"), cleanPath(result.written));
    object.insert(QStringLiteral("bytesBefore"), result.bytesBefore);
    object.insert(QStringLiteral("bytesAfter"), result.bytesAfter);
    // Starts as null and stays so for a failed file or one not attempted: neither a result nor a
    // source was kept for those.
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
    // A negative fidelity means that there is no measurement and becomes null. Zero is a real
    // value and stays a number.
    object.insert(QStringLiteral("fidelity"), result.fidelity < 0 ? QJsonValue() : QJsonValue(result.fidelity));
    object.insert(QStringLiteral("flagged"), result.flagged);
    object.insert(QStringLiteral("rescued"), result.rescued);
    // The classic value is meaningful only for a rescued file; for others null keeps a leftover
    // number from being read as a measurement.
    object.insert(QStringLiteral("classicFidelity"),
                  result.rescued ? QJsonValue(result.classicFidelity) : QJsonValue());
    // Three answers: true or false where a target applied, null where there was none to reach. A
    // plain false would look like a missed target.
    object.insert(QStringLiteral("targetReached"), hasTarget(result) ? QJsonValue(result.targetReached) : QJsonValue());
    object.insert(QStringLiteral("error"), textOrNull(result.error));
    // The key exists only in replace mode. There, null tells that this file's original was not
    // moved.
    if (m_bReplacing)
        insertPath(object, QStringLiteral("original"), cleanPath(result.original));
    return object;
}

QJsonObject CliReport::copyObject(const Copy &copy)
{
    QJsonObject object;
    insertPath(object, QStringLiteral("source"), cleanPath(copy.source));
    insertPath(object, QStringLiteral("written"), cleanPath(copy.written));
    object.insert(QStringLiteral("error"), textOrNull(copy.error));
    return object;
}

QJsonObject CliReport::totalsObject() const
{
    const BatchTotals counts = totals();
    QJsonObject totals;
    totals.insert(QStringLiteral("converted"), counts.converted);
    totals.insert(QStringLiteral("keptSource"), counts.keptSource);
    totals.insert(QStringLiteral("failed"), counts.failed);
    totals.insert(QStringLiteral("notAttempted"), counts.notDone);
    totals.insert(QStringLiteral("flagged"), counts.flagged);
    totals.insert(QStringLiteral("rescued"), counts.rescued);
    totals.insert(QStringLiteral("belowTarget"), counts.belowTarget);
    totals.insert(QStringLiteral("copied"), m_lstCopies.size() - copyFailedCount());
    totals.insert(QStringLiteral("copyFailed"), copyFailedCount());
    totals.insert(QStringLiteral("bytesBefore"), counts.bytesBefore);
    totals.insert(QStringLiteral("bytesAfter"), counts.bytesAfter);
    totals.insert(QStringLiteral("bytesSaved"), counts.bytesSaved());
    // Here too a negative number stands for "no percentage", while 0 is written as 0.
    const int percent = counts.percentReduced();
    totals.insert(QStringLiteral("percentReduced"), percent >= 0 ? QJsonValue(percent) : QJsonValue());
    return totals;
}

// The object is rebuilt on each call from the same lists as the summary. Keys that do not apply
// are mostly present with null, so a script need not test for them; "manifest" and "original" are
// the exceptions, written in replace mode only.
QByteArray CliReport::json() const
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
    // Null while space sufficed, otherwise an object with the bytes needed and the folder, so one
    // test for null answers whether the destination filled up.
    QJsonValue full;
    if (spaceExhausted()) {
        QJsonObject folder{{QStringLiteral("bytesNeeded"), m_nSpaceNeeded}};
        insertPath(folder, QStringLiteral("folder"), m_strFullFolder);
        full = folder;
    }
    document.insert(QStringLiteral("outOfSpace"), full);
    if (m_bReplacing)
        insertPath(document, QStringLiteral("manifest"), m_strManifest);
    document.insert(QStringLiteral("files"), files);
    // These are display names without a "Bytes" partner. For a name that is not valid UTF-8, the
    // exact bytes are in the entry of the same file under "files".
    document.insert(QStringLiteral("notAttempted"), QJsonArray::fromStringList(notAttempted()));
    document.insert(QStringLiteral("copies"), copies);
    document.insert(QStringLiteral("totals"), totalsObject());
    // toJson() yields UTF-8 whatever the locale is, so the bytes must be written out without
    // another conversion.
    return QJsonDocument(document).toJson(QJsonDocument::Indented);
}
