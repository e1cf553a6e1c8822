/*
 * Builds small indexed images, encodes them, and checks the result three ways: by reading header
 * bytes and chunk types straight from the file, by asking verify(), and by decoding with Qt. The
 * helpers supply the pictures, a chunk walker and iCCP chunks, and the _data slots feed rows to
 * the test slot of the same name. Fixed offsets such as 24, 25 and 33 rely on the 8-byte signature
 * and the 25-byte IHDR chunk coming first.
 */
#include "LumoTest.h"
#include "PngBytes.h"
#include "PngEncoder.h"

// The encoder: every bit depth and transparency layout decodes to exactly
// the source's colours in an independent decoder (Qt's), and verify() tells
// a faithful file from a wrong or broken one.
class TestPngEncoder : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void onlyUsedDistinctColoursCount();
    void verifyRejectsOtherPixelsAndBrokenBytes();
    void refusesWhatItCannotEncode();
    void grayProfileOnlyOnGray_data();
    void grayProfileOnlyOnGray();
};

namespace {

// n colours, the last `translucent` of them with alpha below 255 (so the
// encoder has to move them to the front), every one used.
QImage indexedImage(QSize size, int n, int translucent)
{
    QImage image(size, QImage::Format_Indexed8);
    QVector<QRgb> table;
    for (int i = 0; i < n; ++i) {
        // The modulo by 255 keeps this alpha within 0 to 254, so an entry meant to be translucent
        // can't come out opaque.
        const int alpha = i >= n - translucent ? (i * 37) % 255 : 255;
        // Blue alone (255 - i) differs for each entry up to n = 256, so no two entries are equal
        // and n is also the number of distinct colours.
        table.append(qRgba((i * 73) % 256, (i * 151) % 256, 255 - i, alpha));
    }
    image.setColorTable(table);
    // Stepping by 7 reaches every index only if n is no multiple of 7 and there are at least n
    // pixels. The 37 x 9 size gives 333 pixels, enough for 256 colours.
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, uint((y * size.width() + x) * 7 % n));
    }
    return image;
}

// Type and data length of each chunk, in file order.
QVector<QPair<QByteArray, int>> chunkList(const QByteArray &png)
{
    QVector<QPair<QByteArray, int>> chunks;
    // Starts after the 8-byte signature. A chunk takes 12 bytes besides its data: length, type and
    // CRC, 4 each.
    for (int at = 8; at + 12 <= png.size();) {
        const auto *p = reinterpret_cast<const uchar *>(png.constData() + at);
        const int length = int(quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3]);
        chunks.append({png.mid(at + 4, 4), length});
        at += length + 12;
    }
    return chunks;
}

// An iCCP chunk whose profile header names the colour space (bytes 16 to 19).
QByteArray iccpChunk(const char *space)
{
    QByteArray profile(128, '\0');
    profile.replace(16, 4, space);
    // An iCCP chunk holds a name, its null terminator, a compression method byte of 0, then a zlib
    // stream. qCompress() puts a 4-byte length before that stream, which mid(4) cuts off.
    return PngBytes::chunk("iCCP", QByteArray("p\0\0", 3) + qCompress(profile).mid(4));
}

// All four entries are used, so withColour really puts a coloured pixel into the picture instead
// of leaving an unused table entry.
QImage grayLevels(bool withColour)
{
    QImage image(11, 5, QImage::Format_Indexed8);
    image.setColorTable({qRgb(0, 0, 0), qRgb(119, 119, 119), qRgb(255, 255, 255),
                         withColour ? qRgb(200, 10, 10) : qRgb(30, 30, 30)});
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, uint((x + y) % 4));
    }
    return image;
}

} // namespace

