/*
 * Feeds BatchReport hand-made entries and checks what it makes of them: counts, byte totals, the
 * percentage, the summary text and the JSON document. No file is read or written, since paths and
 * sizes are just values in the entries. Two helpers build the input: entry() makes one record, and
 * threeFiles() makes a report with one file of each outcome, which three tests share. The size and
 * percentage tests are table-driven, each _data function supplying the rows for the test of the
 * same name.
 */
#include "BatchReport.h"
#include "LumoTest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

class TestBatchReport : public QObject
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
};

namespace {

// The outcome follows from the arguments. Without an error the written path is "/run/" plus the
// last part of the source, so "/in/a.png" gives "/run/a.png"; with an error it stays empty, as for
// a file that was not written.
BatchReport::Entry entry(const QString &source, qint64 before, qint64 after, bool keptSource,
                         const QString &error = QString())
{
    BatchReport::Entry e;
    e.source = source;
    e.written = error.isEmpty() ? "/run/" + source.section('/', -1) : QString();
    e.bytesBefore = before;
    e.bytesAfter = after;
    e.keptSource = keptSource;
    e.error = error;
    return e;
}

// One file converted, one kept as its source, one failed. The first two add up to 1000 + 500 =
// 1500 bytes before and 250 + 500 = 750 after; the 300 bytes of the failed one must not show up in
// the totals.
BatchReport threeFiles()
{
    BatchReport report;
    report.setRunFolder("/run/");
    report.addEntry(entry("/in/a.png", 1000, 250, false));
    report.addEntry(entry("/in/b.png", 500, 500, true));
    report.addEntry(entry("/in/c.png", 300, 0, false, "Could not read the image"));
    return report;
}

} // namespace

void TestBatchReport::savedSizeLikeTheSizeDisplay_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("unit");
    QTest::newRow("0") << qint64(0) << "0.00" << "B";
    QTest::newRow("1023") << qint64(1023) << "1023" << "B";
    QTest::newRow("1024") << qint64(1024) << "1.00" << "KB";
    QTest::newRow("512 KB") << qint64(512 * 1024) << "512" << "KB";
    QTest::newRow("15 MB") << qint64(15) * 1024 * 1024 << "15.0" << "MB";
    // Five times 512 MB is 2560 MB, that is 2.5 GB. The cast stands on the first factor so that
    // the whole product is computed in 64 bits.
    QTest::newRow("2.5 GB") << qint64(5) * 512 * 1024 * 1024 << "2.50" << "GB";
    QTest::newRow("beyond TB") << qint64(3000) * 1024 * 1024 * 1024 * 1024 << "3000" << "TB";
}

void TestBatchReport::savedSizeLikeTheSizeDisplay()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, number);
    QFETCH(QString, unit);
    BatchReport report;
    // One byte is left after, so the saving is exactly the row's number and the size after is not
    // zero even in the "0" row, where 1 byte becomes 1 byte.
    report.addEntry(entry("/in/a.png", bytes + 1, 1, false));
    const QString saved = QString("Saved: %1 %2 (%3 bytes)").arg(number, unit).arg(bytes);
    QVERIFY2(report.summaryText().contains(saved), qPrintable(report.summaryText()));
}

void TestBatchReport::countsAndTotals()
{
    const BatchReport report = threeFiles();
    QCOMPARE(report.convertedCount(), 1);
    QCOMPARE(report.keptSourceCount(), 1);
    QCOMPARE(report.failedCount(), 1);
    // The failed file's bytes count nowhere.
    QCOMPARE(report.bytesBefore(), qint64(1500));
    QCOMPARE(report.bytesAfter(), qint64(750));
    QCOMPARE(report.bytesSaved(), qint64(750));
}

