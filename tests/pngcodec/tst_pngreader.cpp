/*
 * Compares PngReader's two results, a QImage from image() and raw samples from samples(), with
 * independent references. fixtureRows feeds the same table of generated PNGs to both positive
 * tests: sameAsQt decodes them a second time with QImageReader, while exactSamples recomputes the
 * pixels from the fixture's pattern through expectedRgba16. refuses passes in damaged, foreign or
 * over-limit bytes and checks the reported text, and both methods have to agree on whether the
 * bytes are readable. QTest pairs a slot with the _data slot of the same name, which has to define
 * the columns that QFETCH asks for.
 */
#include "LumoTest.h"
#include "PngBytes.h"
#include "PngFixture.h"
#include "PngReader.h"

#include <QBuffer>
#include <QImageReader>

// The reader hands the lossy roads exactly what Qt's reader gave them, keeps
// every sample exact for the lossless road, and refuses what is not a sound
// PNG (or is over its limits) with libpng's reason, never by printing it.
class TestPngReader : public QObject
{
    Q_OBJECT
private slots:
    void sameAsQt_data();
    void sameAsQt();
    void exactSamples_data();
    void exactSamples();
    void refuses_data();
    void refuses();
};

namespace {

void fixtureRows()
{
    QTest::addColumn<QByteArray>("png");
    QTest::addColumn<PngFixture::Shape>("shape");
    for (const auto &row : PngFixture::table())
        QTest::newRow(row.first) << PngFixture::png(row.second) << row.second;
}

// The RGBA of pixel (x, y) scaled to 16 bits, from the fixture's own pattern.
void expectedRgba16(const PngFixture::Shape &shape, int x, int y, quint16 *out)
{
    // A palette sample is an index, so the colour comes from the table. Times 257 widens 8 bits to
    // the full 16-bit range: 0 stays 0, 128 becomes 32896 and 255 becomes 65535.
    if (shape.colorType == PNG_COLOR_TYPE_PALETTE) {
        const QRgb c = PngFixture::palette(shape).at(int(PngFixture::sample(shape, x, y, 0)));
        const quint16 rgba[4] = {quint16(qRed(c) * 257), quint16(qGreen(c) * 257), quint16(qBlue(c) * 257),
                                 quint16(qAlpha(c) * 257)};
        std::copy(rgba, rgba + 4, out);
        return;
    }
    // The factor is whole at the PNG depths: 65535 for 1 bit, 21845 for 2, 4369 for 4, 257 for 8
    // and 1 for 16. The largest sample thus reaches 65535 without rounding.
    const quint32 scale = 65535u / ((1u << shape.depth) - 1);
    const bool color = shape.colorType & PNG_COLOR_MASK_COLOR;
    const int n = PngFixture::channels(shape.colorType);
    // The transparent key is the colour of pixel (0, 0): a pixel equal to it in all its colour
    // samples gets alpha 0. Grey has one sample, which is compared and copied three times.
    bool keyed = shape.key;
    for (int c = 0; c < 3; ++c) {
        const quint32 v = PngFixture::sample(shape, x, y, color ? c : 0);
        keyed = keyed && v == PngFixture::sample(shape, 0, 0, color ? c : 0);
        out[c] = quint16(v * scale);
    }
    out[3] = (shape.colorType & PNG_COLOR_MASK_ALPHA) ? quint16(PngFixture::sample(shape, x, y, n - 1) * scale)
                                                      : quint16(keyed ? 0 : 65535);
}

QByteArray icoHolding(const QByteArray &png)
{
    // The length is passed because the literal holds zero bytes, and a plain C string would end at
    // the first.
    QByteArray ico("\0\0\1\0\1\0", 6);
    QByteArray entry(16, '\0');
    entry[4] = 1;
    entry[6] = 32;
    const quint32 size = quint32(png.size());
    const quint32 offset = 6 + 16;
    // ICO fields are little-endian: a size of 300 is stored as 44, 1, 0, 0. The offset is 22, just
    // past the 6-byte header and the single 16-byte entry.
    for (int i = 0; i < 4; ++i) {
        entry[8 + i] = char(size >> (8 * i));
        entry[12 + i] = char(offset >> (8 * i));
    }
    return ico + entry + png;
}

} // namespace

Q_DECLARE_METATYPE(PngFixture::Shape)

void TestPngReader::sameAsQt_data()
{
    fixtureRows();
}