void TestPngEncoder::roundTrip_data()
{
    // The depth column is the smallest of 1, 2, 4 and 8 whose palette holds the colours: 5 colours
    // need 4 bits because 2 bits index only 4 entries, and 17 need 8.
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("colors");
    QTest::addColumn<int>("translucent");
    QTest::addColumn<int>("depth");
    const QSize odd(37, 9); // 37 pixels leave a part-filled last byte at depths 1, 2 and 4
    QTest::newRow("1 colour") << odd << 1 << 0 << 1;
    QTest::newRow("2 colours") << odd << 2 << 0 << 1;
    QTest::newRow("2 colours, tRNS") << odd << 2 << 1 << 1;
    QTest::newRow("3 colours") << odd << 3 << 0 << 2;
    QTest::newRow("4 colours, tRNS") << odd << 4 << 2 << 2;
    QTest::newRow("16 colours") << odd << 16 << 0 << 4;
    QTest::newRow("16 colours, tRNS") << odd << 16 << 5 << 4;
    QTest::newRow("17 colours") << odd << 17 << 0 << 8;
    QTest::newRow("256 colours") << odd << 256 << 0 << 8;
    QTest::newRow("256 colours, tRNS") << odd << 256 << 100 << 8;
    QTest::newRow("all translucent") << odd << 16 << 16 << 4;
    QTest::newRow("1 x 1") << QSize(1, 1) << 1 << 1 << 1;
    QTest::newRow("65535 x 1") << QSize(65535, 1) << 5 << 1 << 4;
    QTest::newRow("1 x 65535") << QSize(1, 65535) << 200 << 3 << 8;
}

void TestPngEncoder::roundTrip()
{
    QFETCH(QSize, size);
    QFETCH(int, colors);
    QFETCH(int, translucent);
    QFETCH(int, depth);
    const QImage image = indexedImage(size, colors, translucent);
    const QByteArray png = PngEncoder::encode(image, PngChunks());
    QVERIFY(!png.isEmpty());
    // Byte 24 is IHDR's bit depth: 8 signature bytes, 8 for length and type, 8 for width and
    // height. Byte 25 is the colour type, 3 for a palette.
    QCOMPARE(int(png.at(24)), depth);
    QCOMPARE(int(png.at(25)), 3);
    QVERIFY(PngEncoder::verify(png, image));

    // Both sides become ARGB32 because the encoder may reorder the palette, so indices can differ
    // while the colours must not.
    const QImage decoded = QImage::fromData(png, "png").convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(decoded.size(), size);
    QCOMPARE(decoded, image.convertToFormat(QImage::Format_ARGB32));

    QVector<QByteArray> types;
    int trnsLength = 0;
    for (const auto &chunk : chunkList(png)) {
        types.append(chunk.first);
        if (chunk.first == "tRNS")
            trnsLength = chunk.second;
    }
    // The whole list is compared, so an extra chunk, a second IDAT or a tRNS for an opaque picture
    // fails the test.
    QVector<QByteArray> expected{"IHDR", "PLTE", "tRNS", "IDAT", "IEND"};
    if (!translucent)
        expected.removeOne("tRNS");
    QCOMPARE(types, expected);
    // Translucent entries first, so tRNS stops at the last of them.
    QCOMPARE(trnsLength, translucent);
}

// Of 256 table entries the pixels use 0, 1 and 2, and entry 1 repeats entry 0. That leaves two
// colours and depth 1; counting the duplicate would give 2, and counting the unused entries 8.
void TestPngEncoder::onlyUsedDistinctColoursCount()
{
    QImage image = indexedImage(QSize(20, 20), 256, 0);
    QVector<QRgb> table = image.colorTable();
    table[1] = table[0];
    image.setColorTable(table);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, uint((x + y) % 3));
    }
    const QByteArray png = PngEncoder::encode(image, PngChunks());
    QCOMPARE(int(png.at(24)), 1);
    QVERIFY(PngEncoder::verify(png, image));
}

