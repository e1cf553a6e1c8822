/*
 * Narrows the report's rows to the chosen kind and sorts them by the model's sort values instead
 * of the displayed texts. A change of the choice makes the proxy test its rows again through
 * filterAcceptsRow(), which reads the results straight from the report model.
 */
#include "BatchReportFilter.h"

#include "BatchReportModel.h"

BatchReportFilter::BatchReportFilter(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    setSortRole(BatchReportModel::SortRole);
}

void BatchReportFilter::setReportModel(BatchReportModel *model)
{
    // Set before the source model is attached, since filterAcceptsRow() accepts every row while
    // this pointer is null.
    m_pReport = model;
    setSourceModel(model);
}

void BatchReportFilter::setShow(Show show)
{
    if (show == m_show)
        return;
    m_show = show;
    invalidateFilter();
}

BatchReportFilter::Show BatchReportFilter::show() const
{
    return m_show;
}

bool BatchReportFilter::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    if (m_show == All || !m_pReport)
        return true;
    const FileResult &result = m_pReport->result(sourceRow);
    switch (m_show) {
    // The flag is tested apart from the outcome, so a row can appear under this choice and under
    // another one as well.
    case Flagged:
        return result.flagged;
    case Kept:
        return result.outcome == FileResult::Outcome::KeptSource;
    case Failed:
        return result.outcome == FileResult::Outcome::Failed;
    case All:
        break;
    }
    return true;
}
