/*
 * Builds CliReport objects by hand from file results and copy records, then checks what comes out
 * of them: the totals, the text summary and the JSON document. No batch runs and no image is read,
 * so the expected numbers follow from the values passed to entry(). The mixed batch of fourFiles()
 * serves the counting, summary and JSON tests, so a changed number there moves the expectations in
 * all three. Sizes and percentages have tables of their own, because their rounding has edge
 * cases. The path test installs a process-wide text codec before it decodes a name.
 */
#include "CliReport.h"
#include "LumoTest.h"
#include "PathCodec.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name without that ending, which then runs once per row.
class TestCliReport : public QObject
{
    Q_OBJECT
private slots:
    void savedSizeLikeTheSizeDisplay_data();
    void savedSizeLikeTheSizeDisplay();
    void countsAndTotals();
    void percentLikeTheSizeDisplay_data();
    void percentLikeTheSizeDisplay();
    void summary();
    void jsonDocument();
    void emptyReport();
    void pathsThatAreNotUtf8KeepTheirBytes();
    void rescuedAndBelowTarget();
};

namespace {

// Fills the fields that follow from the outcome and leaves road, flagged, rescued and target at
// their defaults. A test that needs other values changes the returned copy before adding it.
FileResult entry(const QString &source, qint64 before, qint64 after, FileResult::Outcome outcome,
                 const QString &error = QString())
{
    FileResult r;
    r.source = source;
    r.outcome = outcome;
    // Only these two outcomes leave a file in the run folder. Failed and NotDone get no written
    // path and no fidelity.
    const bool written = outcome == FileResult::Outcome::Converted || outcome == FileResult::Outcome::KeptSource;
    // The doubled slash is on purpose: "/in//a.png" gives "/run//a.png", and jsonDocument()
    // expects "/run/a.png", so the report has to tidy the path itself.
    r.written = written ? "/run//" + source.section('/', -1) : QString();
    r.bytesBefore = before;
    r.bytesAfter = after;
    r.reason = outcome == FileResult::Outcome::KeptSource ? "larger" : QString();
    // -1 means that no fidelity was measured. The JSON must turn it into null, not print it as a
    // number.
    r.fidelity = written ? 97.5 : -1;
    r.error = error;
    return r;
}

// Converted, kept, failed, not attempted; one flagged; two copies, one failed.
CliReport fourFiles()
{
    CliReport report;
    // Doubled slashes here and in the first source path let the output tests see whether paths are
    // tidied.
    report.setRunFolder("/run//");
    FileResult a = entry("/in//a.png", 1000, 250, FileResult::Outcome::Converted);
    // The first file leaves the defaults behind: it takes the other road, has a fidelity of its
    // own and is the one flagged result.
    a.road = FileResult::Road::HighFidelity;
    a.fidelity = 41.25;
    a.flagged = true;
    report.addFile(a);
    report.addFile(entry("/in/b.png", 500, 500, FileResult::Outcome::KeptSource));
    // A failed file still has a size before. If it were counted, the total before would be 1800
    // instead of 1500.
    report.addFile(entry("/in/c.png", 300, 0, FileResult::Outcome::Failed, "Could not read the image"));
    report.addFile(entry("/in/d.png", 0, 0, FileResult::Outcome::NotDone, "not done: the batch was stopped"));
    // The three values are source, written path and error. An empty error marks a copy that
    // worked; the next one has an error and no written path.
    report.addCopy({"/in/notes.txt", "/run/notes.txt", QString()});
    report.addCopy({"/in/gone.bin", QString(), "could not be copied"});
    return report;
}

} // namespace

// Decimals shrink as the number grows: 1.00, 15.0, 512. The unit changes at 1024, not at 1000, so
// 1023 bytes stay in B with four digits.
void TestCliReport::savedSizeLikeTheSizeDisplay_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("unit");
    QTest::newRow("0") << qint64(0) << "0.00" << "B";
    QTest::newRow("1023") << qint64(1023) << "1023" << "B";
    QTest::newRow("1024") << qint64(1024) << "1.00" << "KB";
    QTest::newRow("512 KB") << qint64(512 * 1024) << "512" << "KB";
    QTest::newRow("15 MB") << qint64(15) * 1024 * 1024 << "15.0" << "MB";
    // 5 * 512 MB is 2560 MB, or 2.50 GB. The qint64 comes first so that the whole product is
    // computed in 64 bits; as plain int it would overflow.
    QTest::newRow("2.5 GB") << qint64(5) * 512 * 1024 * 1024 << "2.50" << "GB";
    // TB is the last unit, so larger values keep growing in it instead of moving on.
    QTest::newRow("beyond TB") << qint64(3000) * 1024 * 1024 * 1024 * 1024 << "3000" << "TB";
}

