#include "Fidelity.h"
#include "HighFidelityReducer.h"
#include "LumoTest.h"
#include "PerceptualSearch.h"

#include <QRandomGenerator>
#include <QSet>

#include <cmath>

using MGraphX::HighFidelityReducer;

Q_DECLARE_METATYPE(MGraphX::Fidelity::Parts)

class TestHighFidelity : public QObject
{
    Q_OBJECT
private slots:
    void alphaGradientKeepsItsLevels();
    void hiddenColoursTakeNoEntry();
    void opaqueAndTransparentStayExact_data();
    void opaqueAndTransparentStayExact();
    void gradientLosesItsBandsFlatStaysClean();
    void gradientTilesKeepTheirMeanColour_data();
    void gradientTilesKeepTheirMeanColour();
    void ditherNeverMakesAResultLookDifferent_data();
    void ditherNeverMakesAResultLookDifferent();
    void orderedMapHidesStepsWithoutDiffusion_data();
    void orderedMapHidesStepsWithoutDiffusion();
    void targetIsMonotone();
    void cancelAbandonsTheImage();
    void awkwardSourcesGiveValidResults_data();
    void awkwardSourcesGiveValidResults();
    void nearestMatchesFullSearch();
    void neighbourGaps_data();
    void neighbourGaps();
};

namespace {

// A soft red glow: alpha falls from 255 to 0 across the width.
QImage alphaRamp(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgba(230, 60 + y, 20, 255 - x * 255 / (width - 1)));
    return image;
}

// A smooth picture with grain and a hard-edged disc, like a small photograph.
QImage photo(int width, int height)
{
    QRandomGenerator random(7);
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int grain = random.bounded(-4, 5);
            const bool disc = (x - 40) * (x - 40) + (y - 30) * (y - 30) < 400;
            image.setPixel(x, y, disc ? qRgb(250, 240, 30)
                                      : qRgb(qBound(0, x * 255 / width + grain, 255),
                                             qBound(0, y * 200 / height + grain, 255), 140 + grain));
        }
    return image;
}

// A glossy disc: a colour gradient, fully opaque inside, a soft rim from
// alpha 254 down to 1, fully transparent outside, and a speck of near-opaque
// pixels beside opaque ones of the same colours.
QImage softDisc(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    const double centre = (size - 1) / 2.0, radius = size * 0.4;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double d = std::hypot(x - centre, y - centre);
            const int alpha = d <= radius ? ((x + y) % 5 == 0 ? 250 : 255)
                                          : qMax(0, 255 - int((d - radius) * 40));
            image.setPixel(x, y, qRgba(40 + x * 180 / size, 60 + y * 150 / size, 200 - x * 100 / size, alpha));
        }
    return image;
}

// A slow dark-blue gradient across the width above a flat gray band.
QImage gradientOverFlat(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, y < height * 3 / 4 ? qRgb(8 + x * 24 / width, 14 + x * 40 / width, 40 + x * 90 / width)
                                                    : qRgb(128, 128, 128));
    return image;
}

// Per column and channel, how far the mean over the gradient rows sits off
// the source's, averaged: bands put whole columns off, dithering evens them out.
double columnError(const QImage &source, const QImage &result, int rows)
{
    double total = 0;
    for (int x = 0; x < source.width(); ++x) {
        double error[3] = {0, 0, 0};
        for (int y = 0; y < rows; ++y) {
            const QRgb a = source.pixel(x, y), b = result.pixel(x, y);
            error[0] += qRed(b) - qRed(a);
            error[1] += qGreen(b) - qGreen(a);
            error[2] += qBlue(b) - qBlue(a);
        }
        total += (qAbs(error[0]) + qAbs(error[1]) + qAbs(error[2])) / (3.0 * rows);
    }
    return total / source.width();
}

