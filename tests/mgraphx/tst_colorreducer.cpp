/*
 * Checks ColorReducer in two ways: pixel for pixel against the slow ReferenceReducer, and against
 * palettes, gray levels, transparency rules and progress values worked out by hand. Most tests run
 * through runReduce, which returns the progress values and hands back the picture. The sources
 * come from small generators with fixed seeds, so a failure can be repeated, and from a few image
 * files. PaletteSearch is tested separately against a scan over the whole table.
 */
#include "ColorReducer.h"
#include "LumoTest.h"
#include "PaletteSearch.h"
#include "ReferenceReducer.h"

#include <QRandomGenerator>

using MGraphX::ColorReducer;

Q_DECLARE_METATYPE(QVector<QRgb>)

namespace {

// Fills the image row by row and starts the colours over when they run out, so with 4 pixels and 2
// colours each is used twice.
QImage fromColors(int width, int height, const QVector<QRgb> &colors, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int i = 0; i < width * height; ++i)
        image.setPixel(i % width, i / width, colors[i % colors.size()]);
    return image.convertToFormat(format);
}

// One row holding each colour the given number of times, in order.
QImage fromCounts(const QVector<QPair<QRgb, int>> &counts)
{
    int width = 0;
    for (const auto &c : counts)
        width += c.second;
    QImage image(width, 1, QImage::Format_RGB32);
    QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(0));
    // fill_n returns the position after the last pixel written, so the next colour starts where
    // this one ended.
    for (const auto &c : counts)
        line = std::fill_n(line, c.second, c.first);
    return image;
}

QImage noise(int width, int height, bool alpha, quint32 seed)
{
    QRandomGenerator random(seed);
    QImage image(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // Without alpha the top byte is forced to 255; with alpha it is random like the colour.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, random.generate() | (alpha ? 0 : 0xFF000000u));
    return image;
}

// A smooth picture with some grain, like a small photograph.
QImage photo(int width, int height, quint32 seed)
{
    QRandomGenerator random(seed);
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Gives -6 to 6. The same grain goes to the three channels, and qBound keeps the sums
            // within 0 to 255.
            const int grain = random.bounded(-6, 7);
            image.setPixel(x, y, qRgb(qBound(0, x * 255 / width + grain, 255), qBound(0, y * 200 / height + grain, 255),
                                      qBound(0, 128 + (x - y) + grain, 255)));
        }
    return image;
}

QImage grayRamp(int width, int height, bool alpha)
{
    QImage image(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int i = 0; i < width * height; ++i) {
        // Spreads 0 to 255 over the pixel count: 16 x 16 has each value once, 16 x 8 takes every
        // second one, and 3 x 1 gives 0, 85, 170.
        const int v = i * 256 / (width * height);
        image.setPixel(i % width, i / width, qRgba(v, v, v, alpha ? (i * 37) % 256 : 255));
    }
    return image;
}

// Returns the distinct opaque entries in ascending order. The transparent entry and repeated white
// fillers drop out, so palettes can be compared whatever order the reducer stored them in.
QVector<QRgb> opaqueColors(const QImage &image)
{
    QVector<QRgb> colors;
    for (QRgb c : image.colorTable())
        if (qAlpha(c) == 255 && !colors.contains(c))
            colors.append(c);
    std::sort(colors.begin(), colors.end());
    return colors;
}

QVector<int> runReduce(const QImage &source, int colors, bool dither, QImage *result)
{
    // The connection is direct, so values is complete when reduce returns.
    ColorReducer reducer(source);
    reducer.setDither(dither);
    QVector<int> values;
    QObject::connect(&reducer, &ColorReducer::progress, [&values](int v) { values.append(v); });
    *result = reducer.reduce(colors);
    return values;
}

} // namespace