void TestCliReport::savedSizeLikeTheSizeDisplay()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, number);
    QFETCH(QString, unit);
    CliReport report;
    // The extra byte on both sides makes the saving exactly the row's value while the result is
    // never empty. The row for 0 becomes 1 byte before and 1 after.
    report.addFile(entry("/in/a.png", bytes + 1, 1, FileResult::Outcome::Converted));
    // The two strings go in with one call, so a percent sign inside the first could not be
    // replaced by the second. The byte count then fills the remaining %3.
    const QString saved = QString("Saved: %1 %2 (%3 bytes)").arg(number, unit).arg(bytes);
    QVERIFY2(report.summaryText().contains(saved), qPrintable(report.summaryText()));
}

// Ties each outcome of fourFiles() to its own counter. The file not attempted has no counter in
// the totals and is found through notAttempted().
void TestCliReport::countsAndTotals()
{
    const CliReport report = fourFiles();
    const BatchTotals totals = report.totals();
    QCOMPARE(totals.converted, 1);
    QCOMPARE(totals.keptSource, 1);
    QCOMPARE(totals.failed, 1);
    QCOMPARE(totals.flagged, 1);
    QCOMPARE(report.copyFailedCount(), 1);
    QCOMPARE(report.notAttempted(), QStringList{"/in/d.png"});
    // Failed and untouched files count nowhere.
    QCOMPARE(totals.bytesBefore, qint64(1500));
    // 250 from the converted file plus 500 from the kept one. A kept source counts with the same
    // size on both sides, so it adds nothing to the saving but lowers the percentage.
    QCOMPARE(totals.bytesAfter, qint64(750));
    QCOMPARE(totals.bytesSaved(), qint64(750));
}

// The percentage is (before - after) / before, rounded to a whole number, and -1 stands for no
// percentage at all.
void TestCliReport::percentLikeTheSizeDisplay_data()
{
    QTest::addColumn<qint64>("before");
    QTest::addColumn<qint64>("after");
    QTest::addColumn<int>("percent");
    QTest::newRow("1000 -> 250") << qint64(1000) << qint64(250) << 75;
    // 3 of 8 bytes saved is 37.5%, which must become 38. Cutting off the fraction would give 37.
    QTest::newRow("8 -> 5, a half rounds up") << qint64(8) << qint64(5) << 38;
    // 995 of 1000 is 99.5%, shown as 100 although 5 bytes remain. The next row saves 99.4% and
    // stays at 99.
    QTest::newRow("half away from zero") << qint64(1000) << qint64(5) << 100;
    QTest::newRow("below a half") << qint64(1000) << qint64(6) << 99;
    QTest::newRow("nothing saved") << qint64(1000) << qint64(1000) << 0;
    // A result of 0 bytes gives no percentage rather than 100. With 0 bytes before there is
    // nothing to divide by, so the row below gives none either.
    QTest::newRow("nothing kept shows none") << qint64(1000) << qint64(0) << -1;
    QTest::newRow("nothing processed shows none") << qint64(0) << qint64(0) << -1;
}

void TestCliReport::percentLikeTheSizeDisplay()
{
    QFETCH(qint64, before);
    QFETCH(qint64, after);
    QFETCH(int, percent);
    CliReport report;
    report.addFile(entry("/in/a.png", before, after, FileResult::Outcome::Converted));
    QCOMPARE(report.totals().percentReduced(), percent);
}