// Smooth gradients with few entries: one along a colour line, one whose colours
// lie between the lines of a coarse palette, one over a wide range.
QImage smoothGradient(const QString &kind, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int u = x * 255 / (width - 1), v = y * 255 / (height - 1);
            image.setPixel(x, y, kind == QLatin1String("ramp")        ? qRgb(8 + u / 10, 14 + u / 6, 40 + u / 3)
                                 : kind == QLatin1String("crossed") ? qRgb(30 + u / 4, 150 + v / 4, 240 - u / 16)
                                                                    : qRgb(u, (u + v) / 2, 255 - v));
        }
    return image;
}

// How far, in levels of one channel, the mean colour of a tile of the result
// sits from the source's, averaged over tiles of `tile` pixels and channels.
double tileShift(const QImage &source, const QImage &result, int tile)
{
    double total = 0;
    int tiles = 0;
    for (int top = 0; top + tile <= source.height(); top += tile)
        for (int left = 0; left + tile <= source.width(); left += tile) {
            double shift[3] = {0, 0, 0};
            for (int y = top; y < top + tile; ++y)
                for (int x = left; x < left + tile; ++x) {
                    const QRgb a = source.pixel(x, y), b = result.pixel(x, y);
                    shift[0] += qRed(b) - qRed(a);
                    shift[1] += qGreen(b) - qGreen(a);
                    shift[2] += qBlue(b) - qBlue(a);
                }
            total += (qAbs(shift[0]) + qAbs(shift[1]) + qAbs(shift[2])) / (3.0 * tile * tile);
            ++tiles;
        }
    return total / tiles;
}

QSet<int> alphaLevels(const QImage &indexed)
{
    QSet<int> levels;
    for (int y = 0; y < indexed.height(); ++y)
        for (int x = 0; x < indexed.width(); ++x)
            levels.insert(qAlpha(indexed.color(indexed.constScanLine(y)[x])));
    return levels;
}

// Indexed8, the size of the source, every index inside the table.
void verifyValid(const QImage &result, const QSize &size)
{
    QVERIFY(!result.isNull());
    QCOMPARE(result.format(), QImage::Format_Indexed8);
    QCOMPARE(result.size(), size);
    QVERIFY(result.colorCount() >= 1 && result.colorCount() <= 256);
    for (int y = 0; y < result.height(); ++y) {
        const uchar *line = result.constScanLine(y);
        for (int x = 0; x < result.width(); ++x)
            QVERIFY2(line[x] < result.colorCount(), qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
    }
}

} // namespace

void TestHighFidelity::alphaGradientKeepsItsLevels()
{
    const QImage source = alphaRamp(256, 24);
    for (bool dither : {false, true}) {
        HighFidelityReducer reducer(source);
        reducer.setDither(dither);
        const QImage result = reducer.reduce(256);
        verifyValid(result, source.size());
        QVERIFY2(alphaLevels(result).size() >= 16, qPrintable(QString::number(alphaLevels(result).size())));
        QVERIFY(alphaLevels(result).contains(0));
    }
}

void TestHighFidelity::hiddenColoursTakeNoEntry()
{
    // Left half see-through with random hidden colours, right half three flat colours.
    QRandomGenerator random(3);
    QImage source(64, 48, QImage::Format_ARGB32);
    const QRgb flat[3] = {qRgb(200, 30, 30), qRgb(30, 200, 30), qRgb(30, 30, 200)};
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            source.setPixel(x, y, x < 32 ? random.generate() & 0x00FFFFFFu : flat[y / 16]);
    HighFidelityReducer reducer(source);
    reducer.setTarget(100);
    const QImage result = reducer.reduce(256);
    verifyValid(result, source.size());
    QCOMPARE(result.colorCount(), 4);
    const int transparent = result.constScanLine(0)[0];
    QCOMPARE(result.color(transparent), 0u);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            const int index = result.constScanLine(y)[x];
            QCOMPARE(x < 32 ? index == transparent : result.color(index) == flat[y / 16], true);
        }
    QCOMPARE(reducer.fidelity(), 100.0);
}

