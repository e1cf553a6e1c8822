/*
 * Folds file results into counts and byte sums. Both of() overloads go through one template that
 * calls add() per file, and the saved bytes and the percentage are worked out from the sums when
 * asked for.
 */
#include "BatchTotals.h"

#include "SizeText.h"

namespace {

template<typename Files>
BatchTotals totalsOf(const Files &files)
{
    BatchTotals totals;
    for (const FileResult &file : files)
        totals.add(file);
    return totals;
}

} // namespace

BatchTotals BatchTotals::of(const QVector<FileResult> &files)
{
    return totalsOf(files);
}

BatchTotals BatchTotals::of(const QList<FileResult> &files)
{
    return totalsOf(files);
}

void BatchTotals::add(const FileResult &file)
{
    // The local hides the member of the same name, which is why the count below is written as
    // this->converted.
    const bool converted = file.outcome == FileResult::Outcome::Converted;
    if (converted || file.outcome == FileResult::Outcome::KeptSource) {
        bytesBefore += file.bytesBefore;
        bytesAfter += file.bytesAfter;
    }
    // Each bool adds 0 or 1. A file can raise several counts: a converted one may also be flagged,
    // rescued and below target.
    this->converted += converted;
    keptSource += file.outcome == FileResult::Outcome::KeptSource;
    failed += file.outcome == FileResult::Outcome::Failed;
    notDone += file.outcome == FileResult::Outcome::NotDone;
    flagged += file.flagged;
    rescued += file.rescued;
    // A negative target never counts as missed.
    belowTarget += converted && file.target >= 0 && !file.targetReached;
}

qint64 BatchTotals::bytesSaved() const
{
    // Negative when the results take more room than their sources.
    return bytesBefore - bytesAfter;
}

int BatchTotals::percentReduced() const
{
    return SizeText::reducedPercent(bytesBefore, bytesAfter);
}
