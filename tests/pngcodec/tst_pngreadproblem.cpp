/*
 * Checks the text PngReadProblem::describe returns for one generated PNG, whole, cut short or with
 * a broken header checksum, and for bytes that are no PNG. An empty text stands for both a sound
 * file and a foreign one.
 */
#include "LumoTest.h"
#include "PngBytes.h"
#include "PngReadProblem.h"

// libpng's reason for refusing a PNG reaches us as text, and a sound or
// foreign file gives none.
class TestPngReadProblem : public QObject
{
    Q_OBJECT
private slots:
    void describes_data();
    void describes();
};

namespace {

QByteArray soundPng()
{
    QImage image(64, 48, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        // The channels stay within a byte: red ends at 252, green at 235 and alpha at 191. Alpha
        // starts at 128, so the picture is partly transparent throughout.
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba(x * 4, y * 5, (x * y) % 256, 128 + x));
    }
    return PngBytes::qtPng(image);
}

QByteArray withIhdrCrcBroken(QByteArray png)
{
    // Byte 29 is the first of the IHDR checksum. The parameter is a copy, so the caller's sound
    // bytes stay whole.
    png[8 + 8 + 13] = char(png.at(8 + 8 + 13) ^ 0xff);
    return png;
}

} // namespace

void TestPngReadProblem::describes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    const QByteArray png = soundPng();
    QTest::newRow("sound") << png << QString();
    QTest::newRow("not a PNG") << QByteArray("not a png at all") << QString();
    QTest::newRow("cut in its image data") << png.left(png.size() / 2) << QStringLiteral("libpng error: Read Error");
    QTest::newRow("header checksum") << withIhdrCrcBroken(png) << QStringLiteral("libpng error: IHDR: CRC error");
    QTest::newRow("signature only") << png.left(8) << QStringLiteral("libpng error: Read Error");
}

void TestPngReadProblem::describes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    QCOMPARE(PngReadProblem::describe(bytes), expected);
}

LUMO_TEST_MAIN(TestPngReadProblem)
#include "tst_pngreadproblem.moc"
