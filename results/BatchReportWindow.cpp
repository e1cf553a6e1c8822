/*
 * Shows a finished batch as a table that can be sorted and filtered, opens a comparison of a row's
 * pictures and asks for selected files to be converted again. The model holds the rows in batch
 * order, the filter sits between it and the table, and row numbers taken from the table must be
 * mapped back before they are used on the model. setReport() fills the window, after which the
 * selection drives the redo button and the current row drives the comparison. The redo itself is
 * only announced by a signal that carries the source paths.
 */
#include "BatchReportWindow.h"

#include "BatchReportFilter.h"
#include "BatchReportModel.h"
#include "ComparePair.h"
#include "CompareWindow.h"
#include "WindowGeometry.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kGeometryName = QStringLiteral("ReportWindow");

// Push buttons in a QDialog are auto-default, so Enter could press one of them. That is turned off
// because Enter in the table opens the comparison.
QPushButton *pushButton(const QString &text, const QString &objectName, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setAutoDefault(false);
    return button;
}

} // namespace

BatchReportWindow::BatchReportWindow(QWidget *parent)
    : QDialog(parent)
    , m_pModel(new BatchReportModel(this))
    , m_pFilter(new BatchReportFilter(this))
    , m_pTable(new QTableView(this))
    , m_pShow(new QComboBox(this))
    , m_pFlagged(pushButton(tr("Select all flagged"), QStringLiteral("PushButton"), this))
    , m_pRedo(pushButton(tr("Redo with high fidelity"), QStringLiteral("BatchPauseButton"), this))
    , m_pTotals(new QLabel(this))
{
    setObjectName(QStringLiteral("BatchReportWindow"));
    setWindowTitle(tr("Batch report"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);

    // The model goes in before the table is configured, since column widths can be set only once
    // the columns exist.
    m_pFilter->setReportModel(m_pModel);
    configureTable();
    m_pTotals->setObjectName(QStringLiteral("ReportTotals"));
    m_pTotals->setWordWrap(true);
    m_pTotals->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(createTopRow());
    layout->addWidget(m_pTable, 1);
    layout->addWidget(m_pTotals);
    layout->addLayout(createButtonRow());

    connect(m_pTable, &QTableView::activated, this, &BatchReportWindow::openCompare);
    connect(m_pFlagged, &QPushButton::clicked, this, &BatchReportWindow::selectFlagged);
    connect(m_pRedo, &QPushButton::clicked, this, [this] { emit redoRequested(selectedSources()); });
    // The selection model comes into being when configureTable() sets the table's model, so this
    // connection cannot be made earlier.
    connect(m_pTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &BatchReportWindow::updateRedoButton);
    updateRedoButton();
    m_pTable->setFocus();
    // Comes last because the default width is taken from the finished columns and layout.
    QMWidgets::WindowGeometry::restoreDialog(this, kGeometryName, QSize(tableWidth(), 560));
}

// The width at which the columns fit without horizontal scrolling: their total plus both frame
// edges, the vertical scroll bar and the layout margins. The row header is hidden and adds
// nothing. The layout must already be set.
int BatchReportWindow::tableWidth() const
{
    const QMargins margins = layout()->contentsMargins();
    return m_pTable->horizontalHeader()->length() + 2 * m_pTable->frameWidth()
           + m_pTable->verticalScrollBar()->sizeHint().width() + margins.left() + margins.right();
}

// Accepting and rejecting a QDialog both pass through here, so the geometry is stored either way,
// and before the base class hides the window.
void BatchReportWindow::done(int result)
{
    QMWidgets::WindowGeometry::saveDialog(this, kGeometryName);
    QDialog::done(result);
}

QLayout *BatchReportWindow::createTopRow()
{
    m_pShow->setObjectName(QStringLiteral("ReportFilter"));
    // The filter value travels as item data, so neither the translated texts nor the order of the
    // items matters to the code that reads it.
    m_pShow->addItem(tr("All files"), int(BatchReportFilter::All));
    m_pShow->addItem(tr("Only flagged"), int(BatchReportFilter::Flagged));
    m_pShow->addItem(tr("Only kept as source"), int(BatchReportFilter::Kept));
    m_pShow->addItem(tr("Only failed"), int(BatchReportFilter::Failed));
    // Connected after the items are added, as the first addItem() already changes the current
    // index.
    connect(m_pShow, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int) {
        m_pFilter->setShow(BatchReportFilter::Show(m_pShow->currentData().toInt()));
    });
    m_pRedo->setToolTip(tr("Convert the selected sources again into a new run folder, with the settings of this "
                           "batch and the high-fidelity road"));

    auto *label = new QLabel(tr("Show:"), this);
    label->setObjectName(QStringLiteral("SimpleLabel"));
    auto *row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(m_pShow);
    row->addStretch();
    return row;
}