// Checks whole lines including their line ends, so text added to the end of a line breaks the test
// too.
void TestCliReport::summary()
{
    CliReport report = fourFiles();
    const QString text = report.summaryText();
    // The doubled slash shrinks to one, but the closing slash of the run folder stays.
    QVERIFY2(text.contains("Run folder: /run/\n"), qPrintable(text));
    QVERIFY(text.contains("Files converted: 1, kept as source: 1, failed: 1\n"));
    QVERIFY(text.contains("Results that look different from their source: 1\n"));
    QVERIFY(text.contains("Files copied along: 1, failed: 1\n"));
    QVERIFY(text.contains("Bytes before: 1500, after: 750\n"));
    QVERIFY(text.contains("Saved: 750 B (750 bytes), reduced: 50%\n"));
    // The list of files not attempted closes the summary, one path per line, indented by two
    // spaces.
    QVERIFY(text.endsWith("Not attempted: 1\n  /in/d.png\n"));
    QVERIFY(!text.contains("Stopped"));

    // The fixture has a file that was not attempted, yet the summary says nothing of a stop until
    // this flag is set.
    report.setStopped(true);
    QVERIFY(report.summaryText().startsWith("Stopped: the remaining"));
    // The report is still marked as stopped here, and the summary must now name the lack of space.
    // This folder loses its closing slash, unlike the run folder.
    report.setSpaceExhausted("/full//dest/", 4096);
    QVERIFY(report.summaryText().contains("Stopped: not enough free space in /full/dest (4096 bytes needed"));

    // A name stays on its line.
    CliReport escaped;
    // The line break in the name must come out as a backslash and an n. Written raw, it would
    // split one path into two lines of the list.
    escaped.addFile(entry("/in/two\nlines.png", 0, 0, FileResult::Outcome::NotDone));
    QVERIFY(escaped.summaryText().endsWith("  /in/two\\nlines.png\n"));
}

