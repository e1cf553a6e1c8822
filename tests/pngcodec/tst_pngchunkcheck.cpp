/*
 * Feeds PngChunkCheck::problem() good, damaged and non-PNG bytes and compares the message it
 * returns. Inputs are fixture files or a good file with a hand-made chunk spliced in, whose
 * declared length need not match its data. An empty expectation means no problem may be reported;
 * otherwise the message must contain the given text.
 */
#include "LumoTest.h"
#include "PngChunkCheck.h"

#include <QtEndian>

namespace {

// Gives empty bytes if the file cannot be opened.
QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(LUMO_FUZZ_FIXTURES "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The length field is free of data.size(), and the CRC is four zero bytes: a chunk declaring
// 100000 bytes with data "x" takes only 13.
QByteArray chunk(const QByteArray &type, quint32 declared, const QByteArray &data)
{
    char length[4];
    qToBigEndian(declared, length);
    return QByteArray(length, 4) + type + data + QByteArray(4, '\0');
}

// A good file with one more chunk put after its header.
QByteArray withChunkAfterHeader(const QByteArray &extra)
{
    const QByteArray good = fixture("good-2x2.png");
    // 33 is the 8-byte signature plus the IHDR chunk: 4 length, 4 type, 13 data and 4 CRC.
    return good.left(33) + extra + good.mid(33);
}

} // namespace

class TestPngChunkCheck : public QObject
{
    Q_OBJECT
private slots:
    void problems_data();
    void problems();
};

void TestPngChunkCheck::problems_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("problem");
    QTest::newRow("good file") << fixture("good-2x2.png") << QString();
    QTest::newRow("not PNG") << QByteArray("GIF89a and so on") << QString();
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("short IDAT is the decoder's") << fixture("short-idat.png") << QString();
    QTest::newRow("truncated header") << fixture("truncated-ihdr.png") << "more than the file holds";
    QTest::newRow("fuzzer: tEXt of 1.7 GB in 260 bytes") << fixture("text-chunk-claims-1.7GB.png")
                                                         << "tEXt declares 1761607717 bytes";
    // PNG limits a chunk length to 2^31 - 1, so 0x80000000 is the first value beyond it.
    QTest::newRow("length over 2^31") << withChunkAfterHeader(chunk("zTXt", 0x80000000u, "x")) << "impossible length";
    // An overlong IDAT is not reported, unlike an overlong tEXt.
    QTest::newRow("IDAT longer than the file") << withChunkAfterHeader(chunk("IDAT", 100000, "x")) << QString();
    QTest::newRow("data after IEND ignored") << fixture("good-2x2.png") + chunk("tEXt", 1000000, "x") << QString();
}

void TestPngChunkCheck::problems()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, problem);
    const QString found = PngChunkCheck::problem(data);
    if (problem.isEmpty())
        QCOMPARE(found, QString());
    else
        QVERIFY2(found.contains(problem), qPrintable(found));
}

LUMO_TEST_MAIN(TestPngChunkCheck)
#include "tst_pngchunkcheck.moc"