void TestPngReader::sameAsQt()
{
    QFETCH(QByteArray, png);
    QVERIFY(!png.isEmpty());
    QBuffer buffer(&png);
    buffer.open(QIODevice::ReadOnly);
    const QImage expected = QImageReader(&buffer, "png").read();
    QVERIFY(!expected.isNull());
    QString error;
    const QImage image = PngReader(1 << 20).image(png, error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(image.format(), expected.format());
    QCOMPARE(image.colorTable(), expected.colorTable());
    // Two-colour images are also compared as ARGB32, that is by the colour a pixel resolves to.
    if (image.format() == QImage::Format_Mono)
        QCOMPARE(image.convertToFormat(QImage::Format_ARGB32), expected.convertToFormat(QImage::Format_ARGB32));
    QVERIFY(image == expected);
}

void TestPngReader::exactSamples_data()
{
    fixtureRows();
}

void TestPngReader::exactSamples()
{
    QFETCH(QByteArray, png);
    QFETCH(PngFixture::Shape, shape);
    PngSamples samples;
    QString error;
    QVERIFY2(PngReader(1 << 20).samples(png, samples, error), qPrintable(error));
    QCOMPARE(samples.depth, shape.depth);
    QCOMPARE(samples.colorType, shape.colorType);
    QCOMPARE(samples.interlaced, shape.interlaced);
    std::vector<quint16> row(size_t(shape.width) * 4);
    for (int y = 0; y < shape.height; ++y) {
        samples.rgba16(y, row.data());
        for (int x = 0; x < shape.width; ++x) {
            quint16 expected[4];
            expectedRgba16(shape, x, y, expected);
            // A row holds four values per pixel, so channel 2 of pixel 3 is at index 14.
            for (int c = 0; c < 4; ++c)
                QVERIFY2(row[size_t(x * 4 + c)] == expected[c], qPrintable(QStringLiteral("pixel %1,%2 channel %3").arg(x).arg(y).arg(c)));
        }
    }
}

void TestPngReader::refuses_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("maxPixels");
    QTest::addColumn<QString>("expected");
    PngFixture::Shape shape;
    shape.width = 64;
    shape.height = 48;
    const QByteArray png = PngFixture::png(shape);
    QByteArray ihdrCrc = png;
    // Signature (8), chunk length and type (8) and IHDR data (13) put the first CRC byte at 29.
    // The XOR is sure to change it.
    ihdrCrc[8 + 8 + 13] = char(ihdrCrc.at(8 + 8 + 13) ^ 0xff);
    QTest::newRow("not a PNG") << QByteArray("not a png at all") << qint64(1 << 20) << QString();
    // An ICO's directory may name a small entry while the PNG inside is huge.
    QTest::newRow("ICO holding a PNG") << icoHolding(png) << qint64(1 << 20) << QString();
    // IEND takes the last 12 bytes, so cutting 30 also removes 18 bytes before it.
    QTest::newRow("cut in its image data") << png.left(png.size() - 30) << qint64(1 << 20)
                                           << QStringLiteral("libpng error: Read Error");
    QTest::newRow("without IEND") << png.left(png.size() - 12) << qint64(1 << 20)
                                  << QStringLiteral("libpng error: Read Error");
    QTest::newRow("header checksum") << ihdrCrc << qint64(1 << 20) << QStringLiteral("libpng error: IHDR: CRC error");
    QTest::newRow("signature only") << png.left(8) << qint64(1 << 20) << QStringLiteral("libpng error: Read Error");
    // The limit of 3071 is one below the picture's 3072 pixels.
    QTest::newRow("over the pixel limit") << png << qint64(64 * 48 - 1)
                                          << QStringLiteral("libpng error: Image exceeds the pixel limit");
    // Here the width of 64 alone is over the limit, which is reported with another text than too
    // large an area.
    QTest::newRow("wider than the pixel limit") << png << qint64(63)
                                                << QStringLiteral("libpng error: Invalid IHDR data");
    const QByteArray text = PngBytes::chunk("zTXt", "big\0\0" + QByteArray(PngReader::ChunkLimit + 1, 'x'));
    QTest::newRow("chunk over the chunk limit, skipped") << PngBytes::withChunks(png, text) << qint64(1 << 20)
                                                << QString();
}

void TestPngReader::refuses()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, maxPixels);
    QFETCH(QString, expected);
    const PngReader reader(maxPixels);
    QString error;
    PngSamples samples;
    const bool read = reader.samples(bytes, samples, error);
    QCOMPARE(error, expected);
    QCOMPARE(reader.image(bytes, error).isNull(), !read);
    QCOMPARE(error, expected);
}

LUMO_TEST_MAIN(TestPngReader)
#include "tst_pngreader.moc"