// Parses the document back and reads it by key, so the order and spacing of the JSON text are free
// to change.
void TestCliReport::jsonDocument()
{
    CliReport report = fourFiles();
    report.setStopped(true);
    QJsonParseError error;
    const QByteArray json = report.json();
    const QJsonObject doc = QJsonDocument::fromJson(json, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    // Searches the whole document, so a path left untidied in any field fails here, even one not
    // compared below.
    QVERIFY(!json.contains("//"));

    QCOMPARE(doc.value("runFolder").toString(), QStringLiteral("/run/"));
    QCOMPARE(doc.value("stopped").toBool(), true);
    // isNull() is false for a missing key, which reads as undefined. These checks therefore demand
    // that the key is present and holds null.
    QVERIFY(doc.value("outOfSpace").isNull());
    const QJsonArray files = doc.value("files").toArray();
    QCOMPARE(files.size(), 4);

    const QJsonObject a = files.at(0).toObject();
    QCOMPARE(a.value("source").toString(), QStringLiteral("/in/a.png"));
    QCOMPARE(a.value("written").toString(), QStringLiteral("/run/a.png"));
    QCOMPARE(a.value("bytesBefore").toInt(), 1000);
    QCOMPARE(a.value("bytesAfter").toInt(), 250);
    QCOMPARE(a.value("kept").toString(), QStringLiteral("result"));
    QVERIFY(a.value("reason").isNull());
    QCOMPARE(a.value("road").toString(), QStringLiteral("high-fidelity"));
    QCOMPARE(a.value("fidelity").toDouble(), 41.25);
    QCOMPARE(a.value("flagged").toBool(), true);
    QVERIFY(a.value("error").isNull());

    const QJsonObject b = files.at(1).toObject();
    QCOMPARE(b.value("kept").toString(), QStringLiteral("source"));
    QCOMPARE(b.value("reason").toString(), QStringLiteral("larger"));
    // entry() sets no road, so this is the default road of a FileResult.
    QCOMPARE(b.value("road").toString(), QStringLiteral("classic"));
    QCOMPARE(b.value("flagged").toBool(), false);

    const QJsonObject c = files.at(2).toObject();
    // A failed file keeps its entry, with null for what it does not have. The source and the error
    // tell the reader what happened.
    QVERIFY(c.value("written").isNull());
    QVERIFY(c.value("kept").isNull());
    QVERIFY(c.value("fidelity").isNull());
    QCOMPARE(c.value("error").toString(), QStringLiteral("Could not read the image"));

    QVERIFY(files.at(3).toObject().value("kept").isNull());
    // The file not attempted appears twice: as an entry among the files, and by its path in this
    // list.
    QCOMPARE(doc.value("notAttempted").toArray(), QJsonArray({"/in/d.png"}));

    const QJsonArray copies = doc.value("copies").toArray();
    QCOMPARE(copies.size(), 2);
    QCOMPARE(copies.at(0).toObject().value("written").toString(), QStringLiteral("/run/notes.txt"));
    QVERIFY(copies.at(0).toObject().value("error").isNull());
    QVERIFY(copies.at(1).toObject().value("written").isNull());
    QCOMPARE(copies.at(1).toObject().value("error").toString(), QStringLiteral("could not be copied"));

    const QJsonObject totals = doc.value("totals").toObject();
    QCOMPARE(totals.value("converted").toInt(), 1);
    QCOMPARE(totals.value("keptSource").toInt(), 1);
    QCOMPARE(totals.value("failed").toInt(), 1);
    QCOMPARE(totals.value("notAttempted").toInt(), 1);
    QCOMPARE(totals.value("flagged").toInt(), 1);
    // Counts only the copy that worked; the other is in copyFailed. Together they make up the two
    // entries of the copies array.
    QCOMPARE(totals.value("copied").toInt(), 1);
    QCOMPARE(totals.value("copyFailed").toInt(), 1);
    QCOMPARE(totals.value("bytesBefore").toInt(), 1500);
    QCOMPARE(totals.value("bytesAfter").toInt(), 750);
    QCOMPARE(totals.value("bytesSaved").toInt(), 750);
    QCOMPARE(totals.value("percentReduced").toInt(), 50);

    // Turns outOfSpace from null into an object. The folder is written without its closing slash,
    // as in the summary.
    report.setSpaceExhausted("/full/", 4096);
    const QJsonObject full = QJsonDocument::fromJson(report.json()).object().value("outOfSpace").toObject();
    QCOMPARE(full.value("folder").toString(), QStringLiteral("/full"));
    QCOMPARE(full.value("bytesNeeded").toInt(), 4096);
}

// With nothing added, lists are empty arrays while single values without content are null, so a
// reader can loop over the lists without checking first.
void TestCliReport::emptyReport()
{
    const CliReport report;
    const QJsonObject doc = QJsonDocument::fromJson(report.json()).object();
    QVERIFY(doc.value("runFolder").isNull());
    QCOMPARE(doc.value("files").toArray().size(), 0);
    QCOMPARE(doc.value("copies").toArray().size(), 0);
    QVERIFY(doc.value("totals").toObject().value("percentReduced").isNull());
    // The line end right after the bytes shows that the "reduced" part is left out when there is
    // no percentage.
    QVERIFY(report.summaryText().contains("Saved: 0.00 B (0 bytes)\n"));
    QVERIFY(!report.summaryText().contains("Not attempted"));
}

void TestCliReport::pathsThatAreNotUtf8KeepTheirBytes()
{
    // Has to come before the first decodeName(), which uses the locale codec. Without it the bytes
    // \xff and \xe9 would not survive decoding.
    PathCodec::installForLocale();
    const QString run = QFile::decodeName("/run-\xff/");
    CliReport report;
    report.setRunFolder(run);
    FileResult latin = entry(QFile::decodeName("/in/caf\xe9.png"), 1000, 250, FileResult::Outcome::Converted);
    // Replaces the path made by entry(), so that both the folder and the file name hold a byte
    // that is not UTF-8.
    latin.written = run + QFile::decodeName("caf\xe9.png");
    report.addFile(latin);
    report.addFile(entry(QString::fromUtf8("/in/\xc3\xa9t\xc3\xa9.png"), 0, 0, FileResult::Outcome::NotDone));
    report.addCopy({QFile::decodeName("/in/\xfe.txt"), QString(), "could not be copied"});

    const QByteArray json = report.json();
    // Invalid bytes would turn into replacement characters on the way through QString and come
    // back different. Equality proves that the document is valid UTF-8.
    QVERIFY(QString::fromUtf8(json).toUtf8() == json);
    const QJsonObject doc = QJsonDocument::fromJson(json).object();
    // The readable field spells the stray byte as a backslash, x and two hex digits. The field
    // ending in Bytes carries the exact name in Base64, from which the file can be found again.
    QCOMPARE(doc.value("runFolder").toString(), QStringLiteral("/run-\\xff/"));
    QCOMPARE(QByteArray::fromBase64(doc.value("runFolderBytes").toString().toLatin1()), QByteArray("/run-\xff/"));
    const QJsonArray files = doc.value("files").toArray();
    const QJsonObject first = files.at(0).toObject();
    QCOMPARE(first.value("source").toString(), QStringLiteral("/in/caf\\xe9.png"));
    QCOMPARE(QByteArray::fromBase64(first.value("sourceBytes").toString().toLatin1()), QByteArray("/in/caf\xe9.png"));
    QCOMPARE(QByteArray::fromBase64(first.value("writtenBytes").toString().toLatin1()),
             QByteArray("/run-\xff/caf\xe9.png"));
    // Valid UTF-8 needs no bytes beside it.
    const QJsonObject second = files.at(1).toObject();
    QCOMPARE(second.value("source").toString(), QString::fromUtf8("/in/\xc3\xa9t\xc3\xa9.png"));
    QVERIFY(!second.contains("sourceBytes"));
    // This file was not attempted and so has no written path, which must not produce a bytes field
    // either.
    QVERIFY(!second.contains("writtenBytes"));
    const QJsonObject copy = doc.value("copies").toArray().at(0).toObject();
    QCOMPARE(QByteArray::fromBase64(copy.value("sourceBytes").toString().toLatin1()), QByteArray("/in/\xfe.txt"));
}

// A rescued file is named as such; results of the high-fidelity road say
// whether they reached their target, other files say nothing about it.
void TestCliReport::rescuedAndBelowTarget()
{
    CliReport report;
    report.setRunFolder("/run/");
    FileResult glow = entry("/in/glow.png", 998000, 3100, FileResult::Outcome::Converted);
    glow.road = FileResult::Road::HighFidelity;
    glow.fidelity = 72.6;
    glow.rescued = true;
    // The fidelity the classic result had. It is reported only for a rescued file, and is null for
    // the icon below.
    glow.classicFidelity = 4.1;
    glow.target = 98;
    glow.targetReached = false;
    report.addFile(glow);
    // Leaves targetReached at its default, which the check below expects to be true.
    FileResult icon = entry("/in/icon.png", 4000, 1000, FileResult::Outcome::Converted);
    icon.road = FileResult::Road::HighFidelity;
    icon.fidelity = 98.4;
    icon.target = 98;
    report.addFile(icon);
    report.addFile(entry("/in/photo.png", 5000, 2000, FileResult::Outcome::Converted));
    // Kept on the default road, with a low fidelity but no target. It must count neither as below
    // target nor as looking different.
    FileResult kept = entry("/in/chart.png", 700, 700, FileResult::Outcome::KeptSource);
    kept.reason = "fidelity";
    kept.fidelity = 22.0;
    report.addFile(kept);

    const QJsonObject doc = QJsonDocument::fromJson(report.json()).object();
    const QJsonArray files = doc.value("files").toArray();
    const QJsonObject first = files.at(0).toObject();
    QCOMPARE(first.value("road").toString(), QStringLiteral("high-fidelity"));
    QCOMPARE(first.value("rescued").toBool(), true);
    QCOMPARE(first.value("classicFidelity").toDouble(), 4.1);
    // Compared as a JSON value because toBool() also gives false for null and for a missing key,
    // which would hide the difference tested here.
    QCOMPARE(first.value("targetReached"), QJsonValue(false));
    QCOMPARE(files.at(1).toObject().value("targetReached"), QJsonValue(true));
    QCOMPARE(files.at(1).toObject().value("rescued"), QJsonValue(false));
    QVERIFY(files.at(1).toObject().value("classicFidelity").isNull());
    QVERIFY(files.at(2).toObject().value("targetReached").isNull());
    QVERIFY(files.at(3).toObject().value("targetReached").isNull());
    const QJsonObject totals = doc.value("totals").toObject();
    QCOMPARE(totals.value("rescued").toInt(), 1);
    // Only the first file counts, at 72.6 against a target of 98. It is in the rescued count as
    // well, since the two do not exclude each other.
    QCOMPARE(totals.value("belowTarget").toInt(), 1);

    const QString text = report.summaryText();
    QVERIFY2(text.contains("Converted on the high-fidelity road, the classic result looked different: 1\n"
                           "  /in/glow.png (classic fidelity 4.1)\n"),
             qPrintable(text));
    QVERIFY(text.contains("Converted below the fidelity target (the best the colour limit allows): 1\n"));
    // That line depends on the flagged mark, which no file here carries. Being rescued, below
    // target or low in fidelity does not bring it up.
    QVERIFY(!text.contains("look different from their source"));
}

LUMO_TEST_MAIN(TestCliReport)
#include "tst_clireport.moc"