class TestColorReducer : public QObject
{
    Q_OBJECT
private slots:
    void matchesPlainReduction_data();
    void matchesPlainReduction();
    void palettes_data();
    void palettes();
    void transparency_data();
    void transparency();
    void grayLevels_data();
    void grayLevels();
    void progressValues_data();
    void progressValues();
    void nullImage();
    void colorCountOutOfRange();
    void nearestColorMatchesFullSearch();
};

void TestColorReducer::matchesPlainReduction_data()
{
    QTest::addColumn<QImage>("source");
    QTest::addColumn<int>("colors");
    QTest::addColumn<bool>("dither");

    // The sizes of one pixel, one column and one row leave the dithering without a right or lower
    // neighbour. The gray pictures take the gray road, and those with alpha need the reserved
    // entry 255.
    const QList<QPair<const char *, QImage>> images = {
        {"noise", noise(23, 17, false, 1)},
        {"photo", photo(48, 32, 2)},
        {"1x1", noise(1, 1, false, 3)},
        {"1 wide", noise(1, 9, false, 4)},
        {"1 high", noise(9, 1, false, 5)},
        {"alpha noise", noise(17, 13, true, 6)},
        {"premultiplied", noise(11, 7, true, 7).convertToFormat(QImage::Format_ARGB32_Premultiplied)},
        {"indexed with alpha", noise(15, 9, true, 8).convertToFormat(QImage::Format_Indexed8)},
        {"four colors", fromColors(5, 4, {qRgb(250, 10, 3), qRgb(0, 0, 255), qRgb(12, 200, 30), qRgb(255, 255, 255)})},
        {"gray ramp", grayRamp(16, 16, false)},
        {"gray ramp alpha", grayRamp(16, 8, true)},
        {"grayscale8", grayRamp(20, 10, false).convertToFormat(QImage::Format_Grayscale8)},
        {"rgb888", photo(13, 11, 9).convertToFormat(QImage::Format_RGB888)},
        {"drawn landscape", QImage(LUMO_TEST_DATA "/engine/photo.png")},
        {"drawn artwork with alpha", QImage(LUMO_TEST_DATA "/engine/sprite-alpha.png")},
        {"drawn gray", QImage(LUMO_TEST_DATA "/engine/gray.png")},
        {"drawn gray with alpha", QImage(LUMO_TEST_DATA "/engine/gray-alpha.png")},
        {"drawn palette file", QImage(LUMO_TEST_DATA "/engine/palette.png")},
    };
    // 18 pictures, 6 counts and 2 modes make 216 rows. A count of 1 allows no split and 2 allows
    // one; 255 and 256 both come down to 254 when the source has alpha.
    for (const auto &image : images)
        for (int colors : {1, 2, 3, 16, 255, 256})
            for (bool dither : {false, true})
                QTest::addRow("%s, %d colours, %s", image.first, colors, dither ? "dithered" : "mapped")
                    << image.second << colors << dither;

}

// Every road, pixel for pixel and with the same progress values, against the
// plain reduction.
void TestColorReducer::matchesPlainReduction()
{
    QFETCH(QImage, source);
    QFETCH(int, colors);
    QFETCH(bool, dither);

    QImage result;
    const QVector<int> progress = runReduce(source, colors, dither, &result);
    QVector<int> expectedProgress;
    const QImage expected = ReferenceReducer(source).reduce(colors, dither, &expectedProgress);

    // Also catches a picture file that did not load: its result would be null, with no valid
    // format.
    QCOMPARE(result.format(), QImage::Format_Indexed8);
    QCOMPARE(result.size(), source.size());
    QCOMPARE(result.colorTable(), expected.colorTable());
    // Compares just the width, because a scan line may be padded and the padding bytes have no
    // defined value.
    for (int y = 0; y < result.height(); ++y)
        QVERIFY2(memcmp(result.constScanLine(y), expected.constScanLine(y), size_t(result.width())) == 0,
                 qPrintable(QStringLiteral("row %1 differs").arg(y)));
    QCOMPARE(progress, expectedProgress);
}

