#include "BatchReport.h"

#include "BatchReportModel.h"

#include <QDir>
#include <QLocale>

#include <algorithm>

int BatchReport::finishedCount() const
{
    return int(std::count_if(files.cbegin(), files.cend(),
                             [](const FileResult &file) { return file.outcome != FileResult::Outcome::NotDone; }));
}

QString BatchReport::totalsText() const
{
    qint64 before = 0;
    qint64 after = 0;
    int converted = 0, kept = 0, failed = 0, flagged = 0, rescued = 0, belowTarget = 0;
    for (const FileResult &file : files) {
        if (file.outcome == FileResult::Outcome::Converted || file.outcome == FileResult::Outcome::KeptSource) {
            before += file.bytesBefore;
            after += file.bytesAfter;
        }
        converted += file.outcome == FileResult::Outcome::Converted;
        kept += file.outcome == FileResult::Outcome::KeptSource;
        failed += file.outcome == FileResult::Outcome::Failed;
        flagged += file.flagged;
        rescued += file.rescued;
        belowTarget += file.outcome == FileResult::Outcome::Converted && file.target >= 0 && !file.targetReached;
    }
    const double saved = before > 0 ? 100.0 * double(before - after) / double(before) : 0;
    const QLocale locale;
    QString text = tr("%1 converted, %2 kept as source, %3 failed, %4 look different.")
                       .arg(locale.toString(converted), locale.toString(kept), locale.toString(failed),
                            locale.toString(flagged));
    if (rescued > 0)
        text += QLatin1Char(' ')
                + tr("Converted on the high-fidelity road as the classic result looked different: %1.")
                      .arg(locale.toString(rescued));
    if (belowTarget > 0)
        text += QLatin1Char(' ') + tr("Below the fidelity target: %1.").arg(locale.toString(belowTarget));
    text += QLatin1Char(' ')
            + tr("%1 \u2192 %2, %3 saved (%4 %).")
                  .arg(BatchReportModel::sizeText(before), BatchReportModel::sizeText(after),
                       BatchReportModel::sizeText(before - after), locale.toString(saved, 'f', 1));
    if (stopped)
        text += QLatin1Char('\n')
                + tr("Stopped: %1 of %2 files finished. Run folder: %3")
                      .arg(locale.toString(finishedCount()), locale.toString(files.size()))
                      .arg(QDir::toNativeSeparators(runFolder));
    return text;
}
