// Batch report benchmark: opens a report of many files and sorts it by each
// kind of column, then a 20-megapixel pair in the compare view, printing the
// milliseconds each step keeps the window busy and the memory it holds.
// usage: lumo-report-bench [ROWS]   (default 10000; needs no display)
#include "BatchReport.h"
#include "BatchReportFilter.h"
#include "BatchReportModel.h"
#include "BatchReportWindow.h"
#include "CompareView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QRandomGenerator>
#include <QTableView>

#include <cstdio>
#include <fstream>
#include <string>
#include <utility>

namespace {

// The fixed seed gives the same rows on each run with the same count, so timings can be compared.
BatchReport makeReport(int rows)
{
    BatchReport report;
    report.runFolder = QStringLiteral("/out/run/");
    QRandomGenerator random(7);
    for (int i = 0; i < rows; ++i) {
        FileResult file;
        // Numbers are drawn from four times as many values as there are rows, so the names arrive
        // unsorted and may repeat.
        file.source = QStringLiteral("/photos/set_%1/img_%2.png").arg(i % 37).arg(random.bounded(rows * 4));
        file.bytesBefore = 1000 + random.bounded(5000000);
        // The factor runs from 10 to 99, so no result is larger than its source: 2,000,000 bytes
        // at 25 become 500,000. bytesBefore must be set first.
        file.bytesAfter = file.bytesBefore * random.bounded(10, 100) / 100;
        file.written = file.source + QStringLiteral(".out");
        // Row 0 and each fiftieth after it fail, 200 of 10,000.
        file.outcome = i % 50 == 0 ? FileResult::Outcome::Failed : FileResult::Outcome::Converted;
        file.fidelity = random.bounded(100.0);
        // Fidelity is spread evenly from 0 to 100, so about a fifth of the rows are flagged and
        // pass the filter timed later.
        file.flagged = file.fidelity < 20;
        report.files.append(file);
    }
    return report;
}

// Resident memory of this process in MB (Linux).
double residentMegabytes()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    // Reads word by word until the key turns up; the next word is its value in kB, so 204800 gives
    // 200 MB.
    while (status >> key) {
        if (key == "VmRSS:") {
            double kb = 0;
            status >> kb;
            return kb / 1024;
        }
    }
    // Reached when the file cannot be opened or holds no such key.
    return -1;
}

// The shift moves the red channel only, wrapping at 256: x = 250 with shift 7 gives 1. Two shifts
// make a pair that differs across the picture, and the varying alpha gives premultiplying real
// work.
QImage softPicture(int width, int height, int shift)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgba((x + shift) & 255, y & 255, (x ^ y) & 255, (x + y) & 255);
    }
    return image;
}

// Runs the step and then the events it left queued, so work the step put off is part of its time.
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
    // Has to come before QApplication, which loads the platform plugin. A platform set by the
    // caller is left alone.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argc > 1 ? atoi(argv[1]) : 10000;
    const BatchReport report = makeReport(rows);

    BatchReportWindow window;
    const double open = timed([&] {
        window.setReport(report);
        window.show();
        // Forces the first paint inside the timed step.
        window.table()->viewport()->repaint();
    });
    printf("rows: %d\n", rows);
    printf("open report (model, natural-order ranks, first paint): %.1f ms\n", open);

    // Pairs the printed label with the model column to sort by.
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
    // Closed so that its painting does not mix with the compare view's times.
    window.close();

    // One 32-bit copy of a 20-megapixel picture is 80 MB; the view may hold
    // the two pictures plus copies no larger than the screen.
    const double base = residentMegabytes();
    CompareView view;
    view.resize(1200, 800);
    view.show();
    // Made after base was read, so the growth printed below includes them: 5472 x 3648 x 4 bytes
    // is about 76 MB each, 152 MB for the pair.
    QImage source = softPicture(5472, 3648, 0);
    QImage result = softPicture(5472, 3648, 7);
    // Moved, not copied: a handle kept here would share the pixels and could hold them in memory
    // beside the view's own copies.
    const double load = timed([&] { view.setImages(std::move(source), std::move(result)); });
    printf("compare view, 20 MP pair: taking them (premultiplied, screen copies) %.1f ms, holds %.0f MB (two pictures: %.0f MB)\n", load,
           residentMegabytes() - base, 2 * 5472.0 * 3648 * 4 / 1048576);
    const double fit = timed([&] { view.repaint(); });
    printf("compare view, paint at fit: %.1f ms\n", fit);
    // Each step zooms on from the one before, and the last zoom is the one the pans run at.
    for (int step = 0; step < 6; ++step) {
        const double ms = timed([&] {
            view.zoomIn();
            view.repaint();
        });
        printf("compare view, zoom in to %.0f %%: %.1f ms\n", view.zoom() * 100, ms);
    }
    const double pan = timed([&] {
        for (int i = 0; i < 10; ++i) {
            QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
            // sendEvent delivers the key before it returns, so the repaint that follows shows the
            // new position.
            QCoreApplication::sendEvent(&view, &right);
            view.repaint();
        }
    });
    // The span covers ten pans, hence the division.
    printf("compare view, 10 pans at %.0f %%: %.1f ms each\n", view.zoom() * 100, pan / 10);
    view.setLayoutMode(CompareView::Layout::SideBySide);
    const double side = timed([&] { view.repaint(); });
    printf("compare view, side by side: %.1f ms; memory now %.0f MB over the start\n", side,
           residentMegabytes() - base);
    return 0;
}
