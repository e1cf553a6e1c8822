#include "LumoTest.h"
#include "PngBytes.h"
#include "PngChunks.h"
#include "PngEncoder.h"

using PngBytes::chunk;

// The colour and size chunks travel byte for byte from a source into our
// encoder's output, nothing else does, and no input, however broken, makes
// the parser read outside the bytes it was given.
class TestPngChunks : public QObject
{
    Q_OBJECT
private slots:
    void carriedIntoOurEncoding();
    void metadataOnlyWhenAsked();
    void animatedSource();
    void brokenInputGivesNothing_data();
    void brokenInputGivesNothing();
    void everyTruncationIsSafe();
};

namespace {

QImage picture()
{
    QImage image(9, 7, QImage::Format_Indexed8);
    image.setColorTable({qRgb(200, 10, 10), qRgba(0, 0, 255, 100), qRgb(0, 250, 0)});
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, uint((x + 2 * y) % 3));
    }
    return image;
}

// What a source may carry: an ICC profile and a print size we keep, text we drop.
const QByteArray iccp = chunk("iCCP", QByteArray("profile\0\0", 9) + QByteArray(40, 'x'));
const QByteArray phys = chunk("pHYs", PngBytes::bigEndian(5906) + PngBytes::bigEndian(5906) + QByteArray(1, 1));
const QByteArray text = chunk("tEXt", QByteArray("Title\0secret", 12));

QByteArray source()
{
    return PngBytes::withChunks(PngBytes::qtPng(picture()), iccp + phys + text);
}

} // namespace

void TestPngChunks::carriedIntoOurEncoding()
{
    const PngChunks chunks = PngChunks::fromPng(source());
    QVERIFY(!chunks.isEmpty());
    QVERIFY(!chunks.isAnimated());
    QCOMPARE(chunks.bytes(), iccp + phys);

    const QByteArray png = PngEncoder::encode(picture(), chunks);
    // Right after the signature and IHDR, before PLTE.
    QCOMPARE(png.mid(33, iccp.size() + phys.size()), iccp + phys);
    QVERIFY(!png.contains("tEXt"));
    QVERIFY(PngEncoder::verify(png, picture()));
}

// Text, EXIF and time chunks travel only when kept, each one, from before or
// after the image data.
void TestPngChunks::metadataOnlyWhenAsked()
{
    const QByteArray time = chunk("tIME", QByteArray("\x07\xe8\x05\x01\x0e\x03\x3b", 7));
    QByteArray png = source();
    png.insert(png.size() - 12, time);
    QCOMPARE(PngChunks::fromPng(png).bytes(), iccp + phys);
    const QByteArray kept = PngChunks::fromPng(png, true).bytes();
    QVERIFY(kept.startsWith(iccp + phys + text));
    QVERIFY(kept.endsWith(time));
    QCOMPARE(kept.count("tEXt"), 2); // ours and the comment the source's writer put in
}

void TestPngChunks::animatedSource()
{
    const QByteArray actl = chunk("acTL", PngBytes::bigEndian(2) + PngBytes::bigEndian(0));
    const PngChunks chunks = PngChunks::fromPng(PngBytes::withChunks(PngBytes::qtPng(picture()), actl));
    QVERIFY(chunks.isAnimated());
    QVERIFY(!PngChunks::fromPng(source()).isAnimated());
}

void TestPngChunks::brokenInputGivesNothing_data()
{
    QTest::addColumn<QByteArray>("png");
    QTest::addColumn<bool>("keepsPhys");
    const QByteArray good = source();
    QByteArray huge = good;
    huge.replace(33, 4, QByteArray("\xff\xff\xff\xff", 4)); // the length of the iCCP chunk
    QByteArray pastEnd = good;
    pastEnd.replace(33, 4, PngBytes::bigEndian(quint32(good.size())));
    QByteArray badCrc = good;
    badCrc[33 + iccp.size() - 1] = char(badCrc.at(33 + iccp.size() - 1) ^ 1);
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("not a png") << QByteArray("GIF89a plus a few more bytes to read") << false;
    QTest::newRow("signature only") << good.left(8) << false;
    QTest::newRow("length 0xffffffff") << huge << false;
    QTest::newRow("length past the end") << pastEnd << false;
    QTest::newRow("no IEND") << good.left(good.size() - 12) << false;
    QTest::newRow("IHDR not first") << good.left(8) + phys + good.mid(8) << false;
    QTest::newRow("bad CRC: that chunk is left out") << badCrc << true;
}

void TestPngChunks::brokenInputGivesNothing()
{
    QFETCH(QByteArray, png);
    QFETCH(bool, keepsPhys);
    const PngChunks chunks = PngChunks::fromPng(png);
    QCOMPARE(chunks.bytes(), keepsPhys ? phys : QByteArray());
    QCOMPARE(chunks.isEmpty(), !keepsPhys);
}

void TestPngChunks::everyTruncationIsSafe()
{
    const QByteArray good = source();
    for (int size = 0; size < good.size(); ++size) {
        // A copy of exactly this size, so that a read past it is a read past the heap block.
        const QByteArray cut(good.constData(), size);
        QVERIFY(PngChunks::fromPng(cut).isEmpty());
        QVERIFY(!PngEncoder::verify(cut, picture()));
    }
}

LUMO_TEST_MAIN(TestPngChunks)
#include "tst_pngchunks.moc"
