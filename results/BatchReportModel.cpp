/*
 * Presents the results of a batch as a flat table, with separate answers for showing and for
 * sorting a cell. setResults() stores the rows and ranks their names and folders, and data() then
 * picks text, sort value, tooltip, colour or alignment by role. The rank lists run parallel to the
 * rows, so the three must change together. The static text functions need no model and also serve
 * to measure column widths.
 */
#include "BatchReportModel.h"

#include "SizeText.h"

#include <QBrush>
#include <QCollator>
#include <QColor>
#include <QDir>
#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <numeric>

namespace {

const QColor kFlaggedColor(255, 170, 60);
const QColor kFailedColor(255, 110, 110);
const QColor kDimColor(160, 160, 160);

// Without a slash lastIndexOf() gives -1, so the whole text is the name and folderOf() returns an
// empty text. For "C:/pics/a.png" the name is "a.png" and the folder keeps its closing separator.
QString nameOf(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString folderOf(const QString &path)
{
    return QDir::toNativeSeparators(path.left(path.lastIndexOf(QLatin1Char('/')) + 1));
}

// Tells whether the size after conversion means anything; a kept source counts, a failed or
// unfinished file does not.
bool hasResult(const FileResult &result)
{
    return result.outcome == FileResult::Outcome::Converted || result.outcome == FileResult::Outcome::KeptSource;
}

// Converted first, then kept sources grouped by reason, failed, not done.
int outcomeRank(const FileResult &result)
{
    // The order here is the sort order. The same words are compared in outcomeText() and used by
    // the report window to measure its column, so a new reason has to be added in all three
    // places.
    static const QStringList reasons = {QStringLiteral("larger"), QStringLiteral("fidelity"), QStringLiteral("saving"),
                                        QStringLiteral("animated")};
    switch (result.outcome) {
    case FileResult::Outcome::Converted:
        return 0;
    case FileResult::Outcome::KeptSource:
        // The four known reasons get ranks 1 to 4 and any other reason 5, which leaves a gap
        // before the 10 of failed files.
        return 1 + (reasons.contains(result.reason) ? reasons.indexOf(result.reason) : reasons.size());
    case FileResult::Outcome::Failed:
        return 10;
    case FileResult::Outcome::NotDone:
        break;
    }
    return 11;
}

// Ranks of texts in natural order: sort keys are made once per text, so a
// sort of many rows compares integers only.
QVector<int> naturalRanks(const QVector<QString> &texts)
{
    // The C locale compares code points and knows no numeric mode.
    QCollator collator(QLocale().language() == QLocale::C ? QLocale(QLocale::English) : QLocale());
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    QVector<QCollatorSortKey> keys;
    keys.reserve(texts.size());
    for (const QString &text : texts)
        keys.append(collator.sortKey(text));
    // Sorts row numbers instead of the texts, so that the keys stay in place. The stable sort
    // leaves texts that compare equal in source order.
    QVector<int> order(texts.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) { return keys.at(a).compare(keys.at(b)) < 0; });
    // Turns the sorted order round, from row at each place to place of each row. For "img_2",
    // "img_10", "img_1" the order is 2, 0, 1 and the ranks become 1, 2, 0. Equal texts still get
    // different, neighbouring ranks.
    QVector<int> ranks(texts.size());
    for (int i = 0; i < order.size(); ++i)
        ranks[order.at(i)] = i;
    return ranks;
}

} // namespace

BatchReportModel::BatchReportModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void BatchReportModel::setResults(const QVector<FileResult> &results)
{
    // The ranks are renewed inside the reset, because a sorting proxy may ask for sort values as
    // soon as the reset ends and would otherwise meet ranks of the previous batch, perhaps too few
    // of them.
    beginResetModel();
    m_results = results;
    rankNames();
    endResetModel();
}

const QVector<FileResult> &BatchReportModel::results() const
{
    return m_results;
}