void TestColorReducer::palettes_data()
{
    QTest::addColumn<QImage>("source");
    QTest::addColumn<int>("colors");
    QTest::addColumn<QVector<QRgb>>("palette");

    const QRgb black = qRgb(0, 0, 0);
    // Colours fall into steps of 8: 250, 10, 3 become 248, 8, 0. White would become 248 in all
    // channels and is put back to 255. The palette column has to be in ascending order, as
    // opaqueColors returns it.
    QTest::newRow("cell averages, white kept") << fromColors(2, 1, {qRgb(250, 10, 3), qRgb(255, 255, 255)}) << 256
                                               << QVector<QRgb>{qRgb(248, 8, 0), qRgb(255, 255, 255)};
    QTest::newRow("red and blue") << fromColors(2, 2, {qRgb(255, 0, 0), qRgb(0, 0, 255)}) << 2
                                  << QVector<QRgb>{qRgb(0, 0, 248), qRgb(248, 0, 0)};
    // 8 and 15 share their top five bits, so the two pixels fall into one cell and give one entry.
    QTest::newRow("below 5-bit resolution") << fromColors(2, 1, {qRgb(8, 0, 100), qRgb(15, 0, 100)}) << 256
                                            << QVector<QRgb>{qRgb(8, 0, 96)};
    // The half is 2 and black counts 1, but the split stops before the last key, so red is not
    // drawn into the lower part.
    QTest::newRow("black once, red three times") << fromColors(4, 1, {black, qRgb(248, 0, 0), qRgb(248, 0, 0), qRgb(248, 0, 0)})
                                                 << 2 << QVector<QRgb>{black, qRgb(248, 0, 0)};
    // Sorted counts 5, 1, 1, 1: the half is 4, so the first key alone is the lower part.
    QTest::newRow("median after first key")
        << fromColors(8, 1, {black, black, black, black, black, qRgb(8, 0, 0), qRgb(16, 0, 0), qRgb(24, 0, 0)}) << 2
        << QVector<QRgb>{black, qRgb(16, 0, 0)};
    // The half of 5 is 2, so the lower part takes two keys, with average (0 + 8) / 2 = 4, and the
    // upper one three, with average (16 + 24 + 32) / 3 = 24.
    QTest::newRow("five single keys")
        << fromColors(5, 1, {black, qRgb(8, 0, 0), qRgb(16, 0, 0), qRgb(24, 0, 0), qRgb(32, 0, 0)}) << 2
        << QVector<QRgb>{qRgb(4, 0, 0), qRgb(24, 0, 0)};
    QTest::newRow("two keys, uneven counts")
        << fromColors(11, 1, {black, qRgb(40, 0, 0), qRgb(40, 0, 0), qRgb(40, 0, 0), qRgb(40, 0, 0), qRgb(40, 0, 0),
                              qRgb(40, 0, 0), qRgb(40, 0, 0), qRgb(40, 0, 0), qRgb(40, 0, 0), qRgb(40, 0, 0)})
        << 2 << QVector<QRgb>{black, qRgb(40, 0, 0)};
    // The three channels span 16 each. Blue wins the tie, so the two keys without blue form one
    // part, average (8, 8, 0), and the two with blue 16 the other, (8, 8, 16).
    QTest::newRow("equal ranges split on blue")
        << fromColors(4, 1, {qRgb(16, 0, 0), qRgb(0, 16, 0), qRgb(0, 0, 16), qRgb(16, 16, 16)}) << 2
        << QVector<QRgb>{qRgb(8, 8, 0), qRgb(8, 8, 16)};
    // On green, black and red share the lower part, which averages to (8, 0, 0). A split on red
    // would have put black and green together.
    QTest::newRow("red and green tie split on green")
        << fromColors(4, 1, {black, qRgb(16, 0, 0), qRgb(0, 16, 0), qRgb(0, 16, 0)}) << 2
        << QVector<QRgb>{qRgb(0, 16, 0), qRgb(8, 0, 0)};
    // Sums beyond 2^24: the rounding of every step decides the last unit
    // (exact averages 215 and 245; rounding the products as well gives 215 and 244).
    QTest::newRow("single-precision sums, 214")
        << fromCounts({{qRgb(208, 0, 64), 108787}, {qRgb(216, 0, 64), 761509}}) << 1 << QVector<QRgb>{qRgb(214, 0, 64)};
    // The red sum, 213714480, is a multiple of 16, the step of a float at that size, so nothing is
    // lost and 872304 pixels give exactly 245.
    QTest::newRow("single-precision sums, 245")
        << fromCounts({{qRgb(232, 0, 64), 163557}, {qRgb(248, 0, 64), 708747}}) << 1 << QVector<QRgb>{qRgb(245, 0, 64)};
    // Only a cell with 248 in all three channels turns white; here blue is 240, so the other two
    // stay at 248.
    QTest::newRow("248 in two channels stays") << fromColors(1, 1, {qRgb(252, 253, 244)}) << 256
                                               << QVector<QRgb>{qRgb(248, 248, 240)};
    QTest::newRow("248 in all channels turns white") << fromColors(1, 1, {qRgb(255, 254, 250)}) << 256
                                                     << QVector<QRgb>{qRgb(255, 255, 255)};
    // No split takes place: red is (0 + 3 * 64) / 4 = 48, and 200 is a multiple of 8 and stays.
    QTest::newRow("one colour is the weighted average")
        << fromColors(4, 1, {qRgb(0, 0, 200), qRgb(64, 0, 200), qRgb(64, 0, 200), qRgb(64, 0, 200)}) << 1
        << QVector<QRgb>{qRgb(48, 0, 200)};
}

