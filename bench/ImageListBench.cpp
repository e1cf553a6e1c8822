// Image list benchmark: scrolling a list of 2,000 photos, and dropping a
// folder of 10,000 files on the main window. Prints the figures.
//
//   lumo-imagelist-bench [WORK_FOLDER]
//
// The pictures are drawn into WORK_FOLDER (a temporary folder by default).
// The run uses its own temporary home, so no real settings are touched.

#include "App.h"
#include "ImagesListModel.h"
#include "ListView.h"
#include "MainPage.h"
#include "MediaSearch.h"
#include "ThumbnailCache.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>

namespace {

// Shared by both benchmarks. The stream buffers its text, so each progress line ends in Qt::endl
// to show up before the long step behind it.
QTextStream out(stdout);

// The number n alone decides the picture, so a photo drawn again comes out the same.
void writePhoto(const QString &path, int n)
{
    QImage photo(1024, 768, QImage::Format_RGB32);
    QPainter painter(&photo);
    QLinearGradient gradient(0, 0, 1024, 768);
    // Hues wrap at 360 degrees: n = 10 gives 370 % 360 = 10 here and 910 % 360 = 190 below.
    gradient.setColorAt(0, QColor::fromHsv(n * 37 % 360, 200, 220));
    gradient.setColorAt(1, QColor::fromHsv(n * 91 % 360, 160, 90));
    painter.fillRect(photo.rect(), gradient);
    painter.setBrush(Qt::white);
    // The centre stays between x = 200 and 799 and the radius is 120, so the ellipse never leaves
    // the 1024-pixel width.
    painter.drawEllipse(QPoint(200 + n % 600, 300), 120, 80);
    painter.end();
    photo.save(path, "PNG");
}

// Returns the paths in number order. A file that already exists is taken as it is, so a second run
// on the same work folder skips the drawing.
QStringList makePhotos(const QString &folder, int count)
{
    QDir().mkpath(folder);
    QStringList paths;
    for (int n = 0; n < count; ++n) {
        const QString path = QStringLiteral("%1/photo%2.png").arg(folder).arg(n, 4, 10, QLatin1Char('0'));
        if (!QFileInfo::exists(path))
            writePhoto(path, n);
        paths << path;
    }
    return paths;
}

// Renders the view's current page the way the window system would ask for it.
double paintPageMs(ListView &view)
{
    QElapsedTimer timer;
    timer.start();
    // repaint() paints before it returns, where update() would only queue the work and leave it
    // out of the time.
    view.viewport()->repaint();
    return timer.nsecsElapsed() / 1e6;
}

// One pass from the top of the list to its end. pages is at least 1 after scrollThrough, which the
// printed means divide by.
struct PassFigures
{
    double totalMs = 0;
    double worstPageMs = 0;
    int pages = 0;
};

// Moves down one viewport height at a time. With a height of 400 and a maximum of 1000 it stops at
// 0, 400, 800 and 1000, so four pages are painted. A list that fits the viewport has a maximum of
// 0 and gives one page.
PassFigures scrollThrough(ListView &view)
{
    PassFigures figures;
    QScrollBar *bar = view.verticalScrollBar();
    for (int y = 0;; y += view.viewport()->height()) {
        bar->setValue(std::min(y, bar->maximum()));
        const double ms = paintPageMs(view);
        figures.totalMs += ms;
        figures.worstPageMs = std::max(figures.worstPageMs, ms);
        ++figures.pages;
        // Tested after the paint, so the last, clamped position is counted too.
        if (bar->value() == bar->maximum())
            break;
    }
    return figures;
}

void benchScrolling(const QString &work)
{
    const int rows = 2000;
    out << "Drawing " << rows << " photos of 1024 x 768 ..." << Qt::endl;
    const QStringList photos = makePhotos(work + QStringLiteral("/photos"), rows);

    MainPage page;
    page.show();
    // The page hands out neither object, so both are looked up by type among its children. They
    // must exist there, as they are used directly.
    auto *model = page.findChild<ImagesListModel *>();
    auto *view = page.findChild<ListView *>();
    QElapsedTimer timer;
    timer.start();
    model->setFileList(photos);
    // Lets layout and paint work queued by the model change run inside the timed span.
    QCoreApplication::processEvents();
    const double fillMs = timer.nsecsElapsed() / 1e6;
    // Takes a row as 55 pixels high and adds one for the row cut off at the edge: 400 / 55 + 1 =
    // 8. Only the printed figures use it, not the scrolling.
    const int visibleRows = view->viewport()->height() / 55 + 1;

    // The order matters: the first pass has to meet the thumbnails before anything else has asked
    // for them, and the second repeats the same positions.
    const PassFigures first = scrollThrough(*view);
    const PassFigures second = scrollThrough(*view);

    timer.restart();
    const int probe = 50;
    for (int i = 0; i < probe; ++i)
        ThumbnailCache::makeThumbnail(photos.at(i));
    // Mean over the 50 probed photos. They are decoded after both passes, so reading them cannot
    // ease the first one.
    const double decodeMs = timer.nsecsElapsed() / 1e6 / probe;

    out << "Image list, " << rows << " rows, viewport " << view->viewport()->width() << " x "
        << view->viewport()->height() << " (" << visibleRows << " rows per page)\n";
    out << QStringLiteral("  fill the list and lay it out:        %1 ms\n").arg(fillMs, 0, 'f', 1);
    out << QStringLiteral("  one thumbnail decoded (no cache):    %1 ms\n").arg(decodeMs, 0, 'f', 2);
    out << QStringLiteral("  first scroll through, %1 pages:     %2 ms total, %3 ms per page, worst %4 ms\n")
               .arg(first.pages)
               .arg(first.totalMs, 0, 'f', 0)
               .arg(first.totalMs / first.pages, 0, 'f', 1)
               .arg(first.worstPageMs, 0, 'f', 1);
    out << QStringLiteral("  second scroll through (cached):      %1 ms total, %2 ms per page, worst %3 ms\n")
               .arg(second.totalMs, 0, 'f', 0)
               .arg(second.totalMs / second.pages, 0, 'f', 2)
               .arg(second.worstPageMs, 0, 'f', 2);
    // An estimate, not a measurement: at 2 ms per thumbnail and 8 rows it prints 16 ms.
    out << QStringLiteral("  a page without cache would decode:   %1 ms\n").arg(decodeMs * visibleRows, 0, 'f', 1)
        << Qt::endl;
}

// Times the folder search by itself, then the whole drop on a shown page, so the search's share of
// the drop can be judged.
void benchBigFolder(const QString &work)
{
    const int files = 10000;
    const QString folder = work + QStringLiteral("/big");
    QDir().mkpath(folder);
    // Encoded once in memory; the same bytes then go into each file, so creating them stays cheap.
    QImage tiny(8, 8, QImage::Format_RGB32);
    tiny.fill(Qt::darkCyan);
    QByteArray png;
    {
        // The inner scope closes the buffer before png is read.
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        tiny.save(&buffer, "PNG");
    }
    out << "Writing a folder of " << files << " files ..." << Qt::endl;
    for (int n = 0; n < files; ++n) {
        // Nine PNG files in ten, the rest text and other content.
        const QString suffix = n % 10 == 7 ? QStringLiteral(".txt") : n % 10 == 8 ? QStringLiteral(".dat")
                                                                                  : QStringLiteral(".png");
        // Last digits 7 and 8 become .txt and .dat, which leaves 8,000 of the 10,000 files named
        // .png, such as f00010.png. All get the same bytes, so only the suffix tells them apart.
        QFile file(QStringLiteral("%1/f%2%3").arg(folder).arg(n, 5, 10, QLatin1Char('0')).arg(suffix));
        if (!file.exists() && file.open(QIODevice::WriteOnly))
            file.write(png);
    }

    RAVedavUvudo::MediaSearch search;
    QElapsedTimer searchTimer;
    searchTimer.start();
    search.search({QUrl::fromLocalFile(folder)});
    const double searchMs = searchTimer.nsecsElapsed() / 1e6;

    MainPage page;
    page.show();
    // Gets the first paint of the empty page out of the way, so that it does not count towards the
    // drop.
    QCoreApplication::processEvents();
    auto *model = page.findChild<ImagesListModel *>();

    // The longest time the event loop went without turning during the drop.
    QElapsedTimer sinceTick;
    double longestStallMs = 0;
    QTimer ticker;
    ticker.setInterval(5);
    // The slot is called directly below, so a tick can arrive only when the drop handling turns
    // the event loop itself. A freely turning loop gives gaps near the 5 ms interval.
    QObject::connect(&ticker, &QTimer::timeout, [&]() {
        longestStallMs = std::max(longestStallMs, sinceTick.nsecsElapsed() / 1e6);
        sinceTick.restart();
    });
    // Started before the ticker, because the first tick already reads it.
    sinceTick.start();
    ticker.start();

    QElapsedTimer timer;
    timer.start();
    page.slotFilesDropped({QUrl::fromLocalFile(folder)});
    const double dropMs = timer.nsecsElapsed() / 1e6;
    ticker.stop();
    timer.restart();
    // The filled list is painted here, apart from the drop time.
    QCoreApplication::processEvents();
    const double paintMs = timer.nsecsElapsed() / 1e6;

    out << "Drop of a folder of " << files << " files (" << model->rowCount() << " PNG rows)\n";
    out << QStringLiteral("  search of the folder alone:                  %1 ms\n").arg(searchMs, 0, 'f', 1);
    out << QStringLiteral("  drop handled (300 ms dialog delay included): %1 ms\n").arg(dropMs, 0, 'f', 0);
    out << QStringLiteral("  longest time without event processing:      %1 ms\n").arg(longestStallMs, 0, 'f', 1);
    out << QStringLiteral("  first paint of the filled list:             %1 ms\n").arg(paintMs, 0, 'f', 1) << Qt::endl;
}

} // namespace

int main(int argc, char *argv[])
{
    // Declared before the application, so it is destroyed after it and the folder outlives
    // whatever the application writes on closing.
    QTemporaryDir home;
    // These variables must be set before the application object exists, since paths and the
    // platform plugin are chosen from them.
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (home.path() + "/.cache").toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QMWidgets::App app(argc, argv, QStringLiteral("Tarvell"), QStringLiteral("lumo PNG"));

    // Without an argument the pictures vanish with the temporary home; a named folder keeps them
    // for the next run.
    const QString work = argc > 1 ? QString::fromLocal8Bit(argv[1]) : home.path();
    benchScrolling(work);
    benchBigFolder(work);
    return 0;
}