QLayout *BatchReportWindow::createButtonRow()
{
    // A row of their own, so that the window still fits a small screen in
    // languages with long words.
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(m_pFlagged);
    row->addWidget(m_pRedo);
    return row;
}

void BatchReportWindow::configureTable()
{
    m_pTable->setObjectName(QStringLiteral("ReportTable"));
    m_pTable->setModel(m_pFilter);
    m_pTable->setSortingEnabled(true);
    // The proxy keeps this order when a new report arrives, until the user clicks another header.
    m_pTable->sortByColumn(BatchReportModel::Name, Qt::AscendingOrder);
    m_pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pTable->setAlternatingRowColors(true);
    m_pTable->setWordWrap(false);
    m_pTable->setStyleSheet(QStringLiteral(
        "QTableView { background: rgb(35,35,35); alternate-background-color: rgb(45,45,45); color: white;"
        " gridline-color: rgb(70,70,70); selection-background-color: rgb(0,120,0) }"
        " QHeaderView::section { background: rgb(60,60,60); color: white; border: 1px solid rgb(80,80,80);"
        " padding: 3px }"));
    // Fixed row heights and column widths: nothing is measured over all rows.
    QHeaderView *rows = m_pTable->verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(m_pTable->fontMetrics().height() + 8);
    QHeaderView *columns = m_pTable->horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::Interactive);
    columns->setStretchLastSection(false);
    // Starting widths in the order of the Column enum; the steps below can only widen them.
    int widths[BatchReportModel::ColumnCount] = {180, 170, 80, 80, 70, 250, 100, 80};
    // The road and the kept-source outcomes are a few known texts, whose
    // translations may be longer than the English ones.
    QVector<FileResult> kinds(6);
    kinds[1].road = FileResult::Road::HighFidelity;
    const QStringList reasons = {QStringLiteral("larger"), QStringLiteral("fidelity"), QStringLiteral("saving"),
                                 QStringLiteral("animated")};
    // Six sample results stand for the texts to measure: entry 0 keeps the defaults, entry 1 takes
    // the high-fidelity road, and entries 2 to 5 hold one reason each. The size of the list has to
    // grow with the reasons, as the index is i + 2.
    for (int i = 0; i < reasons.size(); ++i) {
        kinds[i + 2].outcome = FileResult::Outcome::KeptSource;
        kinds[i + 2].reason = reasons.at(i);
    }
    const QFontMetrics metrics = m_pTable->fontMetrics();
    const int padding = 2 * metrics.horizontalAdvance(QLatin1Char('M'));
    // With an outcome text of 300 pixels and a padding of 24, the column grows from 250 to 324; a
    // text of 200 leaves it at 250.
    for (const FileResult &kind : qAsConst(kinds)) {
        widths[BatchReportModel::Road] =
            qMax(widths[BatchReportModel::Road], metrics.horizontalAdvance(BatchReportModel::roadText(kind)) + padding);
        widths[BatchReportModel::Outcome] = qMax(widths[BatchReportModel::Outcome],
                                                 metrics.horizontalAdvance(BatchReportModel::outcomeText(kind)) + padding);
    }
    // A translated title may be wider than the column it names.
    for (int column = 0; column < BatchReportModel::ColumnCount; ++column)
        m_pTable->setColumnWidth(column, qMax(widths[column], columns->sectionSizeHint(column)));
}

