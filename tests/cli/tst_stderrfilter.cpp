#include "LumoTest.h"
#include "StderrFilter.h"

#include <QTemporaryFile>

#include <fcntl.h>
#include <unistd.h>

// What libraries write to standard error is sorted line by line: their own
// noise goes, everything else reaches the real standard error.
class TestStderrFilter : public QObject
{
    Q_OBJECT
private slots:
    void sortsLines_data();
    void sortsLines();
};

void TestStderrFilter::sortsLines_data()
{
    QTest::addColumn<QByteArrayList>("writes");
    QTest::addColumn<QByteArray>("passed");
    QTest::newRow("one libpng message")
        << QByteArrayList{"libpng error: Read Error", "\n"} << QByteArray();
    // Two jobs' messages interleaved: each message and each line end is one write.
    QTest::newRow("two interleaved libpng messages")
        << QByteArrayList{"libpng error: Write Error", "libpng error: Read Error", "\n", "\n"} << QByteArray();
    QTest::newRow("another library's line passes")
        << QByteArrayList{"libpng warning: x\n", "AddressSanitizer: report\n"} << QByteArray("AddressSanitizer: report\n");
    QTest::newRow("an unfinished last line passes")
        << QByteArrayList{"last words"} << QByteArray("last words");
}

void TestStderrFilter::sortsLines()
{
    QFETCH(QByteArrayList, writes);
    QFETCH(QByteArray, passed);
    QTemporaryFile terminal;
    QVERIFY(terminal.open());
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(terminal.handle(), STDERR_FILENO);
    {
        const StderrFilter filter;
        for (const QByteArray &bytes : writes)
            QCOMPARE(::write(STDERR_FILENO, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
    }
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    terminal.seek(0);
    QCOMPARE(terminal.readAll(), passed);
}

LUMO_TEST_MAIN(TestStderrFilter)
#include "tst_stderrfilter.moc"