void TestColorReducer::palettes()
{
    QFETCH(QImage, source);
    QFETCH(int, colors);
    QFETCH(QVector<QRgb>, palette);
    for (bool dither : {false, true}) {
        QImage result;
        runReduce(source, colors, dither, &result);
        QCOMPARE(opaqueColors(result), palette);
        // These sources have no alpha, so the table is not filled up to 256 and holds just the
        // palette.
        QCOMPARE(result.colorCount(), palette.size());
    }
}

void TestColorReducer::transparency_data()
{
    QTest::addColumn<int>("colors");
    QTest::addColumn<int>("usedAtMost");
    // Index 255 is reserved for transparency, which holds 256 and 255 down to 254 colours; 16 is
    // below that and unaffected.
    QTest::newRow("256 colours") << 256 << 254;
    QTest::newRow("255 colours") << 255 << 254;
    QTest::newRow("16 colours") << 16 << 16;
}

void TestColorReducer::transparency()
{
    QFETCH(int, colors);
    QFETCH(int, usedAtMost);
    QImage source = noise(40, 40, true, 11);
    // The two pixels lie on either side of the limit: alpha 126 is hidden, 127 is shown.
    source.setPixel(0, 0, qRgba(200, 10, 10, 126));
    source.setPixel(1, 0, qRgba(200, 10, 10, 127));
    for (bool dither : {false, true}) {
        QImage result;
        runReduce(source, colors, dither, &result);
        QCOMPARE(result.colorCount(), 256);
        QCOMPARE(result.color(255), 0u);
        QVERIFY(opaqueColors(result).size() <= usedAtMost);
        // The opaque colours must fill the table from index 0 without gaps, so everything after
        // them is zero.
        for (int i = opaqueColors(result).size(); i < 256; ++i)
            QCOMPARE(result.color(i), 0u);
        for (int y = 0; y < source.height(); ++y)
            for (int x = 0; x < source.width(); ++x) {
                const bool hidden = qAlpha(source.pixel(x, y)) <= 126;
                // Checked both ways: a hidden pixel has index 255, and no visible pixel may have
                // it.
                QCOMPARE(result.pixelIndex(x, y) == 255, hidden);
                QCOMPARE(qAlpha(result.pixel(x, y)), hidden ? 0 : 255);
            }
    }
}

