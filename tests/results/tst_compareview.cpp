/*
 * Drives the compare widgets and checks what they paint, say and compute. Several tests grab a
 * bare CompareView and compare single pixels at places worked out from the layout, so view size,
 * picture size and probe point belong together. Others go through whole windows: a BatchReport row
 * opens a CompareWindow, whose title or message tells what was loaded. CompareEstimate runs from a
 * path and ConversionOptions, signals finished and then hands over its ComparePair. The pictures
 * are generated here, and those needed as files are saved in temporary folders.
 */
#include "LumoTest.h"

#include "BatchReportWindow.h"
#include "CompareEstimate.h"
#include "ComparePair.h"
#include "CompareView.h"
#include "CompareWindow.h"
#include "ReportFixtures.h"

#include <QLabel>
#include <QTableView>

#include <cmath>

using namespace ReportFixtures;

namespace {

QImage filled(const QSize &size, const QColor &color)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

QString savePng(const QString &path, const QImage &image)
{
    image.save(path, "PNG");
    return path;
}

QImage render(CompareView &view)
{
    // grab() paints the widget even when it is not shown. RGB32 has no alpha, so the pixels read
    // from it are the final opaque colours.
    return view.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestCompareView : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // A transparent picture shows exactly the chosen background behind it.
    void background_data()
    {
        // The enum travels as an int, so the column needs no metatype of its own; the test casts
        // it back.
        QTest::addColumn<int>("background");
        QTest::addColumn<QColor>("atCenter");
        QTest::addColumn<QColor>("oneSquareOver");
        QTest::newRow("black") << int(CompareView::Background::Black) << QColor(Qt::black) << QColor(Qt::black);
        QTest::newRow("white") << int(CompareView::Background::White) << QColor(Qt::white) << QColor(Qt::white);
        QTest::newRow("checkerboard") << int(CompareView::Background::Checkerboard) << QColor(255, 255, 255)
                                      << QColor(204, 204, 204);
    }

    void background()
    {
        QFETCH(int, background);
        QFETCH(QColor, atCenter);
        QFETCH(QColor, oneSquareOver);
        CompareView view;
        view.resize(300, 200);
        view.setImages(filled(QSize(300, 200), Qt::transparent), filled(QSize(300, 200), Qt::transparent));
        view.setBackground(CompareView::Background(background));
        const QImage shown = render(view);
        // Away from the divider (x = 150) and the side names at the top.
        const QPoint probe(60 + 4, 120 + 4);
        QCOMPARE(QColor(shown.pixel(probe)), atCenter);
        // Eight pixels to the right, at (72, 124), the checkerboard must have changed shade, while
        // a plain background must not.
        QCOMPARE(QColor(shown.pixel(probe + QPoint(8, 0))), oneSquareOver);
    }

    // Soft alpha over black shows as a dark shade, over white as a light one.
    void softAlphaFollowsTheBackground()
    {
        CompareView view;
        view.resize(200, 150);
        // The result is a null image, and the probe at x = 40 lies on the source's side of the
        // divider at x = 100.
        view.setImages(filled(QSize(200, 150), QColor(255, 255, 255, 64)), QImage());
        view.setBackground(CompareView::Background::Black);
        // White at alpha 64 over black gives 255 * 64 / 255 = 64. Over white the same pixel stays
        // 255, whatever its alpha.
        QCOMPARE(qRed(render(view).pixel(40, 60)), 64);
        view.setBackground(CompareView::Background::White);
        QCOMPARE(qRed(render(view).pixel(40, 60)), 255);
    }

    // Source on the left of the divider or in the left pane, result on the right.
    void layouts_data()
    {
        QTest::addColumn<int>("layout");
        QTest::newRow("split") << int(CompareView::Layout::Split);
        QTest::newRow("side by side") << int(CompareView::Layout::SideBySide);
    }

    void layouts()
    {
        QFETCH(int, layout);
        CompareView view;
        view.resize(400, 200);
        view.setLayoutMode(CompareView::Layout(layout));
        view.setImages(filled(QSize(100, 100), Qt::red), filled(QSize(100, 100), Qt::blue));
        // At 100 % the pictures are 100 pixels wide on screen, which the probe points below rely
        // on.
        view.zoomTo100();
        const QImage shown = render(view);
        // In the split layout the centred picture covers x 150 to 250 with the divider at 200, so
        // 170 and 230 lie on either side of it. Side by side, the pictures are centred in two
        // panes, and 100 and 300 fall near the middle of each. The row y = 140 is inside the
        // picture (50 to 150) and clear of the names at the top.
        const int left = layout == int(CompareView::Layout::Split) ? 170 : 100;
        const int right = layout == int(CompareView::Layout::Split) ? 230 : 300;
        QCOMPARE(QColor(shown.pixel(left, 140)), QColor(Qt::red));
        QCOMPARE(QColor(shown.pixel(right, 140)), QColor(Qt::blue));
    }

    // Zoomed in, both sides pan together and the pan stops at the picture's edge.
    void zoomAndSharedPan()
    {
        CompareView view;
        view.resize(200, 150);
        view.setLayoutMode(CompareView::Layout::SideBySide);
        QImage source = filled(QSize(1000, 500), Qt::white);
        // One red pixel in the last column shows whether the pan really reaches the edge, and
        // exactly there.
        source.setPixelColor(999, 250, Qt::red);
        view.setImages(source, source);
        QVERIFY(view.isFit());
        // Each pane is 98 pixels wide, as 4 of the 200 go to the gap. Width is the tighter side:
        // 98 / 1000 = 0.098 against 150 / 500 = 0.3.
        QCOMPARE(view.zoom(), 0.098);
        view.zoomTo100();
        // More key presses than needed, so that the pan runs into its limit.
        for (int i = 0; i < 100; ++i)
            QTest::keyClick(&view, Qt::Key_Right);
        // The centre stops half a pane before the edge, at 951, so the pane shows columns 902 to
        // 999.
        QCOMPARE(view.center().x(), 1000 - 98 / 2.0);
        const QImage shown = render(view);
        // Column 999 lands at 999 - 902 = 97 in the left pane. The right pane starts at 102, which
        // puts the same column at 199. Row 250 is at the vertical centre, y = 75.
        QCOMPARE(QColor(shown.pixel(97, 75)), QColor(Qt::red));
        QCOMPARE(QColor(shown.pixel(199, 75)), QColor(Qt::red));
        view.zoomIn();
        QCOMPARE(view.zoom(), 1.5);
        view.zoomToFit();
        // Fitting also drops the pan and centres the picture again.
        QCOMPARE(view.center(), QPointF(500, 250));
    }

    // Rows whose files are missing open a window that says why, never an empty one.
    // The zoom label tells the scale the picture is drawn at, after fit and
    // after every resize of a fitted window.
    void zoomLabelShowsTheRealScale()
    {
        CompareWindow window;
        ComparePair pair;
        pair.source = filled(QSize(2000, 1000), Qt::red);
        pair.result = filled(QSize(2000, 1000), Qt::blue);
        window.showPair(std::move(pair));
        window.resize(900, 650);
        window.show();
        // The view gets its real width from the window's layout, so nothing is measured before the
        // window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Finds the zoom label by its " %" ending and returns the number before it. Without such a
        // label it gives -1, which no real scale equals.
        auto shownPercent = [&window] {
            for (QLabel *label : window.findChildren<QLabel *>())
                if (label->text().endsWith(QStringLiteral(" %")))
                    return label->text().chopped(2).toInt();
            return -1;
        };
        const CompareView *view = window.view();
        QVERIFY(view->isFit());
        // The picture is twice as wide as high, and in this window the width is what limits the
        // scale. A view 600 pixels wide would give 0.3, shown as 30.
        QCOMPARE(view->zoom(), double(view->width()) / 2000);
        QCOMPARE(shownPercent(), int(std::lround(view->zoom() * 100)));
        window.resize(600, 650);
        // The new size may reach the view and the label through later events, so the comparison is
        // retried.
        QTRY_COMPARE(shownPercent(), int(std::lround(double(view->width()) / 2000 * 100)));
    }

    void brokenRows_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("message");
        QTest::newRow("failed") << "failed" << "No result: the file failed (not a readable PNG image).";
        QTest::newRow("not done") << "notdone" << "No result: the batch stopped before this file.";
        QTest::newRow("source deleted") << "deleted" << "The source was deleted after the batch.";
        QTest::newRow("source changed") << "changed" << "The source changed after the batch";
        QTest::newRow("result deleted") << "resultgone" << "The result was deleted after the batch.";
    }

