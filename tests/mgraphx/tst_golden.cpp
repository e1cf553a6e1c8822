#include "ColorReducer.h"
#include "LumoTest.h"

#include <QCryptographicHash>

// Pins the palette and every pixel index of reductions of a few small drawn
// pictures (landscape, artwork with alpha, gray, gray with alpha, palette
// file), so that a change of the engine cannot alter its output unnoticed.
// The expected digests are in tests/data/engine/golden.txt.
class TestGolden : public QObject
{
    Q_OBJECT
private slots:
    void reductionIsUnchanged_data();
    void reductionIsUnchanged();
};

namespace {

QString engineData(const QString &name)
{
    return QStringLiteral(LUMO_TEST_DATA "/engine/") + name;
}

QByteArray digest(const QImage &image)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (QRgb c : image.colorTable()) {
        const char bytes[4] = {char(c >> 24), char(c >> 16), char(c >> 8), char(c)};
        hash.addData(bytes, 4);
    }
    for (int y = 0; y < image.height(); ++y)
        hash.addData(reinterpret_cast<const char *>(image.constScanLine(y)), image.width());
    return hash.result().toHex();
}

} // namespace

void TestGolden::reductionIsUnchanged_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("colors");
    QTest::addColumn<bool>("dither");
    QTest::addColumn<QByteArray>("expected");

    QFile golden(engineData(QStringLiteral("golden.txt")));
    QVERIFY(golden.open(QIODevice::ReadOnly | QIODevice::Text));
    // Lines: file colours dither(0/1) sha1-of-colour-table-and-indices
    while (!golden.atEnd()) {
        const QList<QByteArray> fields = golden.readLine().simplified().split(' ');
        if (fields.size() != 4 || fields[0].startsWith('#'))
            continue;
        QTest::addRow("%s, %s colours, dither %s", fields[0].constData(), fields[1].constData(), fields[2].constData())
            << QString::fromUtf8(fields[0]) << fields[1].toInt() << (fields[2] == "1") << fields[3];
    }
}

void TestGolden::reductionIsUnchanged()
{
    QFETCH(QString, file);
    QFETCH(int, colors);
    QFETCH(bool, dither);
    QFETCH(QByteArray, expected);

    const QImage source(engineData(file));
    QVERIFY(!source.isNull());
    MGraphX::ColorReducer reducer(source);
    reducer.setDither(dither);
    const QImage result = reducer.reduce(colors);
    QCOMPARE(result.size(), source.size());
    QCOMPARE(digest(result), expected);
}

LUMO_TEST_MAIN(TestGolden)
#include "tst_golden.moc"
