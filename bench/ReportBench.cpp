// Batch report benchmark: opens a report of many files and sorts it by each
// kind of column, printing the milliseconds each step keeps the window busy.
// usage: lumo-report-bench [ROWS]   (default 10000; needs no display)
#include "BatchReport.h"
#include "BatchReportFilter.h"
#include "BatchReportModel.h"
#include "BatchReportWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTableView>

#include <cstdio>

namespace {

BatchReport makeReport(int rows)
{
    BatchReport report;
    report.runFolder = QStringLiteral("/out/run/");
    QRandomGenerator random(7);
    for (int i = 0; i < rows; ++i) {
        FileResult file;
        file.source = QStringLiteral("/photos/set_%1/img_%2.png").arg(i % 37).arg(random.bounded(rows * 4));
        file.bytesBefore = 1000 + random.bounded(5000000);
        file.bytesAfter = file.bytesBefore * random.bounded(10, 100) / 100;
        file.written = file.source + QStringLiteral(".out");
        file.outcome = i % 50 == 0 ? FileResult::Outcome::Failed : FileResult::Outcome::Converted;
        file.fidelity = random.bounded(100.0);
        file.flagged = file.fidelity < 20;
        report.files.append(file);
    }
    return report;
}

template <typename Step>
double timed(Step step)
{
    QElapsedTimer clock;
    clock.start();
    step();
    QCoreApplication::processEvents();
    return clock.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argc > 1 ? atoi(argv[1]) : 10000;
    const BatchReport report = makeReport(rows);

    BatchReportWindow window;
    const double open = timed([&] {
        window.setReport(report);
        window.show();
        window.table()->viewport()->repaint();
    });
    printf("rows: %d\n", rows);
    printf("open report (model, natural-order ranks, first paint): %.1f ms\n", open);

    const struct {
        const char *name;
        int column;
    } columns[] = {{"name (natural order)", BatchReportModel::Name},
                   {"size before", BatchReportModel::Before},
                   {"percent saved", BatchReportModel::Saved},
                   {"outcome", BatchReportModel::Outcome},
                   {"fidelity", BatchReportModel::Fidelity}};
    for (const auto &column : columns) {
        for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            const double ms = timed([&] {
                window.table()->sortByColumn(column.column, order);
                window.table()->viewport()->repaint();
            });
            printf("sort by %-22s %-10s %.1f ms\n", column.name,
                   order == Qt::AscendingOrder ? "ascending" : "descending", ms);
        }
    }
    const double filter = timed([&] {
        window.filter()->setShow(BatchReportFilter::Flagged);
        window.table()->viewport()->repaint();
    });
    printf("filter to flagged rows (%d shown): %.1f ms\n", window.filter()->rowCount(), filter);
    return 0;
}
