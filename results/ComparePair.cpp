/*
 * Rebuilds the comparison of a processed file from what is on disk now. load() fills the names and
 * the info line from the stored result, then reads both pictures, gathering a message for each
 * problem instead of stopping at the first. One side can therefore be shown while the other is
 * missing.
 */
#include "ComparePair.h"

#include "BatchReportModel.h"
#include "FileResult.h"
#include "SizeText.h"

#include <QFileInfo>
#include <QImageReader>
#include <QLocale>

namespace {

QImage read(const QString &path)
{
    // A file that cannot be decoded gives a null image, which load() turns into a message.
    QImageReader reader(path);
    return reader.read();
}

QString sourceProblem(const FileResult &file, const QDateTime &finishedAt)
{
    const QFileInfo info(file.source);
    if (!info.exists())
        return ComparePair::tr("The source was deleted after the batch.");
    // A different size is enough. The time check catches edits that keep the size, and is skipped
    // when finishedAt is invalid.
    if (info.size() != file.bytesBefore || (finishedAt.isValid() && info.lastModified() > finishedAt))
        return ComparePair::tr("The source changed after the batch; the comparison shows its current state.");
    return QString();
}

} // namespace

ComparePair ComparePair::load(const FileResult &file, const QDateTime &finishedAt)
{
    ComparePair pair;
    pair.title = QFileInfo(file.source).fileName();
    pair.resultName = tr("Result");
    pair.info = infoLine(file.bytesBefore, file.bytesAfter, file.fidelity, file.flagged,
                         BatchReportModel::outcomeText(file));
    QStringList messages;
    const QString problem = sourceProblem(file, finishedAt);
    if (!problem.isEmpty())
        messages << problem;
    if (QFileInfo::exists(file.source)) {
        pair.source = read(file.source);
        if (pair.source.isNull())
            messages << tr("The source cannot be read.");
    }
    if (file.written.isEmpty()) {
        messages << (file.outcome == FileResult::Outcome::Failed ? tr("No result: the file failed (%1).").arg(file.error)
                                                                 : tr("No result: the batch stopped before this file."));
    } else if (!QFileInfo::exists(file.written)) {
        messages << tr("The result was deleted after the batch.");
    } else {
        pair.result = read(file.written);
        if (pair.result.isNull())
            messages << tr("The result cannot be read.");
    }
    pair.message = messages.join(QLatin1Char('\n'));
    return pair;
}

QString ComparePair::infoLine(qint64 before, qint64 after, double fidelity, bool flagged, const QString &outcome)
{
    QStringList parts;
    parts << tr("Before: %1").arg(SizeText::text(before, QLocale()));
    if (after > 0) {
        // Going from 1000 to 250 bytes gives 75.0, from 1000 to 1200 gives -20.0; an empty source
        // gives 0 instead of a division by zero.
        const double saved = before > 0 ? 100.0 * double(before - after) / double(before) : 0;
        parts << tr("After: %1 (%2 % saved)").arg(SizeText::text(after, QLocale()), QLocale().toString(saved, 'f', 1));
    }
    // A negative fidelity stands for no value and is left out of the line.
    if (fidelity >= 0)
        parts << (flagged ? tr("Fidelity: %1 (looks different)") : tr("Fidelity: %1")).arg(QLocale().toString(fidelity, 'f', 1));
    parts << outcome;
    return parts.join(QStringLiteral("  \u00B7  "));
}
