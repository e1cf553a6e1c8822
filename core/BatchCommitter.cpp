/*
 * Turns each finished or refused file into a FileResult and, where there is output, a file on
 * disk. commit() sends the file either to placeInPlace() or through writeResult() to commitFile(),
 * which picks the name and writes the bytes. Both roads fill in the sizes and outcome that
 * commit() then adds to the running totals. In shard runs planShardNames() has to come before the
 * first commit, because commitFile() reads its numbers.
 */
#include "BatchCommitter.h"

#include "BatchControl.h"
#include "DestinationPlanner.h"
#include "ExclusiveCommit.h"
#include "Fidelity.h"
#include "FreeSpaceWait.h"
#include "InPlaceOutput.h"
#include "RunFolder.h"
#include "SourceFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

// The part after the last "/".
QString nameOf(const QString &path)
{
    // Without a "/" lastIndexOf() gives -1, so the whole text is returned.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

const QString PngExt = QStringLiteral(".png");

} // namespace

BatchCommitter::BatchCommitter(const QVector<QString> &pngFiles, const ConversionOptions &options,
                               const DestinationPlanner &planner, RunFolder &runFolder, InPlaceOutput *inPlace,
                               const BatchControl &control, FreeSpaceWait &space)
    : m_pngFiles(pngFiles)
    , m_options(options)
    , m_planner(planner)
    , m_runFolder(runFolder)
    , m_pInPlace(inPlace)
    , m_control(control)
    , m_space(space)
{
}

// Walks the whole list in order and gives each file the first number whose candidate no earlier
// file took. Two files called a.png from different folders get 1 and 2 when the folder structure
// is not kept. The numbers depend on the list's order and completeness, so every shard needs the
// same full list.
void BatchCommitter::planShardNames(const QString &runFolder)
{
    QSet<QString> planned;
    m_plannedName.resize(m_pngFiles.size());
    for (int i = 0; i < m_pngFiles.size(); ++i) {
        const QString &path = m_pngFiles.at(i);
        ExclusiveCommit::Name name;
        name.folder = m_options.folderStructure ? m_planner.folderFor(path, runFolder, false) : runFolder;
        name.baseName = QFileInfo(path).completeBaseName();
        name.ext = PngExt;
        int n = 1;
        while (planned.contains(ExclusiveCommit::candidate(name, n)))
            ++n;
        planned.insert(ExclusiveCommit::candidate(name, n));
        m_plannedName[i] = n;
    }
}

bool BatchCommitter::commit(const BatchScheduler::InHand &entry, const QString &runFolder, FileResult &result)
{
    const QString &source = m_pngFiles.at(entry.index);
    result.source = source;
    // A refused file has no output; its refusal text takes the place of the job's error.
    const QString error = entry.output ? entry.output->error : entry.refusal;
    // Checked before the error, so a cancelled job is not reported through failed().
    if (entry.output && entry.output->cancelled) {
        result.error = tr("stopped before it was written");
        return false;
    }
    if (!error.isEmpty()) {
        result.outcome = FileResult::Outcome::Failed;
        result.error = error;
        emit failed(source, error);
    } else if (m_pInPlace) {
        placeInPlace(entry, result);
    } else {
        const QString folder = m_options.folderStructure ? m_planner.folderFor(source, runFolder, false) : runFolder;
        if (!writeResult(entry, folder, result))
            return false;
    }
    m_beforeTotal += result.bytesBefore;
    m_afterTotal += result.bytesAfter;
    emit totalProgressSizes(m_beforeTotal, m_afterTotal);
    // A stop may arrive while the file is being written, so it is looked at again once the file is
    // done.
    if (m_control.isStopped()) {
        dropStopped(result);
        return false;
    }
    return true;
}

// What was kept for the file in hand goes; the batch ends here. A replaced
// source is the result now: it stays.
void BatchCommitter::dropStopped(FileResult &result)
{
    // A failed or skipped file has no written path, so its outcome stays as it was set.
    if (result.written.isEmpty() || !result.original.isEmpty())
        return;
    QFile::remove(result.written);
    result.written.clear();
    result.bytesAfter = 0;
    result.outcome = FileResult::Outcome::NotDone;
    result.reason.clear();
    result.error = tr("stopped; the result was removed");
}

// Returns false only when the batch has to end, on a stop or for lack of room. A write that fails
// for another cause is reported through failed() and returns true, so the batch goes on.
bool BatchCommitter::writeResult(const BatchScheduler::InHand &entry, const QString &folder, FileResult &result)
{
    const ConversionJob::Output &output = *entry.output;
    const QString &source = m_pngFiles.at(entry.index);
    result.road = output.road;
    result.fidelity = output.fidelity;
    const QString &reason = output.keepReason;
    // No encoded bytes means that the source itself is copied, so its own size is what has to fit.
    const qint64 needed = output.encoded.isEmpty() ? output.bytesBefore : output.encoded.size();
    WriteFailure failure;
    // An empty path is how commitFile() reports failure; the cause lands in the argument it was
    // given.
    const auto attempt = [&](WriteFailure &failed) {
        result.written = commitFile(entry, folder, failed);
        return !result.written.isEmpty();
    };
    switch (m_space.withRoom(folder, needed, attempt, failure)) {
    case FreeSpaceWait::Space::Enough:
        break;
    case FreeSpaceWait::Space::Stopped:
        result.error = tr("stopped before it was written");
        return false;
    case FreeSpaceWait::Space::Exhausted:
        result.error = tr("not enough free space in %1 (%2 bytes needed)")
                           .arg(QDir::toNativeSeparators(folder))
                           .arg(needed);
        return false;
    }
    if (result.written.isEmpty()) {
        // The result is built anew, so nothing half filled remains; the road and fidelity are
        // carried over.
        result = FileResult{source, QString(), 0, 0, FileResult::Outcome::Failed, QString(), false, output.road,
                            output.fidelity, false, failure.text};
        emit failed(source, failure.text);
        return true;
    }
    result.bytesBefore = output.bytesBefore;
    result.bytesAfter = needed;
    // The keep reason alone decides this: a source re-encoded without loss has encoded bytes and
    // still counts as KeptSource.
    result.outcome = reason.isEmpty() ? FileResult::Outcome::Converted : FileResult::Outcome::KeptSource;
    result.reason = reason;
    result.keptLossless = output.keptLossless;
    if (result.outcome == FileResult::Outcome::Converted)
        describeWritten(entry, result);
    return true;
}

