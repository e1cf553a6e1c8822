#pragma once

#include "BatchReport.h"

#include <QDialog>
#include <QPointer>

class BatchReportFilter;
class BatchReportModel;
class CompareWindow;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

// The report of the last batch: a row per PNG file, a filter, the totals, a
// compare window for the chosen row and "redo with high fidelity" for the
// selected rows.
class BatchReportWindow : public QDialog
{
    Q_OBJECT
public:
    explicit BatchReportWindow(QWidget *parent = nullptr);

    void setReport(const BatchReport &report);
    const BatchReport &report() const;

    QTableView *table() const;
    BatchReportFilter *filter() const;
    CompareWindow *compareWindow() const;
    // Sources of the selected rows in the order of the batch.
    QStringList selectedSources() const;

public slots:
    void selectFlagged();
    void openCompare(const QModelIndex &index);
    void done(int result) override;

signals:
    void redoRequested(const QStringList &sources);

private:
    QLayout *createTopRow();
    QLayout *createButtonRow();
    void configureTable();
    void stepCompare(int delta);
    void updateRedoButton();
    // Every column with the window's margins.
    int tableWidth() const;

    BatchReport m_report;
    BatchReportModel *m_pModel;
    BatchReportFilter *m_pFilter;
    QTableView *m_pTable;
    QComboBox *m_pShow;
    QPushButton *m_pFlagged;
    QPushButton *m_pRedo;
    QLabel *m_pTotals;
    QPointer<CompareWindow> m_pCompare;
};