// The row is one of this model, not of the sorted and filtered view; callers with a view index
// must map it first. It has to be within range.
const FileResult &BatchReportModel::result(int row) const
{
    return m_results.at(row);
}

void BatchReportModel::rankNames()
{
    QVector<QString> names;
    QVector<QString> folders;
    names.reserve(m_results.size());
    folders.reserve(m_results.size());
    for (const FileResult &result : qAsConst(m_results)) {
        names.append(nameOf(result.source));
        folders.append(folderOf(result.source));
    }
    m_nameRank = naturalRanks(names);
    m_folderRank = naturalRanks(folders);
}

int BatchReportModel::rowCount(const QModelIndex &parent) const
{
    // A table has no child rows, so a valid parent, which is a cell, gets 0.
    return parent.isValid() ? 0 : m_results.size();
}

int BatchReportModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant BatchReportModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_results.size())
        return QVariant();
    const FileResult &result = m_results.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return displayText(result, index.column());
    case SortRole:
        return sortValue(index.row(), index.column());
    case Qt::ToolTipRole:
        return toolTip(result, index.column());
    case Qt::ForegroundRole:
        // The order settles which colour wins: a failure hides the flag, and the flag hides the
        // grey of an unfinished file.
        if (result.outcome == FileResult::Outcome::Failed)
            return QBrush(kFailedColor);
        if (result.flagged)
            return QBrush(kFlaggedColor);
        if (result.outcome == FileResult::Outcome::NotDone)
            return QBrush(kDimColor);
        return QVariant();
    case Qt::TextAlignmentRole:
        // Relies on Before, After and Saved standing next to each other in the Column enum; a
        // column put between them would be aligned right as well.
        if (index.column() >= Before && index.column() <= Saved)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (index.column() == Fidelity)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant BatchReportModel::displayText(const FileResult &result, int column) const
{
    const bool measured = hasResult(result);
    switch (column) {
    case Name:
        return nameOf(result.source);
    case Folder:
        return folderOf(result.source);
    // An unknown size leaves the cell empty instead of showing zero bytes.
    case Before:
        return result.bytesBefore > 0 ? SizeText::text(result.bytesBefore, QLocale()) : QString();
    case After:
        return measured ? SizeText::text(result.bytesAfter, QLocale()) : QString();
    case Saved:
        return measured ? QLocale().toString(savedPercent(result), 'f', 1) + QStringLiteral(" %") : QString();
    case Outcome:
        return outcomeText(result);
    case Road:
        return measured ? roadText(result) : QString();
    case Fidelity:
        if (result.fidelity < 0)
            return QString();
        // The warning sign is part of the shown text only; sorting uses the bare number and is not
        // affected by it.
        return (result.flagged ? QStringLiteral("\u26A0 ") : QString()) + QLocale().toString(result.fidelity, 'f', 1);
    default:
        return QVariant();
    }
}

// Gives a number for each column, so sorting does not depend on the language or on how sizes are
// written. Missing sizes and roads are -1 and therefore come before real ones in ascending order.
QVariant BatchReportModel::sortValue(int row, int column) const
{
    const FileResult &result = m_results.at(row);
    switch (column) {
    case Name:
        return m_nameRank.at(row);
    case Folder:
        return m_folderRank.at(row);
    case Before:
        return result.bytesBefore;
    case After:
        return hasResult(result) ? result.bytesAfter : qint64(-1);
    case Saved:
        return savedPercent(result);
    case Outcome:
        return outcomeRank(result);
    case Road:
        return hasResult(result) ? int(result.road) : -1;
    case Fidelity:
        return result.fidelity;
    default:
        return QVariant();
    }
}

QVariant BatchReportModel::toolTip(const FileResult &result, int column) const
{
    if (column == Name)
        return folderOf(result.source);
    // An error text goes first, so a kept source that the column describes by its reason can still
    // show the error here.
    if (column == Outcome && !result.error.isEmpty())
        return result.error;
    // The long outcomes of the high-fidelity road, whole where the column cuts them.
    if (column == Outcome && result.outcome == FileResult::Outcome::Converted)
        return convertedText(result);
    if (column == Fidelity && result.flagged)
        return tr("Looks different from its source");
    return QVariant();
}