void TestColorReducer::grayLevels_data()
{
    QTest::addColumn<QImage>("source");
    QTest::addColumn<int>("colors");
    QTest::addColumn<int>("steps");
    // The steps are half the colour count, but at least 2: 256 gives 128, and both 2 and 1 give 2.
    // With alpha the count is first cut to 254, which gives 127. The number of levels is one more
    // than the steps.
    QTest::newRow("256 colours: 129 levels") << grayRamp(16, 16, false) << 256 << 128;
    QTest::newRow("2 colours: 3 levels") << grayRamp(16, 16, false) << 2 << 2;
    QTest::newRow("1 colour: 3 levels") << grayRamp(16, 16, false) << 1 << 2;
    QTest::newRow("54 colours") << grayRamp(16, 16, false) << 54 << 27;
    QTest::newRow("with alpha: 128 levels") << grayRamp(16, 16, true) << 256 << 127;
    QTest::newRow("black and white") << fromColors(2, 1, {qRgb(0, 0, 0), qRgb(255, 255, 255)}) << 256 << 128;
}

void TestColorReducer::grayLevels()
{
    QFETCH(QImage, source);
    QFETCH(int, colors);
    QFETCH(int, steps);
    QImage result;
    runReduce(source, colors, false, &result);
    QCOMPARE(result.colorCount(), 256);

    QVector<QRgb> allowed;
    for (int k = 0; k <= steps; ++k) {
        // Spreads the levels evenly with integer division: 2 steps give 0, 127 and 255.
        const int level = k * 255 / steps;
        allowed.append(qRgb(level, level, level));
    }
    const QVector<QRgb> used = opaqueColors(result);
    for (QRgb c : used)
        QVERIFY2(allowed.contains(c), qPrintable(QString::number(c, 16)));
    // Levels dark to light, then white fillers, then the transparent entry when there is alpha.
    QVector<QRgb> table = result.colorTable();
    if (source.hasAlphaChannel()) {
        // Taken off before the order is checked, since a zero at the end would break it.
        QCOMPARE(table.takeLast(), 0u);
    }
    QVERIFY(std::is_sorted(table.begin(), table.end()));
    const QRgb white = qRgb(255, 255, 255);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            if (source.pixel(x, y) == white)
                QCOMPARE(result.pixel(x, y), white);
    // The 16 x 16 ramp holds all 256 values, so each level must turn up. The black and white
    // picture, 2 wide, uses just two of them.
    if (!source.hasAlphaChannel() && source.width() == 16)
        QCOMPARE(used.size(), steps + 1);
}

void TestColorReducer::progressValues_data()
{
    QTest::addColumn<QImage>("source");
    QTest::addColumn<int>("colors");
    QTest::addColumn<bool>("dither");
    QTest::addColumn<QVector<int>>("expected");
    // After the initial 0, a splitting pass reports boxes * 10 / colours before it looks for a box
    // to split. One box of 256 gives 0, one of 4 gives 2, and a count of 1 makes no pass at all.
    QTest::newRow("one colour, 256") << fromColors(3, 3, {qRgb(10, 20, 30)}) << 256 << false << QVector<int>{0, 0};
    QTest::newRow("one colour, 4") << fromColors(3, 3, {qRgb(10, 20, 30)}) << 4 << false << QVector<int>{0, 2};
    QTest::newRow("one colour, 1") << fromColors(3, 3, {qRgb(10, 20, 30)}) << 1 << false << QVector<int>{0};
    // One, two and three boxes of 4 give 2, 5 and 7.
    QTest::newRow("partition passes") << noise(8, 8, false, 1) << 4 << false << QVector<int>{0, 2, 5, 7};
    // Column x of 4 reports x * 90 / 4 + 10, cut to a whole number: 10, 32, 55, 77.
    QTest::newRow("columns") << fromColors(4, 2, {qRgb(10, 20, 30)}) << 1 << true << QVector<int>{0, 10, 32, 55, 77};
    // The gray road makes no splitting passes, so the three column values follow the 0 directly.
    QTest::newRow("gray road") << grayRamp(3, 1, false) << 256 << true << QVector<int>{0, 10, 40, 70};
}