void TestBatchReport::percentLikeTheSizeDisplay_data()
{
    QTest::addColumn<qint64>("before");
    QTest::addColumn<qint64>("after");
    QTest::addColumn<int>("percent");
    QTest::newRow("1000 -> 250") << qint64(1000) << qint64(250) << 75;
    // 995 of 1000 bytes saved is 99.5 %, which must round up to 100; the next row saves 994, or
    // 99.4 %, and must round down to 99.
    QTest::newRow("half away from zero") << qint64(1000) << qint64(5) << 100;
    QTest::newRow("below a half") << qint64(1000) << qint64(6) << 99;
    QTest::newRow("nothing saved") << qint64(1000) << qint64(1000) << 0;
    // -1 means that there is no percentage to show, which is not the same as the 0 of the row
    // above.
    QTest::newRow("nothing kept shows none") << qint64(1000) << qint64(0) << -1;
    QTest::newRow("nothing processed shows none") << qint64(0) << qint64(0) << -1;
}

void TestBatchReport::percentLikeTheSizeDisplay()
{
    QFETCH(qint64, before);
    QFETCH(qint64, after);
    QFETCH(int, percent);
    BatchReport report;
    report.addEntry(entry("/in/a.png", before, after, false));
    QCOMPARE(report.percentReduced(), percent);
}

void TestBatchReport::summary()
{
    BatchReport report = threeFiles();
    const QString text = report.summaryText();
    QVERIFY(text.contains("Run folder: /run/\n"));
    QVERIFY(text.contains("Files converted: 1, kept as source: 1, failed: 1\n"));
    QVERIFY(text.contains("Bytes before: 1500, after: 750\n"));
    QVERIFY(text.contains("Saved: 750 B (750 bytes), reduced: 50%\n"));
    QVERIFY(!text.contains("Stopped"));

    report.setStopped(true);
    QVERIFY(report.summaryText().startsWith("Stopped"));
}

void TestBatchReport::jsonDocument()
{
    BatchReport report = threeFiles();
    report.setStopped(true);
    QJsonParseError error;
    const QJsonObject doc = QJsonDocument::fromJson(report.json(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);

    QCOMPARE(doc.value("runFolder").toString(), QStringLiteral("/run/"));
    QCOMPARE(doc.value("stopped").toBool(), true);
    const QJsonArray files = doc.value("files").toArray();
    QCOMPARE(files.size(), 3);

    const QJsonObject a = files.at(0).toObject();
    QCOMPARE(a.value("source").toString(), QStringLiteral("/in/a.png"));
    QCOMPARE(a.value("written").toString(), QStringLiteral("/run/a.png"));
    QCOMPARE(a.value("bytesBefore").toInt(), 1000);
    QCOMPARE(a.value("bytesAfter").toInt(), 250);
    QCOMPARE(a.value("kept").toString(), QStringLiteral("result"));
    // isNull() is false for a key that is absent, so this passes only if the report writes "error"
    // with an explicit null. The same goes for the other null checks here.
    QVERIFY(a.value("error").isNull());

    QCOMPARE(files.at(1).toObject().value("kept").toString(), QStringLiteral("source"));

    const QJsonObject c = files.at(2).toObject();
    QVERIFY(c.value("written").isNull());
    QVERIFY(c.value("kept").isNull());
    QCOMPARE(c.value("error").toString(), QStringLiteral("Could not read the image"));

    const QJsonObject totals = doc.value("totals").toObject();
    QCOMPARE(totals.value("converted").toInt(), 1);
    QCOMPARE(totals.value("keptSource").toInt(), 1);
    QCOMPARE(totals.value("failed").toInt(), 1);
    QCOMPARE(totals.value("bytesBefore").toInt(), 1500);
    QCOMPARE(totals.value("bytesAfter").toInt(), 750);
    QCOMPARE(totals.value("bytesSaved").toInt(), 750);
    QCOMPARE(totals.value("percentReduced").toInt(), 50);
}

void TestBatchReport::emptyReport()
{
    // No run folder and no entries: the folder and the percentage must come out as null, while the
    // saved size is still printed as zero.
    const BatchReport report;
    const QJsonObject doc = QJsonDocument::fromJson(report.json()).object();
    QVERIFY(doc.value("runFolder").isNull());
    QCOMPARE(doc.value("files").toArray().size(), 0);
    QVERIFY(doc.value("totals").toObject().value("percentReduced").isNull());
    QVERIFY(report.summaryText().contains("Saved: 0.00 B (0 bytes)\n"));
}

LUMO_TEST_MAIN(TestBatchReport)
#include "tst_batchreport.moc"
