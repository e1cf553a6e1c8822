#pragma once

#include <QSortFilterProxyModel>

class BatchReportModel;

// The report's rows as shown: sorted by the model's SortRole and reduced to
// one kind of row when a filter is chosen.
class BatchReportFilter : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    enum Show { All, Flagged, Kept, Failed };

    explicit BatchReportFilter(QObject *parent = nullptr);

    void setReportModel(BatchReportModel *model);
    void setShow(Show show);
    Show show() const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    BatchReportModel *m_pReport = nullptr;
    Show m_show = All;
};