// Opaque pixels stay opaque and fully transparent ones fully transparent,
// whatever the palette size, the dithering and the source's depth.
void TestHighFidelity::opaqueAndTransparentStayExact_data()
{
    QTest::addColumn<QImage>("source");
    QTest::addColumn<int>("colors");
    QTest::addColumn<bool>("dither");
    const QImage disc = softDisc(96);
    QImage grayAlpha(80, 40, QImage::Format_RGBA64);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 80; ++x) {
            const quint16 gray = quint16(x * 800), alpha = quint16(y < 20 ? 65535 : (x < 8 ? 0 : 65535 - x * 300));
            grayAlpha.setPixelColor(x, y, QColor::fromRgba64(gray, gray, gray, alpha));
        }
    for (int colors : {2, 8, 24, 256})
        for (bool dither : {false, true}) {
            const QString suffix = QStringLiteral(" %1 colours%2").arg(colors).arg(dither ? ", dithered" : "");
            QTest::newRow(qPrintable(QStringLiteral("soft disc") + suffix)) << disc << colors << dither;
            QTest::newRow(qPrintable(QStringLiteral("16-bit gray and alpha") + suffix)) << grayAlpha << colors << dither;
        }
}

void TestHighFidelity::opaqueAndTransparentStayExact()
{
    QFETCH(QImage, source);
    QFETCH(int, colors);
    QFETCH(bool, dither);
    HighFidelityReducer reducer(source);
    reducer.setDither(dither);
    reducer.setTarget(100); // the limit's result, diffused wherever that helps
    const QImage result = reducer.reduce(colors);
    verifyValid(result, source.size());
    const QImage argb = source.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) {
            const int before = qAlpha(argb.pixel(x, y));
            const int after = qAlpha(result.color(result.constScanLine(y)[x]));
            if (before == 255 || before == 0)
                QVERIFY2(after == before, qPrintable(QStringLiteral("pixel %1,%2: alpha %3 became %4")
                                                         .arg(x).arg(y).arg(before).arg(after)));
        }
}

// At the colour limit a smooth gradient is dithered where the plain map
// steps, while a flat area keeps one clean entry.
void TestHighFidelity::gradientLosesItsBandsFlatStaysClean()
{
    const QImage source = gradientOverFlat(512, 64);
    const int gradientRows = 48;
    QImage results[2];
    for (bool dither : {false, true}) {
        HighFidelityReducer reducer(source);
        reducer.setDither(dither);
        reducer.setTarget(100);
        results[dither] = reducer.reduce(12);
        verifyValid(results[dither], source.size());
    }
    const double plain = columnError(source, results[0], gradientRows);
    const double dithered = columnError(source, results[1], gradientRows);
    QVERIFY2(plain >= 1.0, qPrintable(QString::number(plain))); // the plain map bands
    QVERIFY2(dithered <= 0.6 * plain, qPrintable(QStringLiteral("%1 against %2").arg(dithered).arg(plain)));
    const uchar flat = results[1].constScanLine(gradientRows)[0];
    for (int y = gradientRows; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            QCOMPARE(results[1].constScanLine(y)[x], flat);
    QCOMPARE(results[1].color(flat), qRgb(128, 128, 128));
}

void TestHighFidelity::gradientTilesKeepTheirMeanColour_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("colors");
    QTest::addColumn<double>("bound");
    QTest::newRow("dark ramp") << QStringLiteral("ramp") << 4 << 1.2;
    QTest::newRow("between palette lines") << QStringLiteral("crossed") << 12 << 1.8;
    QTest::newRow("wide range") << QStringLiteral("wide") << 24 << 4.0;
}

// At the colour limit a smooth gradient keeps its colour where it is dithered:
// every tile's mean stays near the source's, where the plain map sits off.
void TestHighFidelity::gradientTilesKeepTheirMeanColour()
{
    QFETCH(QString, kind);
    QFETCH(int, colors);
    QFETCH(double, bound);
    const QImage source = smoothGradient(kind, 256, 128);
    const int tile = 16;
    double shift[2] = {0, 0};
    for (bool dither : {false, true}) {
        HighFidelityReducer reducer(source);
        reducer.setDither(dither);
        reducer.setTarget(100);
        const QImage result = reducer.reduce(colors);
        verifyValid(result, source.size());
        shift[dither] = tileShift(source, result, tile);
    }
    QVERIFY2(shift[0] > bound, qPrintable(QString::number(shift[0])));
    QVERIFY2(shift[1] <= bound, qPrintable(QStringLiteral("%1 against %2 plain").arg(shift[1]).arg(shift[0])));
}