    void brokenRows()
    {
        QFETCH(QString, what);
        QFETCH(QString, message);
        const QString source = savePng(m_dir.filePath(what + ".png"), filled(QSize(40, 30), Qt::green));
        const QString written = savePng(m_dir.filePath(what + "-out.png"), filled(QSize(40, 30), Qt::darkGreen));
        const qint64 size = QFileInfo(source).size();
        // Starts from a sound converted row with both files on disk; the branches below then spoil
        // one thing. The sizes are read before that, while the files still exist.
        FileResult file = converted(source, size, QFileInfo(written).size(), 99);
        file.written = written;
        // The failed and not-done rows replace the whole result, so they carry no written path.
        // The error given here has to come back inside the message.
        if (what == "failed")
            file = failed(source, size, "not a readable PNG image");
        else if (what == "notdone")
            file = notDone(source);
        else if (what == "deleted")
            QFile::remove(source);
        else if (what == "resultgone")
            QFile::remove(written);

        BatchReport report;
        report.files = {file};
        // The source was saved just now. A finish time 60 seconds ago makes it newer than the
        // batch, hence changed; a finish time 60 seconds ahead keeps the other rows from being
        // taken for changed.
        report.finishedAt = QDateTime::currentDateTime().addSecs(what == "changed" ? -60 : 60);
        BatchReportWindow window;
        window.setReport(report);
        window.show();
        window.table()->setFocus();
        window.table()->setCurrentIndex(window.table()->model()->index(0, 0));
        // Return on the current row is the way a user opens the comparison, so the key handling is
        // tested along with the messages.
        QTest::keyClick(window.table(), Qt::Key_Return);
        CompareWindow *compare = window.compareWindow();
        QVERIFY(compare && compare->isVisible());
        QVERIFY2(compare->view()->message().contains(message), qPrintable(compare->view()->message()));
        // Painting has to work with a message in place of the pictures.
        const QImage shown = render(*compare->view());
        QVERIFY(!shown.isNull());
        QTest::keyClick(compare->view(), Qt::Key_Escape);
        QVERIFY(!compare->isVisible());
    }

