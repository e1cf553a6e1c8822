// Runs the real lumo-png-cli on items the search must not take.
#include "LumoTest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <sys/stat.h>

namespace {

// Fills a 24 by 24 picture with noise from a linear congruential generator, so the same seed gives
// the same pixels and another seed another picture. The QVERIFY at the end returns from this
// helper only; by default the calling test carries on and is still marked as failed.
void savePng(const QString &path, int seed)
{
    QImage image(24, 24, QImage::Format_RGB32);
    // Unsigned arithmetic wraps modulo 2^32, so a large product is well defined. The + 1 gives
    // seed 0 a nonzero start as well.
    quint32 state = quint32(seed) * 2654435761u + 1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            // Dropping the low byte discards the weakest bits of such a generator and leaves 24
            // bits, just enough for red, green and blue.
            image.setPixel(x, y, state >> 8);
        }
    // QImage::save does not create missing folders, so the parent has to exist first.
    QDir().mkpath(QFileInfo(path).path());
    QVERIFY(image.save(path, "PNG"));
}

struct Result
{
    // Stays -1 when the CLI did not start or did not finish in time, which matches neither the 0
    // nor the 1 that the tests expect.
    int exitCode = -1;
    QString err;
    QJsonObject report;
};

// A hang is a failure, never a stuck test: the CLI is killed after a minute.
Result runCli(const QStringList &arguments, const QString &home)
{
    QProcess cli;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Both variables lead into the test's own folder, so settings looked up through them are not
    // those of the person running the tests.
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/.config");
    cli.setProcessEnvironment(env);
    cli.start(LUMO_CLI_BINARY, QStringList{"--defaults", "--json"} + arguments);
    Result result;
    if (!cli.waitForFinished(60000)) {
        cli.kill();
        // kill() only sends the signal; this second wait lets the process end before the QProcess
        // object is destroyed.
        cli.waitForFinished();
        return result;
    }
    result.exitCode = cli.exitCode();
    result.err = QString::fromLocal8Bit(cli.readAllStandardError());
    // Output that is not a JSON object becomes an empty object, so a broken report shows up later
    // as an empty source list and a failed count of 0.
    result.report = QJsonDocument::fromJson(cli.readAllStandardOutput()).object();
    return result;
}

// Sorted, so the tests do not depend on the order in which the CLI reports its files. Expected
// lists have to be written in sorted order too.
QStringList sources(const QJsonObject &report)
{
    QStringList list;
    for (const QJsonValue &file : report.value("files").toArray())
        list << file.toObject().value("source").toString();
    list.sort();
    return list;
}

} // namespace

class TestSearchCli : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void itemsNotTakenFailTheRun_data();
    void itemsNotTakenFailTheRun();
    void earlierRunsUnderTheDestinationLeftOut();
    void hugeChunkRefusedBeforeDecoding();

private:
    QString path(const QString &relative) const { return m_dir->path() + '/' + relative; }
    QScopedPointer<QTemporaryDir> m_dir;
};

// Runs before every test and every data row. Resetting the pointer deletes the previous
// QTemporaryDir, which removes its folder, so no run sees the files of an earlier one.
void TestSearchCli::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    QDir().mkpath(path("home"));
    QDir().mkpath(path("dest"));
}

void TestSearchCli::itemsNotTakenFailTheRun_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("link x.png to a FIFO") << "fifo" << "is a FIFO";
    QTest::newRow("link zeros.png to /dev/zero") << "device" << "is a device";
    QTest::newRow("dangling link") << "dangling" << "is a link to nothing";
}

void TestSearchCli::itemsNotTakenFailTheRun()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    savePng(path("in/good.png"), 1);
    const QString item = path("in/x.png");
    if (kind == "fifo") {
        // The FIFO lies beside the folder "in", not inside it, so the search can meet it only
        // through the link x.png.
        QCOMPARE(::mkfifo(QFile::encodeName(path("fifo")).constData(), 0644), 0);
        QVERIFY(QFile::link(path("fifo"), item));
    } else {
        QVERIFY(QFile::link(kind == "device" ? QStringLiteral("/dev/zero") : path("nothing"), item));
    }

    const Result result = runCli({"--dest", path("dest"), path("in")}, path("home"));
    // One refused item is enough for exit code 1, yet the report still lists good.png, and the
    // failed total of 1 shows that the good file was not counted as a failure.
    QCOMPARE(result.exitCode, 1);
    // The message has to name the link itself, not the file it points to.
    QVERIFY2(result.err.contains("lumo-png-cli: " + item + ": " + message), qPrintable(result.err));
    QCOMPARE(sources(result.report), QStringList({path("in/good.png"), item}));
    QCOMPARE(result.report.value("totals").toObject().value("failed").toInt(), 1);
}

void TestSearchCli::earlierRunsUnderTheDestinationLeftOut()
{
    savePng(path("shots/a.png"), 2);
    savePng(path("shots/b.png"), 3);
    // Source and destination are the same folder, so whatever the first run writes lies in the
    // path of the second search.
    const Result first = runCli({"--dest", path("shots"), path("shots")}, path("home"));
    QCOMPARE(first.exitCode, 0);
    QCOMPARE(sources(first.report), QStringList({path("shots/a.png"), path("shots/b.png")}));
    // Longer than one second, so that the clock shows a different second when the next run starts.
    QTest::qWait(1100); // the next run gets a folder of its own

    const Result second = runCli({"--dest", path("shots"), path("shots")}, path("home"));
    QCOMPARE(second.exitCode, 0);
    // The same two sources as before: pictures written by the first run must not come back as
    // input.
    QCOMPARE(sources(second.report), QStringList({path("shots/a.png"), path("shots/b.png")}));
    QCOMPARE(second.err.count("Left out 1 earlier run folder"), 1);
}

void TestSearchCli::hugeChunkRefusedBeforeDecoding()
{
    // Found by the fuzzer: 260 bytes whose tEXt chunk made the decoder clear 1.7 GB.
    savePng(path("in/good.png"), 4);
    // The file goes next to a good picture, so the failed total of 1 below also shows that the
    // good one got through.
    QVERIFY(QFile::copy(QStringLiteral(LUMO_FUZZ_FIXTURES "/text-chunk-claims-1.7GB.png"), path("in/claims.png")));
    const Result result = runCli({"--dest", path("dest"), path("in")}, path("home"));
    QCOMPARE(result.exitCode, 1);
    // The message repeats the length that the chunk claims, far more than the 260 bytes of the
    // whole file, so the refusal rests on the declared size.
    QVERIFY2(result.err.contains(path("in/claims.png") + ": not a readable PNG image (PNG chunk tEXt declares 1761607717 bytes"),
             qPrintable(result.err));
    QCOMPARE(result.report.value("totals").toObject().value("failed").toInt(), 1);
}

LUMO_TEST_MAIN(TestSearchCli)
#include "tst_searchcli.moc"