// A result that looks different is refused whole; the dithered map must not
// turn an accepted plain map into one, however much better its bands look.
void TestHighFidelity::ditherNeverMakesAResultLookDifferent_data()
{
    using Parts = MGraphX::Fidelity::Parts;
    QTest::addColumn<Parts>("plain");
    QTest::addColumn<Parts>("dithered");
    QTest::addColumn<bool>("prefersDithered");
    // score, SSIM, blurred error
    QTest::newRow("fewer bands, both look alike") << Parts{60, 0.96, 10} << Parts{58, 0.95, 3} << true;
    QTest::newRow("more error, both look alike") << Parts{60, 0.96, 3} << Parts{55, 0.95, 6} << false;
    QTest::newRow("fewer bands but looks different") << Parts{51, 0.94, 16} << Parts{49, 0.91, 8} << false;
    QTest::newRow("both look different") << Parts{45, 0.93, 25} << Parts{42, 0.91, 12} << true;
}

void TestHighFidelity::ditherNeverMakesAResultLookDifferent()
{
    QFETCH(MGraphX::Fidelity::Parts, plain);
    QFETCH(MGraphX::Fidelity::Parts, dithered);
    QFETCH(bool, prefersDithered);
    QCOMPARE(HighFidelityReducer::prefersDithered(plain, dithered), prefersDithered);
}

// A caller writes the ordered map where the dithered one saves too little:
// it must hide the gradient's steps as the plain map does not, leave flat
// areas clean, keep the palette, carry its own score, and exist only where a
// dithered map was returned.
void TestHighFidelity::orderedMapHidesStepsWithoutDiffusion_data()
{
    QTest::addColumn<QImage>("source");
    QTest::addColumn<int>("colors");
    QTest::addColumn<int>("target");
    QTest::addColumn<bool>("dither");
    QTest::addColumn<bool>("ordered");
    const QImage gradient = gradientOverFlat(512, 64);
    QTest::newRow("dithered at the limit") << gradient << 12 << 100 << true << true;
    QTest::newRow("dithering off") << gradient << 12 << 100 << false << false;
    QTest::newRow("target reached at the limit") << gradient << 2 << 0 << true << false;
    QTest::newRow("target reached below the limit") << photo(120, 90) << 256 << 90 << true << false;
}

void TestHighFidelity::orderedMapHidesStepsWithoutDiffusion()
{
    QFETCH(QImage, source);
    QFETCH(int, colors);
    QFETCH(int, target);
    QFETCH(bool, dither);
    QFETCH(bool, ordered);
    HighFidelityReducer reducer(source);
    reducer.setDither(dither);
    reducer.setTarget(target);
    const QImage result = reducer.reduce(colors);
    verifyValid(result, source.size());
    QCOMPARE(!reducer.orderedMap().isNull(), ordered);
    if (!ordered)
        return;
    const QImage map = reducer.orderedMap();
    verifyValid(map, source.size());
    QCOMPARE(map.colorTable(), result.colorTable());
    QCOMPARE(reducer.orderedFidelity(), MGraphX::Fidelity::score(source, map));
    HighFidelityReducer plainReducer(source);
    plainReducer.setDither(false);
    plainReducer.setTarget(target);
    const QImage plain = plainReducer.reduce(colors);
    const int gradientRows = source.height() * 3 / 4;
    const double steps = columnError(source, plain, gradientRows);
    QVERIFY2(columnError(source, map, gradientRows) <= 0.6 * steps,
             qPrintable(QStringLiteral("%1 against %2").arg(columnError(source, map, gradientRows)).arg(steps)));
    for (int y = gradientRows; y < source.height(); ++y)
        QVERIFY(std::equal(map.constScanLine(y), map.constScanLine(y) + map.width(), plain.constScanLine(y)));
}