    // The current settings are tried in memory: a picture, its size and fidelity, no file.
    void estimateWritesNothing()
    {
        QTemporaryDir folder;
        QImage noisy(120, 80, QImage::Format_ARGB32);
        for (int y = 0; y < noisy.height(); ++y)
            for (int x = 0; x < noisy.width(); ++x)
                noisy.setPixel(x, y, qRgba(x * 2, y * 3, (x * y) % 256, 255));
        const QString path = savePng(folder.filePath("try.png"), noisy);
        // Taken after the source is saved, so the list already holds try.png and any further entry
        // would be the estimate's.
        const QStringList before = QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        ConversionOptions options;
        options.colors = 16;
        CompareEstimate estimate(path, options);
        // The spy is attached before start(), so that the signal cannot be missed.
        QSignalSpy finished(&estimate, &CompareEstimate::finished);
        estimate.start();
        QVERIFY(finished.wait(20000));
        // The pair is fetched once finished has been signalled.
        ComparePair pair = estimate.takePair();
        QCOMPARE(pair.source.size(), QSize(120, 80));
        QCOMPARE(pair.result.size(), QSize(120, 80));
        QSet<QRgb> colours;
        for (int y = 0; y < pair.result.height(); ++y)
            for (int x = 0; x < pair.result.width(); ++x)
                colours.insert(pair.result.pixel(x, y));
        QVERIFY(colours.size() <= 16);
        QVERIFY2(pair.info.startsWith("Before: ") && pair.info.contains("After: "), qPrintable(pair.info));
        QVERIFY(pair.message.isEmpty());
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    }

