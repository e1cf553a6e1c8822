/*
 * Checks that file names survive the trip from bytes to QString and back, even when they are not
 * valid UTF-8. The codec is installed once as the locale codec, and the other tests reach it
 * through QFile, QDir and QTextCodec as ordinary code would. A table covers the ways a name can
 * break UTF-8, a stream decoder is cut at each position, and a real file is created and found
 * again.
 */
#include "LumoTest.h"
#include "PathCodec.h"

#include <QTextDecoder>

#include <memory>

class TestPathCodec : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void namesComeBackByteForByte_data();
    void namesComeBackByteForByte();
    void splitReadsGiveTheSameText();
    void filesWithRawNamesOpenAgain();
};

// Qt Test runs this slot before the others and skips them if it fails, so none of them runs with a
// different locale codec.
void TestPathCodec::initTestCase()
{
    PathCodec::installForLocale();
    QCOMPARE(QTextCodec::codecForLocale()->name(), QByteArray("UTF-8 with raw bytes"));
}

// The raw column says whether the name holds a byte outside valid UTF-8. In the shown column each
// such byte becomes \x and two hex digits.
void TestPathCodec::namesComeBackByteForByte_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("raw");
    QTest::newRow("ASCII") << QByteArray("/in/a b.png") << "/in/a b.png" << false;
    QTest::newRow("UTF-8 letters, 4-byte sign") << QByteArray("\xc3\xa4\xd0\xb6\xf0\x9f\x98\x80.png")
                                                << QString::fromUtf8("\xc3\xa4\xd0\xb6\xf0\x9f\x98\x80.png") << false;
    QTest::newRow("Latin-1 name") << QByteArray("caf\xe9.png") << "caf\\xe9.png" << true;
    QTest::newRow("bytes never in UTF-8") << QByteArray("\xff\xfe\xc0\xc1\xf5.png")
                                          << "\\xff\\xfe\\xc0\\xc1\\xf5.png" << true;
    QTest::newRow("lone continuation") << QByteArray("a\x80\xbf") << "a\\x80\\xbf" << true;
    // A lax decoder would read these two bytes as a slash. The name would gain a path separator
    // and come back as one byte.
    QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << "\\xc0\\xaf" << true;
    // These bytes would decode to U+D800, half of a surrogate pair, which UTF-8 does not allow.
    // They are kept as three raw bytes.
    QTest::newRow("encoded surrogate") << QByteArray("\xed\xa0\x80") << "\\xed\\xa0\\x80" << true;
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << "\\xf4\\x90\\x80\\x80" << true;
    // Two bytes of a three-byte sequence. The end of the name must release them as raw bytes
    // instead of dropping them.
    QTest::newRow("cut sequence at the end") << QByteArray("x\xe2\x82") << "x\\xe2\\x82" << true;
    QTest::newRow("cut sequence before ASCII") << QByteArray("\xe2\x82z") << "\\xe2\\x82z" << true;
    // The sign before takes two UTF-16 units, and the raw byte must not be mixed up with that
    // pair.
    QTest::newRow("raw byte after a 4-byte sign") << QByteArray("\xf0\x9f\x98\x80\xff")
                                                  << QString::fromUtf8("\xf0\x9f\x98\x80") + "\\xff" << true;
}

void TestPathCodec::namesComeBackByteForByte()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    QFETCH(bool, raw);
    const QString name = QFile::decodeName(bytes);
    QCOMPARE(QFile::encodeName(name), bytes);
    QCOMPARE(PathCodec::bytesOf(name), bytes);
    QCOMPARE(PathCodec::hasRawBytes(name), raw);
    QCOMPARE(PathCodec::shown(name), shown);
}

void TestPathCodec::splitReadsGiveTheSameText()
{
    // A stream (a list of names read in pieces) cut inside a sequence.
    const QByteArray bytes("caf\xc3\xa9 \xf0\x9f\x98\x80 \xff\xe2\x82\xac \xe2\x82 end");
    // The text decoded in one go is the measure for each cut. The broken sequence is followed by "
    // end", so a stream also sees the byte that proves it incomplete.
    const QString whole = QFile::decodeName(bytes);
    for (int cut = 1; cut < bytes.size(); ++cut) {
        // A decoder remembers unfinished bytes between calls, so each cut needs a fresh one. The
        // caller owns it.
        const std::unique_ptr<QTextDecoder> decoder(QTextCodec::codecForLocale()->makeDecoder());
        // Decoded in a statement of its own, because the order of two calls within one expression
        // is not fixed. With a cut at 4 the head ends in \xc3, which has to wait for \xa9.
        const QString head = decoder->toUnicode(bytes.left(cut));
        QCOMPARE(head + decoder->toUnicode(bytes.mid(cut)), whole);
    }
}

// Goes through the real file system, which must accept names that are not UTF-8. The name read
// from the folder has to lead back to the same file.
void TestPathCodec::filesWithRawNamesOpenAgain()
{
    QTemporaryDir dir;
    const QString path = dir.path() + '/' + QFile::decodeName("\xff-caf\xe9.png");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();
    const QStringList names = QDir(dir.path()).entryList(QDir::Files);
    QCOMPARE(names.size(), 1);
    QCOMPARE(QFile::encodeName(names.at(0)), QByteArray("\xff-caf\xe9.png"));
    QVERIFY(QFileInfo(dir.path() + '/' + names.at(0)).isFile());
}

LUMO_TEST_MAIN(TestPathCodec)
#include "tst_pathcodec.moc"