void TestHighFidelity::targetIsMonotone()
{
    const QImage source = photo(120, 90);
    double previousFidelity = -1;
    int previousColors = 0;
    for (int target : {0, 40, 70, 85, 90, 95, 98, 100}) {
        HighFidelityReducer reducer(source);
        reducer.setTarget(target);
        const QImage result = reducer.reduce(64);
        verifyValid(result, source.size());
        const QString at = QStringLiteral("target %1: fidelity %2, %3 colours")
                               .arg(target).arg(reducer.fidelity()).arg(result.colorCount());
        QVERIFY2(reducer.fidelity() >= previousFidelity, qPrintable(at));
        QVERIFY2(result.colorCount() >= previousColors, qPrintable(at));
        QVERIFY2(result.colorCount() <= 64, qPrintable(at));
        QCOMPARE(reducer.fidelity(), MGraphX::Fidelity::score(source, result));
        if (target < 100)
            QVERIFY2(reducer.fidelity() >= target || result.colorCount() == 64, qPrintable(at));
        // Same input and settings, same pixels.
        HighFidelityReducer again(source);
        again.setTarget(target);
        QCOMPARE(again.reduce(64), result);
        previousFidelity = reducer.fidelity();
        previousColors = result.colorCount();
    }
}

void TestHighFidelity::cancelAbandonsTheImage()
{
    const QImage source = photo(400, 300);
    // With an unreachable target only the limit is tried: its share of the progress is the first sixth.
    for (int at : {-1, 1, 4, 12}) {
        QAtomicInt cancel(at < 0 ? 1 : 0);
        HighFidelityReducer reducer(source);
        reducer.setTarget(100);
        reducer.setCancelFlag(&cancel);
        int last = -1;
        connect(&reducer, &HighFidelityReducer::progress, [&](int percent) {
            last = percent;
            if (at >= 0 && percent >= at)
                cancel.storeRelaxed(1);
        });
        QVERIFY2(reducer.reduce(256).isNull(), qPrintable(QString::number(at)));
        QVERIFY(last < 100);
    }
}

void TestHighFidelity::awkwardSourcesGiveValidResults_data()
{
    QTest::addColumn<QImage>("source");
    QImage transparent(40, 30, QImage::Format_ARGB32);
    transparent.fill(0x00FF8040u);
    QImage oneColor(40, 30, QImage::Format_RGB32);
    oneColor.fill(qRgb(12, 34, 56));
    QImage tiny(1, 1, QImage::Format_ARGB32);
    tiny.fill(qRgba(200, 100, 50, 128));
    QImage wide(65535, 1, QImage::Format_RGB32);
    QImage tall(1, 65535, QImage::Format_RGB32);
    for (int i = 0; i < 65535; ++i) {
        wide.setPixel(i, 0, qRgb(i % 256, i / 256, 90));
        tall.setPixel(0, i, qRgb(i / 256, 90, i % 256));
    }
    QImage deep = alphaRamp(64, 20).convertToFormat(QImage::Format_RGBA64);
    QImage grayAlpha(64, 20, QImage::Format_ARGB32);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 64; ++x)
            grayAlpha.setPixel(x, y, qRgba(x * 4, x * 4, x * 4, y * 13));
    QTest::newRow("all transparent") << transparent;
    QTest::newRow("one colour") << oneColor;
    QTest::newRow("1x1 half transparent") << tiny;
    QTest::newRow("65535x1") << wide;
    QTest::newRow("1x65535") << tall;
    QTest::newRow("16 bits per channel") << deep;
    QTest::newRow("gray and alpha") << grayAlpha;
}