    // A classic result that looks different is estimated the way the batch treats it.
    void estimateOfAResultThatLooksDifferent_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<bool>("softAlpha");
        QTest::newRow("rescued") << int(ConversionOptions::IfDifferent::HighFidelity)
                                 << "estimate on the high-fidelity road, the classic result looked different" << true;
        QTest::newRow("source kept") << int(ConversionOptions::IfDifferent::Source)
                                     << "estimate: the batch would keep the source (fidelity too low)" << false;
        QTest::newRow("written") << int(ConversionOptions::IfDifferent::Write)
                                 << "estimate with the current settings; nothing written" << false;
    }

    void estimateOfAResultThatLooksDifferent()
    {
        QFETCH(int, mode);
        QFETCH(QString, outcome);
        QFETCH(bool, softAlpha);
        // A glow never more than half opaque: the classic road leaves nothing of it.
        QImage glow(160, 160, QImage::Format_ARGB32);
        for (int y = 0; y < glow.height(); ++y)
            for (int x = 0; x < glow.width(); ++x) {
                const double d = std::hypot(x - 80.0, y - 80.0) / 80.0;
                // Alpha is 120 in the centre, 60 at 40 pixels from it and 0 from 80 pixels on. In
                // the corners d is about 1.41 and the product negative, which qBound lifts to 0.
                glow.setPixel(x, y, qRgba(255, 200, 80 + x / 4, qBound(0, int(120 * (1 - d)), 255)));
            }
        // The mode is part of the name, so the rows do not share a file.
        const QString path = savePng(m_dir.filePath(QStringLiteral("glow-%1.png").arg(mode)), glow);
        ConversionOptions options;
        options.ifDifferent = ConversionOptions::IfDifferent(mode);
        CompareEstimate estimate(path, options);
        QSignalSpy finished(&estimate, &CompareEstimate::finished);
        estimate.start();
        QVERIFY(finished.wait(20000));
        const ComparePair pair = estimate.takePair();
        QVERIFY2(pair.info.contains(outcome), qPrintable(pair.info));
        // The source has alpha 120 at this point. Something is left of it just in the rescued row;
        // where the batch would keep the source, the pair still holds the classic result, with
        // alpha 0 here.
        QCOMPARE(qAlpha(pair.result.pixel(80, 80)) > 0, softAlpha);
    }

    // Page Down and Page Up walk the table's rows in their shown order.
    void pagingWalksTheRows()
    {
        // Deliberately not in name order, to tell the table's order from the report's.
        QStringList names = {"b.png", "a.png", "c.png"};
        BatchReport report;
        for (const QString &name : names) {
            const QString path = savePng(m_dir.filePath(name), filled(QSize(10, 10), Qt::yellow));
            FileResult file = kept(path, QFileInfo(path).size(), "larger");
            // The source doubles as the written file, since the path made up by kept() does not
            // exist and would bring up a message.
            file.written = path;
            report.files << file;
        }
        BatchReportWindow window;
        window.setReport(report);
        window.show();
        // Index (0, 0) is the first row as shown: a.png, though b.png comes first in the report.
        window.openCompare(window.table()->model()->index(0, 0));
        CompareWindow *compare = window.compareWindow();
        QCOMPARE(compare->windowTitle(), QString("Compare: a.png"));
        QVERIFY(compare->view()->message().isEmpty());
        QTest::keyClick(compare->view(), Qt::Key_PageDown);
        QCOMPARE(compare->windowTitle(), QString("Compare: b.png"));
        QTest::keyClick(compare->view(), Qt::Key_PageDown);
        // The second press comes on the last row and must stay there. The Page Up that follows
        // lands on b.png, which shows that the position was not counted past the end.
        QTest::keyClick(compare->view(), Qt::Key_PageDown);
        QCOMPARE(compare->windowTitle(), QString("Compare: c.png"));
        QTest::keyClick(compare->view(), Qt::Key_PageUp);
        QCOMPARE(compare->windowTitle(), QString("Compare: b.png"));
    }
};

LUMO_TEST_MAIN(TestCompareView)
#include "tst_compareview.moc"
