/*
 * Checks ImageProcess and grayImage on tiny images whose results can be worked out by hand. The
 * six-pixel picture from sample() goes through ImageProcess as a lookup table run, as single pixel
 * reads and writes, and back out through toImage(). A separate two-pixel BiLevel object covers the
 * threshold. The gray tests compare channel averages and alpha, and also cover null, indexed,
 * 16-bit gray and RGB32 input.
 */
#include "GrayImage.h"
#include "ImageProcess.h"
#include "LumoTest.h"

using MGraphX::ImageProcess;

class TestImageProcess : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls a slot ending in _data first, to fill the rows for the slot of the same name
    // without the suffix, which then runs once per row.
    void tablesMapColorsAndKeepOpaque_data();
    void tablesMapColorsAndKeepOpaque();
    void outOfRangeAccess();
    void biLevelThreshold();
    void grayImage_data();
    void grayImage();
    void grayImageOfOtherFormats();
};

// The colours are set in ARGB32 first, so the mixed alphas (255, 0, 128, 200, 10) exist before the
// conversion to the wanted format keeps or drops them.
static QImage sample(QImage::Format format)
{
    QImage image(3, 2, QImage::Format_ARGB32);
    const QRgb colors[6] = {qRgba(255, 0, 0, 255), qRgba(10, 20, 30, 0), qRgba(0, 128, 255, 128),
                            qRgba(1, 2, 3, 200), qRgba(255, 255, 255, 255), qRgba(0, 0, 0, 10)};
    for (int i = 0; i < 6; ++i)
        image.setPixel(i % 3, i / 3, colors[i]);
    return image.convertToFormat(format);
}

void TestImageProcess::tablesMapColorsAndKeepOpaque_data()
{
    QTest::addColumn<QImage>("source");
    QTest::addColumn<bool>("invert");
    QTest::newRow("identity, transparent source") << sample(QImage::Format_ARGB32) << false;
    QTest::newRow("inverse, transparent source") << sample(QImage::Format_ARGB32) << true;
    QTest::newRow("identity, indexed source") << sample(QImage::Format_ARGB32).convertToFormat(QImage::Format_Indexed8) << false;
}

void TestImageProcess::tablesMapColorsAndKeepOpaque()
{
    QFETCH(QImage, source);
    QFETCH(bool, invert);
    unsigned char table[256];
    for (int v = 0; v < 256; ++v)
        table[v] = static_cast<unsigned char>(invert ? 255 - v : v);

    ImageProcess planar(source);
    planar.applyLut(table);
    const QImage result = planar.toImage();
    QCOMPARE(result.format(), QImage::Format_ARGB32);
    QCOMPARE(result.size(), source.size());
    // Expected colours come from a copy without alpha: with the inverse table, (10, 20, 30, 0)
    // must become (245, 235, 225) at alpha 255.
    const QImage rgb = source.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            const QRgb in = rgb.pixel(x, y);
            const QRgb expected = qRgba(table[qRed(in)], table[qGreen(in)], table[qBlue(in)], 255);
            QCOMPARE(result.pixel(x, y), expected);
        }
    }
}

void TestImageProcess::outOfRangeAccess()
{
    ImageProcess planar(sample(QImage::Format_RGB32));
    QCOMPARE(planar.pixel(0, 0), 0xFF0000u);
    // One step past each edge of the 3 x 2 picture: reads must give 0 and writes must be harmless.
    const QPoint outside[] = {{3, 0}, {-1, 0}, {0, 2}, {0, -1}};
    for (const QPoint &p : outside) {
        QCOMPARE(planar.pixel(p.x(), p.y()), 0u);
        planar.setPixel(p.x(), p.y(), 0x123456);
    }
    planar.setPixel(2, 1, 0x123456);
    QCOMPARE(planar.pixel(2, 1), 0x123456u);
    // pixel() gives red as 0xFF0000 without alpha, while toImage() adds the opaque 0xFF on top.
    QCOMPARE(planar.toImage().pixel(0, 0), 0xFFFF0000u);
}

void TestImageProcess::biLevelThreshold()
{
    ImageProcess planar(2, 1, ImageProcess::BiLevel);
    planar.setPixel(0, 0, 1);
    planar.setPixel(1, 0, 0);
    QCOMPARE(planar.pixel(0, 0), 1u);
    QCOMPARE(planar.pixel(1, 0), 0u);

    // 255 → 127 and 0 → 126: the threshold after the table keeps 127 and up.
    unsigned char table[256];
    // Entries other than 0 and 255 stay 0, so a set pixel looked up as anything but 255 would come
    // out as 0.
    std::fill(std::begin(table), std::end(table), 0);
    table[255] = 127;
    table[0] = 126;
    planar.applyLut(table);
    QCOMPARE(planar.pixel(0, 0), 1u);
    QCOMPARE(planar.pixel(1, 0), 0u);
}

void TestImageProcess::grayImage_data()
{
    QTest::addColumn<QRgb>("in");
    QTest::addColumn<QRgb>("out");
    // The plain average is (255 + 0 + 0) / 3 = 85, without luminance weights, and alpha passes
    // through.
    QTest::newRow("red, half transparent") << qRgba(255, 0, 0, 128) << qRgba(85, 85, 85, 128);
    // 764 / 3 is 254.67, which must be cut to 254 and not rounded up.
    QTest::newRow("truncated average") << qRgba(255, 255, 254, 255) << qRgba(254, 254, 254, 255);
    QTest::newRow("gray stays") << qRgba(77, 77, 77, 255) << qRgba(77, 77, 77, 255);
    QTest::newRow("white") << qRgba(255, 255, 255, 0) << qRgba(255, 255, 255, 0);
}

void TestImageProcess::grayImage()
{
    QFETCH(QRgb, in);
    QFETCH(QRgb, out);
    QImage image(2, 1, QImage::Format_ARGB32);
    image.fill(in);
    const QImage result = MGraphX::grayImage(image);
    QCOMPARE(result.format(), QImage::Format_ARGB32);
    QCOMPARE(result.pixel(1, 0), out);
    // The source image must keep its own pixels.
    QCOMPARE(image.pixel(1, 0), in);
}

void TestImageProcess::grayImageOfOtherFormats()
{
    QCOMPARE(MGraphX::grayImage(QImage()).isNull(), true);

    const QImage indexed = sample(QImage::Format_ARGB32).convertToFormat(QImage::Format_Indexed8);
    const QImage fromIndexed = MGraphX::grayImage(indexed);
    QCOMPARE(fromIndexed.format(), QImage::Format_ARGB32);
    QCOMPARE(fromIndexed.pixel(0, 0), qRgba(85, 85, 85, 255));
    QCOMPARE(qAlpha(fromIndexed.pixel(1, 0)), 0);

    QImage gray16(1, 1, QImage::Format_Grayscale16);
    gray16.fill(Qt::white);
    QCOMPARE(MGraphX::grayImage(gray16).pixel(0, 0), 0xFFFFFFFFu);

    const QImage rgb = MGraphX::grayImage(sample(QImage::Format_RGB32));
    QCOMPARE(rgb.format(), QImage::Format_RGB32);
    // (0, 128, 255) sums to 383, and 383 / 3 is cut to 127.
    QCOMPARE(rgb.pixel(2, 0), qRgb(127, 127, 127));
}

LUMO_TEST_MAIN(TestImageProcess)
#include "tst_imageprocess.moc"