// Writes one of three things: the converted bytes, the losslessly re-encoded source, or a copy of
// the source file. Returns the path written, or an empty string with the cause in failure.
QString BatchCommitter::commitFile(const BatchScheduler::InHand &entry, const QString &folder,
                                   WriteFailure &failure)
{
    const ConversionJob::Output &output = *entry.output;
    const QString &source = m_pngFiles.at(entry.index);
    const RunFolder::Folder dir = m_runFolder.openFolder(folder, failure);
    if (!dir.isOpen())
        return QString();
    ExclusiveCommit::Name name;
    name.folder = folder;
    // Taken from dir, which stays in scope until the write below has returned.
    name.dir = dir.descriptor();
    // Only the last suffix goes: "Photo.v2.PNG" gives "Photo.v2" and the target "Photo.v2.png". If
    // that source is kept, its own name differs from the target and becomes the preferred one.
    name.baseName = QFileInfo(source).completeBaseName();
    name.ext = PngExt;
    // Without a shard plan the search for a free name starts at 1.
    name.first = m_plannedName.isEmpty() ? 1 : m_plannedName.at(entry.index);
    const timespec *modified = entry.options.keepDates ? &output.modified : nullptr;
    if (output.keepReason.isEmpty()) {
        // 0666 has no execute bits; the kept sources below are stamped with 0777.
        const ExclusiveCommit::Stamp stamp = ExclusiveCommit::stampOf(output.status, 0666, modified);
        return ExclusiveCommit::writeBytes(output.encoded, name, stamp, failure);
    }
    // The source goes under its own name, or under the free target name when
    // that is taken, so every source is in the run folder once. An own name
    // that is the rule's first name is no different from the rule (and may be
    // planned for another shard's file).
    if (nameOf(source) != name.baseName + name.ext)
        name.preferred = nameOf(source);
    // Kept through the lossless road: the same pixels in fewer bytes.
    if (!output.encoded.isEmpty())
        return ExclusiveCommit::writeBytes(output.encoded, name,
                                           ExclusiveCommit::stampOf(output.status, 0777, modified), failure);
    // Copied from the file as it is now, kept only when it still holds the
    // bytes that were measured.
    SourceFile file;
    if (!file.open(source)) {
        failure = WriteFailure{0, file.errorString()};
        return QString();
    }
    // The stamp uses the status of the file just opened, not the one stored with the output, while
    // the date still comes from the output.
    return ExclusiveCommit::copyFile(file, name, ExclusiveCommit::stampOf(file.status(), 0777, modified), output.digest,
                                     failure);
}

// Needs result.source, which commit() sets first. Three endings are told apart: failed, written,
// and neither, which means that the source was kept.
void BatchCommitter::placeInPlace(const BatchScheduler::InHand &entry, FileResult &result)
{
    const ConversionJob::Output &output = *entry.output;
    result.road = output.road;
    result.fidelity = output.fidelity;
    const QString &reason = output.keepReason;
    const InPlaceOutput::Placed placed =
        m_pInPlace->place(InPlaceOutput::inputOf(result.source, output, entry.options.keepDates));
    if (placed.failed) {
        result.outcome = FileResult::Outcome::Failed;
        result.error = placed.error;
        emit failed(result.source, placed.error);
        return;
    }
    const bool written = !placed.written.isEmpty();
    result.written = placed.written;
    result.original = placed.original;
    result.bytesBefore = output.bytesBefore;
    // A kept source counts the same before and after, so it adds no saving to the totals.
    result.bytesAfter = written ? output.encoded.size() : output.bytesBefore;
    result.outcome = written ? FileResult::Outcome::Converted : FileResult::Outcome::KeptSource;
    // The cause may come from the job, from the placing or from both, so the two are joined.
    result.reason = written ? QString() : reason + placed.skipReason;
    result.error = placed.skipText;
    if (written)
        describeWritten(entry, result);
}

// The flag and the high-fidelity marks describe a result that was written.
void BatchCommitter::describeWritten(const BatchScheduler::InHand &entry, FileResult &result)
{
    const ConversionJob::Output &output = *entry.output;
    // A negative fidelity is never flagged.
    result.flagged = output.fidelity >= 0 && output.fidelity < MGraphX::Fidelity::LooksDifferentBelow;
    result.rescued = output.rescued;
    result.classicFidelity = output.classicFidelity;
    if (output.road == FileResult::Road::HighFidelity) {
        result.target = entry.options.fidelityTarget;
        // A fidelity exactly at the target counts as reached.
        result.targetReached = output.fidelity >= entry.options.fidelityTarget;
    }
}