QVariant BatchReportModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers and the other roles keep the defaults of the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Name:
        return tr("File");
    case Folder:
        return tr("Folder");
    case Before:
        return tr("Before");
    case After:
        return tr("After");
    case Saved:
        return tr("Saved");
    case Outcome:
        return tr("Outcome");
    case Road:
        return tr("Road");
    case Fidelity:
        return tr("Fidelity");
    default:
        return QVariant();
    }
}

// From 1000 bytes down to 250 gives 75. The test for a positive source size also prevents a
// division by zero, and the -1 sorts below files that saved nothing.
double BatchReportModel::savedPercent(const FileResult &result)
{
    if (!hasResult(result) || result.bytesBefore <= 0)
        return -1;
    return 100.0 * double(result.bytesBefore - result.bytesAfter) / double(result.bytesBefore);
}

QString BatchReportModel::outcomeText(const FileResult &result)
{
    switch (result.outcome) {
    case FileResult::Outcome::Converted:
        return convertedText(result);
    case FileResult::Outcome::KeptSource:
        // Comes before the reasons, so a source that was optimised losslessly reports its gain
        // even if a reason is set: 1000 bytes down to 900 reads as 10.0 %. The size is tested
        // because it is the divisor.
        if (result.keptLossless && result.bytesBefore > 0)
            return tr("kept exact, optimised losslessly (−%1 %)")
                .arg(QLocale().toString(100.0 * double(result.bytesBefore - result.bytesAfter) / double(result.bytesBefore), 'f', 1));
        if (result.reason == QLatin1String("larger"))
            return tr("kept as source: result larger");
        if (result.reason == QLatin1String("fidelity"))
            return tr("kept as source: fidelity too low");
        if (result.reason == QLatin1String("saving"))
            return tr("kept as source: saving too small");
        if (result.reason == QLatin1String("animated"))
            return tr("kept as source: animated");
        // A source that was not replaced says why.
        if (!result.error.isEmpty())
            return result.error;
        return tr("kept as source");
    case FileResult::Outcome::Failed:
        return tr("failed: %1").arg(result.error);
    case FileResult::Outcome::NotDone:
        break;
    }
    return tr("not done");
}

// A rescued result and one below its target say so.
QString BatchReportModel::convertedText(const FileResult &result)
{
    const QLocale locale;
    const QString fidelity = locale.toString(result.fidelity, 'f', 1);
    const QString classic = locale.toString(result.classicFidelity, 'f', 1);
    // A negative target means that none was set, so such a file cannot be below it.
    const bool below = result.target >= 0 && !result.targetReached;
    // The case with both conditions must be tested first, or one of the shorter texts would hide
    // half of the message. With a classic fidelity of 70, a final one of 85.5 and a target of 90,
    // it names 70.0 as the classic value and ends in "85.5 of 90".
    if (result.rescued && below)
        return tr("converted on the high-fidelity road: the classic result looked different (fidelity %1), "
                  "below the target (%2 of %3)")
            .arg(classic, fidelity)
            .arg(result.target);
    if (result.rescued)
        return tr("converted on the high-fidelity road: the classic result looked different (fidelity %1)")
            .arg(classic);
    if (below)
        return tr("converted, below the target (%1 of %2)").arg(fidelity).arg(result.target);
    return tr("converted");
}

QString BatchReportModel::roadText(const FileResult &result)
{
    // A road without a case of its own is called classic, so a new one needs its own case here.
    switch (result.road) {
    case FileResult::Road::HighFidelity:
        return tr("high fidelity");
    case FileResult::Road::Lossless:
        return tr("lossless");
    default:
        return tr("classic");
    }
}
