/*
 * Checks the two progress widgets by painting them into an image and reading single pixels, mostly
 * without showing a window. paintedPixels() leaves whatever the widget does not draw transparent,
 * and the colour helpers then tell bar green, opaque gray and untouched pixels apart. Animation is
 * driven by timer events sent by hand, so those tests do not depend on real time. The size and
 * percentage texts are checked directly through CompressProgress's static functions.
 */
#include "LumoTest.h"

#include "CompressProgress.h"
#include "SimpleProgress.h"

#include <QtMath>

using QMWidgets::SimpleProgress;

namespace {

// Renders only what the widget paints itself, on a transparent canvas.
QImage paintedPixels(QWidget &widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32);
    // The fill gives pixels the widget does not paint an alpha of 0, which the corner and side
    // checks rely on.
    image.fill(Qt::transparent);
    // Passing DrawChildren alone leaves out DrawWindowBackground, so the palette's background does
    // not cover the transparent canvas.
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

bool isBarGreen(QRgb pixel)
{
    return qGreen(pixel) > 120 && qRed(pixel) < 40 && qBlue(pixel) < 40;
}

bool isGray(QRgb pixel)
{
    // The alpha test matters: a transparent pixel also has three equal channels and would
    // otherwise pass as gray.
    return qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel) && qAlpha(pixel) == 255;
}

// The pixel at radius r from the centre, at an angle measured clockwise from 12 o'clock.
QRgb pixelAt(const QImage &image, const QPoint &centre, double r, double degrees)
{
    const double a = qDegreesToRadians(degrees);
    // Sine gives x and cosine gives y because the angle starts at 12 o'clock; y is subtracted
    // since image rows count downwards. From centre (99, 99) with r = 96 at 45 degrees, both
    // offsets round to 68, giving pixel (167, 31).
    return image.pixel(centre.x() + qRound(r * qSin(a)), centre.y() - qRound(r * qCos(a)));
}

class PaintCounter : public QObject
{
public:
    explicit PaintCounter(int *paints)
        : m_paints(paints)
    {
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++*m_paints;
        // Returning false lets the event go on to the widget, so counting does not suppress the
        // painting.
        return false;
    }

private:
    // Not owned. The integer has to outlive the counter, so the test declares it first.
    int *m_paints;
};

} // namespace

class TestProgressDisplays : public QObject
{
    Q_OBJECT

private slots:
    void barFillsFromTheLeft_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("lastGreen"); // -1: nothing filled