void BatchReportWindow::setReport(const BatchReport &report)
{
    // An open comparison belongs to the old report, and its previous and next buttons would step
    // through the new rows.
    if (m_pCompare)
        m_pCompare->close();
    m_report = report;
    m_pModel->setResults(report.files);
    m_pTotals->setText(report.totalsText());
    // Enter opens the first row at once; nothing is selected for a redo yet.
    if (m_pFilter->rowCount() > 0)
        m_pTable->selectionModel()->setCurrentIndex(m_pFilter->index(0, 0), QItemSelectionModel::NoUpdate);
    // Called directly because the model reset clears the selection without a selectionChanged
    // signal. It also reads m_report, which must be the new one by now.
    updateRedoButton();
}

const BatchReport &BatchReportWindow::report() const
{
    return m_report;
}

QTableView *BatchReportWindow::table() const
{
    return m_pTable;
}

BatchReportFilter *BatchReportWindow::filter() const
{
    return m_pFilter;
}

CompareWindow *BatchReportWindow::compareWindow() const
{
    return m_pCompare;
}

// Returns the paths in batch order, however the table is sorted: rows shown as 7, 2, 5 of the
// model come back as 2, 5, 7. With nothing selected the list is empty.
QStringList BatchReportWindow::selectedSources() const
{
    QVector<int> rows;
    for (const QModelIndex &index : m_pTable->selectionModel()->selectedRows())
        rows.append(m_pFilter->mapToSource(index).row());
    std::sort(rows.begin(), rows.end());
    QStringList sources;
    for (int row : qAsConst(rows))
        sources << m_pModel->result(row).source;
    return sources;
}

void BatchReportWindow::selectFlagged()
{
    // Changing the box applies the filter at once through its signal, so selectAll() then reaches
    // the flagged rows alone. If the box already stands there, no signal comes, but the filter is
    // already right. The choice stays in place afterwards.
    m_pShow->setCurrentIndex(m_pShow->findData(int(BatchReportFilter::Flagged)));
    m_pTable->selectAll();
    m_pTable->setFocus();
}

// The redo button follows the selection, while the flagged button looks at the whole report, so it
// stays usable when the current filter hides the flagged rows.
void BatchReportWindow::updateRedoButton()
{
    m_pRedo->setEnabled(m_pTable->selectionModel()->hasSelection());
    m_pFlagged->setEnabled(std::any_of(m_report.files.cbegin(), m_report.files.cend(),
                                       [](const FileResult &file) { return file.flagged; }));
}

// Takes an index of the filter, from the table or from stepCompare(). One comparison window is
// reused while it is open; it deletes itself on closing, and the next call makes a new one.
void BatchReportWindow::openCompare(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    if (!m_pCompare) {
        m_pCompare = new CompareWindow(this);
        m_pCompare->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_pCompare, &CompareWindow::previousRequested, this, [this] { stepCompare(-1); });
        connect(m_pCompare, &CompareWindow::nextRequested, this, [this] { stepCompare(1); });
    }
    // stepCompare() counts from the current row, so the table has to follow the pair being shown.
    m_pTable->setCurrentIndex(index);
    // The pictures shown go before the next ones are read.
    m_pCompare->clear();
    const FileResult &file = m_pModel->result(m_pFilter->mapToSource(index).row());
    m_pCompare->showPair(ComparePair::load(file, m_report.finishedAt));
    // Showing is not enough for a window that is already open behind others, hence the raising and
    // activating.
    m_pCompare->show();
    m_pCompare->raise();
    m_pCompare->activateWindow();
}

// Moves through the rows as shown, sorted and filtered, and does nothing beyond either end.
// Without a current row the index gives -1, so a step forward opens row 0 and a step back is
// ignored.
void BatchReportWindow::stepCompare(int delta)
{
    const int row = m_pTable->currentIndex().row() + delta;
    if (row < 0 || row >= m_pFilter->rowCount())
        return;
    openCompare(m_pFilter->index(row, BatchReportModel::Name));
}
