/*
 * Checks the progress line of the terminal: its layout, its fit to the width, the exact bytes
 * drawn and the escaping of unprintable names. The setters change the state and draw to the given
 * stream at once, while line() returns the same text for comparison without reading the stream.
 */
#include "LumoTest.h"
#include "TerminalProgress.h"

#include <cstdio>

class TestTerminalProgress : public QObject
{
    Q_OBJECT
private slots:
    void lineShowsTotalCountStatusAndFile();
    void longNamesLoseTheirBeginning();
    void redrawsOnlyOnChangeAndClears();
    void printable_data();
    void printable();
};

void TestTerminalProgress::lineShowsTotalCountStatusAndFile()
{
    TerminalProgress progress(stderr, 100);
    // Before anything is set there is only the bar and the percentage; count, status and file take
    // no room.
    QCOMPARE(progress.line(), QStringLiteral("[--------------------]   0%"));
    progress.setTotalProgress(45);
    progress.setFilesCount(3, 10);
    progress.setStatus("COMPRESSING");
    progress.setCurrentFile("/in/photos/beach.png");
    progress.setFileProgress(7);
    // Each of the 20 cells stands for 5%, so 45% fills 9. The file is shown without its folder,
    // followed by its own percentage.
    QCOMPARE(progress.line(), QStringLiteral("[#########-----------]  45%  3/10  COMPRESSING  beach.png   7%"));
    // Values above 100 are held at 100, so the bar cannot outgrow its 20 cells.
    progress.setTotalProgress(250);
    QVERIFY(progress.line().startsWith("[####################] 100%"));
}

void TestTerminalProgress::longNamesLoseTheirBeginning()
{
    TerminalProgress progress(stderr, 60);
    progress.setStatus("COMPRESSING");
    progress.setCurrentFile("/in/" + QString(80, 'x') + "-end.png");
    const QString line = progress.line();
    // One less than the width of 60, which leaves the last column free. The dots replace the start
    // of the name, so its ending and the percentage stay visible.
    QCOMPARE(line.size(), 59);
    QVERIFY(line.contains("...x"));
    QVERIFY(line.endsWith("-end.png   0%"));
}

void TestTerminalProgress::redrawsOnlyOnChangeAndClears()
{
    char *buffer = nullptr;
    size_t size = 0;
    // Collects the output in memory. The buffer and size are valid once the stream is closed, and
    // the buffer is then freed by the caller.
    FILE *stream = open_memstream(&buffer, &size);
    {
        // The inner block ends the progress object before its stream is closed.
        TerminalProgress progress(stream, 80);
        progress.setTotalProgress(10);
        progress.setTotalProgress(10);
        progress.clear();
        progress.clear();
    }
    std::fclose(stream);
    const QByteArray written(buffer, int(size));
    std::free(buffer);
    // One drawing and one clearing for four calls: the repeated value and the second clear() write
    // nothing. The return moves to the line start, and \033[K erases what an earlier, longer line
    // left behind.
    QCOMPARE(written, QByteArray("\r[##------------------]  10%\033[K\r\033[K"));
}

void TestTerminalProgress::printable_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << "/in/a b.png" << "/in/a b.png";
    QTest::newRow("newline, return, tab") << "a\nb\rc\td" << "a\\nb\\rc\\td";
    // Only the escape byte is rewritten. Without it the rest is plain text, and the terminal does
    // not clear its screen.
    QTest::newRow("escape sequence") << "x\x1b[2Jy" << "x\\x1b[2Jy";
    // A C1 control is two bytes in UTF-8: \x9b alone would be a different name.
    QTest::newRow("delete and C1") << QString("a\x7f") + QChar(0x9b) << "a\\x7f\\xc2\\x9b";
    // A backslash in the name is doubled, so a file really called a\x41.png cannot be taken for
    // one with an escaped byte.
    QTest::newRow("backslash") << "a\\x41.png" << "a\\\\x41.png";
    // A byte that is not UTF-8 sits in the string as 0xdc00 plus its value, so 0xdce9 is shown as
    // \xe9.
    QTest::newRow("bytes that are not UTF-8") << QString("caf") + QChar(0xdce9) + QChar(0xdcff) + ".png"
                                              << "caf\\xe9\\xff.png";
    QTest::newRow("letters beyond ASCII") << QString::fromUtf8("\xc3\xa4\xd0\xb6.png")
                                          << QString::fromUtf8("\xc3\xa4\xd0\xb6.png");
}

void TestTerminalProgress::printable()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(TerminalProgress::printable(text), shown);
}

LUMO_TEST_MAIN(TestTerminalProgress)
#include "tst_terminalprogress.moc"