        // The filled width is width * value / 100 without the fraction. Here that is 100 pixels,
        // columns 0 to 99; 50 px at 1 gives 0.5 and so nothing, and 50 px at 3 gives 1.5 and so
        // column 0 alone.
        QTest::newRow("200 px at 50") << 200 << 50 << 99;
        QTest::newRow("200 px at 100") << 200 << 100 << 199;
        QTest::newRow("50 px at 1") << 50 << 1 << -1;
        QTest::newRow("50 px at 3") << 50 << 3 << 0;
    }

    void barFillsFromTheLeft()
    {
        QFETCH(int, width);
        QFETCH(int, value);
        QFETCH(int, lastGreen);

        SimpleProgress bar;
        bar.resize(width, 20);
        bar.setValue(value);
        QCOMPARE(bar.value(), value);
        const QImage image = paintedPixels(bar);
        const int y = 10;
        for (int x = 0; x <= lastGreen; ++x)
            QVERIFY2(isBarGreen(image.pixel(x, y)), qPrintable(QString("x = %1").arg(x)));
        // The pixel right after the fill must be gray, which pins the edge to one exact column. A
        // full bar has no such pixel.
        if (lastGreen + 1 < width)
            QVERIFY(isGray(image.pixel(lastGreen + 1, y)));
        QVERIFY(isGray(image.pixel(width - 1, y)) || lastGreen == width - 1);
    }

    void busyStripesCycleWithTheWidth()
    {
        // No value is set, which leaves the bar in its busy state with moving stripes.
        SimpleProgress bar;
        bar.resize(200, 20);
        const QImage start = paintedPixels(bar);
        QVERIFY(isBarGreen(start.pixel(15, 0)) || isBarGreen(start.pixel(35, 0)));

        // A 200-pixel bar runs the phase 0, 1, ..., 10 and back to 0.
        QImage previous = start;
        for (int tick = 1; tick <= 11; ++tick) {
            // sendEvent() delivers the event before it returns, so one call is one animation step
            // whatever the clock says.
            QTimerEvent event(0);
            QCoreApplication::sendEvent(&bar, &event);
            const QImage now = paintedPixels(bar);
            QVERIFY2(now != previous, qPrintable(QString("tick %1").arg(tick)));
            // Equality is demanded at tick 11 and ruled out at ticks 1 to 10, so both a shorter
            // and a longer cycle fail.
            QCOMPARE(now == start, tick == 11);
            previous = now;
        }
    }

    void stripesMoveRightOnePixelPerTick()
    {
        SimpleProgress bar;
        bar.resize(200, 20);
        const QImage before = paintedPixels(bar);
        QTimerEvent event(0);
        QCoreApplication::sendEvent(&bar, &event);
        const QImage after = paintedPixels(bar);
        // Away from the first stripe's entry, every column is the one to its left before.
        for (int x = 40; x < 180; ++x)
            QCOMPARE(after.pixel(x, 3), before.pixel(x - 1, 3));
    }

    void determinateBarDoesNotMove()
    {
        SimpleProgress bar;
        bar.resize(200, 20);
        // Setting a value ends the busy state, so the tick sent below must leave the picture as it
        // was.
        bar.setValue(40);
        const QImage before = paintedPixels(bar);
        QTimerEvent event(0);
        QCoreApplication::sendEvent(&bar, &event);
        QCOMPARE(paintedPixels(bar), before);
    }

    void newTextIsPaintedWithoutFurtherProgress()
    {
        SimpleProgress bar;
        bar.resize(200, 20);
        bar.setValue(60);
        bar.show();
        // This test needs a real window, because it counts the paint events the widget receives by
        // itself.
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        int paints = 0;
        PaintCounter counter(&paints);
        bar.installEventFilter(&counter);
        // Past the first tick, which stops the animation timers.
        QTest::qWait(250);
        // Paints up to here come from showing and settling. Anything above this number has to be
        // caused by setText().
        const int settled = paints;
        bar.setText("NOT ENOUGH FREE SPACE");
        QTRY_VERIFY(paints > settled);
        QCOMPARE(bar.text(), QString("NOT ENOUGH FREE SPACE"));
    }

    void formatSize_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("unit");

        QTest::newRow("nothing") << qint64(0) << "0.00" << "B";
        // The unit changes at 1024, not at 1000, so values from 1000 to 1023 are shown with four
        // digits. Smaller ones have three digits in total: 1.00, 15.0, 512.
        QTest::newRow("1023") << qint64(1023) << "1023" << "B";
        QTest::newRow("1024") << qint64(1024) << "1.00" << "KB";
        QTest::newRow("512 KiB") << qint64(512 * 1024) << "512" << "KB";
        QTest::newRow("1023 KiB stays in KB") << qint64(1023 * 1024) << "1023" << "KB";
        QTest::newRow("15 MiB") << qint64(15 * 1024 * 1024) << "15.0" << "MB";
        QTest::newRow("100.5 KiB rounds half away from zero") << qint64(100.5 * 1024) << "101" << "KB";
        // Starting with a qint64 makes the whole product 64 bits wide; in int it would overflow.
        QTest::newRow("terabytes are the largest unit") << qint64(5000) * 1024 * 1024 * 1024 * 1024 << "5000" << "TB";
    }

    void formatSize()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, number);
        QFETCH(QString, unit);

        const QPair<QString, QString> text = CompressProgress::formatSize(bytes);
        QCOMPARE(text.first, number);
        QCOMPARE(text.second, unit);
    }

    void reductionText_data()
    {
        QTest::addColumn<qint64>("before");
        QTest::addColumn<qint64>("after");
        QTest::addColumn<QString>("text");

        QTest::newRow("a quarter kept") << qint64(1000) << qint64(250) << "REDUCED: 75%";
        // (8 - 5) / 8 is 37.5 percent, which becomes 38.
        QTest::newRow("half rounds away from zero") << qint64(8) << qint64(5) << "REDUCED: 38%";
        QTest::newRow("nothing saved") << qint64(700) << qint64(700) << "REDUCED: 0%";
        QTest::newRow("nothing processed") << qint64(0) << qint64(0) << "";
        // An output of zero bytes means there is nothing to compare yet, so the text is empty and
        // not a reduction of 100%. Zero input is empty too, as it has no percentage.
        QTest::newRow("no output yet") << qint64(1000) << qint64(0) << "";
    }

    void reductionText()
    {
        QFETCH(qint64, before);
        QFETCH(qint64, after);
        QFETCH(QString, text);

        QCOMPARE(CompressProgress::reductionText(before, after), text);
    }

    void piesShowProgressAndOutputShare()
    {
        CompressProgress display;
        display.resize(200, 200);
        display.setProgress(100);
        // 250 of 1000 is a quarter, so at full progress the output pie covers 90 of 360 degrees.
        display.setSizes(1000, 250);
        const QImage image = paintedPixels(display);
        const QPoint centre(99, 99);

        // The magenta pie covers the first quarter clockwise, green the rest of the ring.
        const QRgb magenta = pixelAt(image, centre, 96, 45);
        QVERIFY(qRed(magenta) > 100 && qBlue(magenta) > 100 && qGreen(magenta) < 20);
        // These are the middles of the other three quarters, far from the edges where colours
        // blend.
        for (double degrees : {135.0, 225.0, 315.0})
            QVERIFY(isBarGreen(pixelAt(image, centre, 96, degrees)));
        // The inner disc is dark, the corners are left untouched.
        QCOMPARE(pixelAt(image, centre, 80, 200), qRgb(45, 45, 45));
        // (2, 2) lies about 137 pixels from the centre, outside the circle of radius 100.
        QCOMPARE(qAlpha(image.pixel(2, 2)), 0);
    }

    void percentageOnlyOnceSizesAreKnown_data()
    {
        QTest::addColumn<qint64>("before");
        QTest::addColumn<qint64>("after");
        QTest::addColumn<bool>("textInUpperHalf");

        QTest::newRow("sizes known") << qint64(1000) << qint64(250) << true;
        QTest::newRow("nothing processed yet") << qint64(0) << qint64(0) << false;
    }

    void percentageOnlyOnceSizesAreKnown()
    {
        QFETCH(qint64, before);
        QFETCH(qint64, after);
        QFETCH(bool, textInUpperHalf);

        CompressProgress display;
        display.resize(260, 260);
        display.setProgress(30);
        display.setSizes(before, after);
        const QImage image = paintedPixels(display);
        const QPoint centre(129, 129);
        auto textPixels = [&](int fromY, int toY) {
            int count = 0;
            for (int y = fromY; y < toY; ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QPoint d = QPoint(x, y) - centre;
                    const QRgb p = image.pixel(x, y);
                    // The radius limit of 100 keeps the outer ring out of the count, since its
                    // green would pass the same colour test as the text.
                    if (d.x() * d.x() + d.y() * d.y() < 100 * 100 && qGreen(p) > 100 && qRed(p) < 30)
                        ++count;
                }
            }
            return count;
        };
        // The number crosses the middle; the percentage sits well above it.
        QVERIFY(textPixels(110, 150) > 0);
        // Rows 40 to 94 lie above the big number, so green found there belongs to the percentage.
        QCOMPARE(textPixels(40, 95) > 0, textInUpperHalf);
        // The magenta pie (progress 30 x 250 / 1000 = 7) appears only with sizes.
        const QRgb ring = pixelAt(image, centre, 125, 10);
        // 7 percent is about 25 degrees, so the sample at 10 degrees falls inside the magenta pie.
        // Without sizes the same spot shows the progress pie, whose blue is low.
        QCOMPARE(qBlue(ring) > 100, textInUpperHalf);
    }

    void wideWidgetCentresTheSquare()
    {
        CompressProgress display;
        display.resize(300, 100);
        const QImage image = paintedPixels(display);
        // In a 300 x 100 widget the square takes columns 100 to 199. Columns 102 and 197 lie just
        // inside the circle, while 90 and 210 lie outside the square and stay transparent.
        QVERIFY(isGray(image.pixel(150, 2)));
        QCOMPARE(qAlpha(image.pixel(90, 50)), 0);
        QCOMPARE(qAlpha(image.pixel(210, 50)), 0);
        QVERIFY(isGray(image.pixel(102, 50)));
        QVERIFY(isGray(image.pixel(197, 50)));
    }
};

LUMO_TEST_MAIN(TestProgressDisplays)
#include "tst_progressdisplays.moc"
