/*
 * Turns the rows of a finished batch into the summary text below the report. The counts and byte
 * sums come from BatchTotals, computed anew from the rows at each call, so they follow any change
 * to the list of files. Sentences about rescued files, missed targets and a stop are added only
 * where they apply.
 */
#include "BatchReport.h"

#include "BatchTotals.h"
#include "SizeText.h"

#include <QDir>
#include <QLocale>

// Failed files count as finished: with 10 files, 2 failed and 3 not done, the result is 7.
int BatchReport::finishedCount() const
{
    return files.size() - BatchTotals::of(files).notDone;
}

QString BatchReport::totalsText() const
{
    const BatchTotals totals = BatchTotals::of(files);
    const QLocale locale;
    QString text = tr("%1 converted, %2 kept as source, %3 failed, %4 look different.")
                       .arg(locale.toString(totals.converted), locale.toString(totals.keptSource),
                            locale.toString(totals.failed), locale.toString(totals.flagged));
    if (totals.rescued > 0)
        text += QLatin1Char(' ')
                + tr("Converted on the high-fidelity road as the classic result looked different: %1.")
                      .arg(locale.toString(totals.rescued));
    if (totals.belowTarget > 0)
        text += QLatin1Char(' ') + tr("Below the fidelity target: %1.").arg(locale.toString(totals.belowTarget));
    // The percentage as the batch dialog showed it; nothing measured saved nothing.
    const QString reduced = SizeText::reducedText(totals.bytesBefore, totals.bytesAfter, locale);
    text += QLatin1Char(' ')
            + tr("%1 \u2192 %2, %3 saved (%4 %).")
                  .arg(SizeText::text(totals.bytesBefore, locale), SizeText::text(totals.bytesAfter, locale),
                       SizeText::text(totals.bytesSaved(), locale), reduced.isEmpty() ? locale.toString(0) : reduced);
    // The folder goes in by a last, separate arg() call. A path may contain text such as "%1",
    // which a later arg() would take for a placeholder and replace.
    if (stopped)
        text += QLatin1Char('\n')
                + tr("Stopped: %1 of %2 files finished. Run folder: %3")
                      .arg(locale.toString(finishedCount()), locale.toString(files.size()))
                      .arg(QDir::toNativeSeparators(runFolder));
    return text;
}