void TestPngEncoder::verifyRejectsOtherPixelsAndBrokenBytes()
{
    const QImage image = indexedImage(QSize(30, 20), 40, 4);
    const QByteArray png = PngEncoder::encode(image, PngChunks());
    QImage changed = image;
    // The last pixel goes from index 33 (599 * 7 % 40) to 34, both opaque and of different
    // colours, so a comparison that stops early would miss it.
    changed.setPixel(29, 19, (image.pixelIndex(29, 19) + 1) % 40);
    QVERIFY(!PngEncoder::verify(png, changed));
    QImage otherAlpha = image;
    // Only the table changes here: the indices stay equal, so verify() has to compare colours,
    // alpha included.
    otherAlpha.setColor(39, qRgba(1, 2, 3, 4));
    QVERIFY(!PngEncoder::verify(png, otherAlpha));
    // IEND takes the last 12 bytes and the IDAT CRC the 4 before it, so this cut also removes the
    // zlib checksum that ends the image data.
    QVERIFY(!PngEncoder::verify(png.left(png.size() - 20), image));
    QByteArray flipped = png;
    // Damages the first byte of that zlib checksum, leaving the compressed pixels themselves
    // intact.
    flipped[png.size() - 20] = char(flipped.at(png.size() - 20) ^ 0x55);
    QVERIFY(!PngEncoder::verify(flipped, image));
    QVERIFY(!PngEncoder::verify(QByteArray("not a png"), image));
}

void TestPngEncoder::refusesWhatItCannotEncode()
{
    QVERIFY(PngEncoder::encode(QImage(), PngChunks()).isEmpty());
    QVERIFY(PngEncoder::encode(QImage(4, 4, QImage::Format_ARGB32), PngChunks()).isEmpty());
    QImage outsideTable(4, 4, QImage::Format_Indexed8);
    outsideTable.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    // On an indexed image fill() sets the raw index, so every pixel points past the two-entry
    // table.
    outsideTable.fill(5);
    QVERIFY(PngEncoder::encode(outsideTable, PngChunks()).isEmpty());
}

// A gray ICC profile describes gray samples only: a decoder drops it from a
// palette file, so it goes only onto a gray result, and a colour result gets
// sRGB instead. A colour profile stays on a palette of grays.
void TestPngEncoder::grayProfileOnlyOnGray_data()
{
    QTest::addColumn<QByteArray>("profile");
    QTest::addColumn<QImage>("image");
    QTest::addColumn<int>("colorType");
    QTest::addColumn<QByteArray>("colourChunk");
    const QByteArray gray = iccpChunk("GRAY");
    const QByteArray rgb = iccpChunk("RGB ");
    QTest::newRow("gray profile, gray picture") << gray << grayLevels(false) << 0 << gray;
    QTest::newRow("gray profile, colour picture")
        << gray << grayLevels(true) << 3 << PngBytes::chunk("sRGB", QByteArray(1, '\0'));
    QTest::newRow("colour profile, gray picture") << rgb << grayLevels(false) << 3 << rgb;
}

void TestPngEncoder::grayProfileOnlyOnGray()
{
    QFETCH(QByteArray, profile);
    QFETCH(QImage, image);
    QFETCH(int, colorType);
    QFETCH(QByteArray, colourChunk);
    // Follows the profile in the source, so the carried data holds more than one colour chunk when
    // the encoder chooses.
    const QByteArray gama = PngBytes::chunk("gAMA", PngBytes::bigEndian(45455));
    const QByteArray source = PngBytes::withChunks(PngBytes::qtPng(image), profile + gama);
    const QByteArray png = PngEncoder::encode(image, PngChunks::fromPng(source));
    QCOMPARE(int(png.at(25)), colorType);
    // Offset 33 is the first byte after IHDR, so the expected chunk must be the very next one.
    QCOMPARE(png.mid(33, colourChunk.size()), colourChunk);
    // A dropped gray profile must be gone from the whole file, not merely moved behind sRGB.
    QCOMPARE(png.contains("iCCP"), colourChunk.contains("iCCP"));
    QVERIFY(PngEncoder::verify(png, image));
    QCOMPARE(QImage::fromData(png, "png").convertToFormat(QImage::Format_ARGB32),
             image.convertToFormat(QImage::Format_ARGB32));
}

LUMO_TEST_MAIN(TestPngEncoder)
#include "tst_pngencoder.moc"