void TestHighFidelity::awkwardSourcesGiveValidResults()
{
    QFETCH(QImage, source);
    HighFidelityReducer reducer(source);
    const QImage result = reducer.reduce(256);
    verifyValid(result, source.size());
    QVERIFY(reducer.fidelity() >= 0 && reducer.fidelity() <= 100);
    // Few colours come through exactly.
    if (source.size() == QSize(40, 30) || source.size() == QSize(1, 1)) {
        QCOMPARE(result.colorCount(), 1);
        QCOMPARE(reducer.fidelity(), 100.0);
        const QRgb pixel = source.pixel(0, 0);
        QCOMPARE(result.color(0), qAlpha(pixel) == 0 ? 0u : pixel);
    }
}

// The entry a comparison against all gives, lowest index on ties, for colours
// inside the search's grid, on its cell borders and beyond it (as diffusion
// pushes them).
void TestHighFidelity::nearestMatchesFullSearch()
{
    using MGraphX::PerceptualColor;
    QRandomGenerator random(11);
    for (int size : {1, 2, 7, 40, 256}) {
        std::vector<PerceptualColor> palette;
        for (int i = 0; i < size; ++i)
            palette.push_back(PerceptualColor::fromArgb(random.generate() | (i % 3 ? 0xFF000000u : 0u)));
        palette.push_back(palette.front()); // a tie: the lower index wins
        MGraphX::PerceptualSearch search(palette);
        for (int trial = 0; trial < 6000; ++trial) {
            PerceptualColor color = PerceptualColor::fromArgb(random.generate());
            const float push = trial % 3 == 0 ? 0.3f : (trial % 3 == 1 ? 0.08f : 0.0f);
            for (float &c : color.c)
                c += float(random.bounded(2.0) - 1.0) * push;
            if (trial % 100 == 0)
                color = palette[random.bounded(int(palette.size()))];
            if (trial % 100 == 1)
                color.c[0] = -0.72f + 0.06f * 7; // on a cell border
            int expected = 0;
            for (int i = 1; i < int(palette.size()); ++i)
                if (color.distance(palette[i]) < color.distance(palette[expected]))
                    expected = i;
            QCOMPARE(search.nearest(color), expected);
        }
    }
}

void TestHighFidelity::neighbourGaps_data()
{
    QTest::addColumn<QVector<QRgb>>("table");
    QTest::addColumn<QVector<int>>("nearestOf"); // per entry: its nearest distinct entry, −1 none
    const QRgb black = qRgb(0, 0, 0), gray = qRgb(100, 100, 100), white = qRgb(255, 255, 255);
    QTest::newRow("empty") << QVector<QRgb>{} << QVector<int>{};
    QTest::newRow("one entry") << QVector<QRgb>{gray} << QVector<int>{-1};
    QTest::newRow("only duplicates") << QVector<QRgb>{gray, gray} << QVector<int>{-1, -1};
    QTest::newRow("duplicate skipped") << QVector<QRgb>{gray, gray, white} << QVector<int>{2, 2, 0};
    QTest::newRow("uneven steps") << QVector<QRgb>{black, gray, white} << QVector<int>{1, 0, 1};
    QTest::newRow("transparent and translucent")
        << QVector<QRgb>{0u, qRgba(200, 0, 0, 40), qRgba(200, 0, 0, 255)} << QVector<int>{1, 0, 1};
}

// Ordered dithering's step and the search grid's cell side both come from
// each entry's gap to its nearest distinct neighbour.
void TestHighFidelity::neighbourGaps()
{
    using MGraphX::PerceptualColor;
    QFETCH(QVector<QRgb>, table);
    QFETCH(QVector<int>, nearestOf);
    std::vector<PerceptualColor> palette;
    for (QRgb c : table)
        palette.push_back(PerceptualColor::fromArgb(c));
    const std::vector<float> gaps = PerceptualColor::neighbourGaps(palette);
    QCOMPARE(int(gaps.size()), table.size());
    for (int i = 0; i < table.size(); ++i) {
        const int j = nearestOf[i];
        const float expected = j < 0 ? 0.0f : std::sqrt(palette[size_t(i)].distance(palette[size_t(j)]));
        QCOMPARE(gaps[size_t(i)], expected);
    }
}

LUMO_TEST_MAIN(TestHighFidelity)
#include "tst_highfidelity.moc"