void TestColorReducer::progressValues()
{
    QFETCH(QImage, source);
    QFETCH(int, colors);
    QFETCH(bool, dither);
    QFETCH(QVector<int>, expected);
    QImage result;
    QCOMPARE(runReduce(source, colors, dither, &result), expected);
}

void TestColorReducer::nullImage()
{
    for (bool dither : {false, true}) {
        QImage result;
        // The starting 0 is reported even for a null image, then reduce gives back a null result.
        QCOMPARE(runReduce(QImage(), 256, dither, &result), QVector<int>{0});
        QVERIFY(result.isNull());
        QVERIFY(ColorReducer(QImage(0, 5, QImage::Format_ARGB32)).reduce(16).isNull());
    }
}

// Counts outside 1…256 are held to that range instead of overrunning the cubes.
void TestColorReducer::colorCountOutOfRange()
{
    // The picture has no alpha, so 256 is the true upper limit here and not 254.
    const QImage source = photo(30, 20, 3);
    QImage tooMany, most, none, one;
    runReduce(source, 1000, false, &tooMany);
    runReduce(source, 256, false, &most);
    runReduce(source, 0, false, &none);
    runReduce(source, 1, false, &one);
    QCOMPARE(tooMany, most);
    QCOMPARE(none, one);
}

void TestColorReducer::nearestColorMatchesFullSearch()
{
    QRandomGenerator random(42);
    const QVector<int> sizes = {1, 2, 7, 64, 256};
    for (int n : sizes) {
        QVector<QRgb> table;
        // The mask keeps the top five bits of each channel, the same grid of multiples of 8 as the
        // palette cells.
        for (int i = 0; i < n; ++i)
            table.append(0xFF000000u | (random.generate() & 0xF8F8F8u));
        if (n > 2)
            table[n - 1] = table[0]; // a duplicate: the lower index must win
        MGraphX::PaletteSearch search(table);
        for (int trial = 0; trial < 20000; ++trial) {
            const int r = random.bounded(256), g = random.bounded(256), b = random.bounded(256);
            int best = 0;
            // INT_MAX is above the greatest possible distance, 3 * 255 * 255 = 195075, so the
            // first entry is taken at once. The strict comparison below then keeps the lowest
            // index on a tie.
            int bestDistance = INT_MAX;
            for (int i = 0; i < n; ++i) {
                const int dr = r - qRed(table[i]), dg = g - qGreen(table[i]), db = b - qBlue(table[i]);
                const int d = dr * dr + dg * dg + db * db;
                if (d < bestDistance) {
                    bestDistance = d;
                    best = i;
                }
            }
            QCOMPARE(search.nearestColor(r, g, b), best);
        }
    }
    // Exactly between two entries: the lower index.
    MGraphX::PaletteSearch pair({qRgb(16, 0, 0), qRgb(0, 0, 0)});
    // (8, 0, 0) is at distance 64 from both entries. The two tables hold the same colours in
    // opposite order, so the answer 0 in both shows that the index decides and not the colour.
    QCOMPARE(pair.nearestColor(8, 0, 0), 0);
    MGraphX::PaletteSearch reversed({qRgb(0, 0, 0), qRgb(16, 0, 0)});
    QCOMPARE(reversed.nearestColor(8, 0, 0), 0);
}

LUMO_TEST_MAIN(TestColorReducer)
#include "tst_colorreducer.moc"
