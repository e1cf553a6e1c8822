// Whether a road's result is written or its source kept, as one table.
#include "KeepPolicy.h"

#include <QtTest>

// Feeds rows of sizes, fidelity and options to KeepPolicy::reason and compares the word it
// returns. An empty string means that nothing speaks against writing the result; the other answers
// name why the source is kept. Qt Test fills the table through reason_data and then runs reason
// once per row. The two enums are declared as metatypes because table columns carry their values
// by registered type.
Q_DECLARE_METATYPE(FileResult::Road)
Q_DECLARE_METATYPE(ConversionOptions::IfDifferent)

class TestKeepPolicy : public QObject
{
    Q_OBJECT

private slots:
    void reason_data();
    void reason();
};

void TestKeepPolicy::reason_data()
{
    using Road = FileResult::Road;
    using IfDifferent = ConversionOptions::IfDifferent;
    QTest::addColumn<Road>("asked");        // the road of the options
    QTest::addColumn<Road>("made");         // the road that made the result
    QTest::addColumn<IfDifferent>("ifDifferent");
    QTest::addColumn<int>("minFidelity");
    QTest::addColumn<int>("minSaving");
    // Values are streamed in column order and must have the column's exact type, hence qint64(100)
    // in the rows where a plain 100 would be an int.
    QTest::addColumn<qint64>("before");
    QTest::addColumn<qint64>("after");
    QTest::addColumn<double>("fidelity");
    QTest::addColumn<QString>("reason");

    const auto C = Road::Classic;
    const auto H = Road::HighFidelity;
    const auto L = Road::Lossless;
    const auto Rescue = IfDifferent::HighFidelity;
    const auto Write = IfDifferent::Write;
    QTest::newRow("smaller and alike") << C << C << Rescue << 0 << 0 << qint64(100) << qint64(60) << 90.0 << "";
    QTest::newRow("larger") << C << C << Rescue << 0 << 0 << qint64(100) << qint64(101) << 90.0 << "larger";
    // Both the size and the fidelity fail here, so the row pins which of them is answered first.
    QTest::newRow("larger before looking different") << C << C << Rescue << 0 << 0 << qint64(100) << qint64(101) << 10.0
                                                     << "larger";
    QTest::newRow("same size, lossy") << C << C << Rescue << 0 << 0 << qint64(100) << qint64(100) << 90.0 << "";
    // Equal size counts against a lossless result but not against a lossy one, as the row above
    // shows.
    QTest::newRow("same size, lossless") << L << L << Rescue << 0 << 0 << qint64(100) << qint64(100) << 100.0
                                         << "larger";
    QTest::newRow("lossless smaller") << L << L << Rescue << 0 << 0 << qint64(100) << qint64(99) << 100.0 << "";
    QTest::newRow("looks different") << C << C << Rescue << 0 << 0 << qint64(100) << qint64(60) << 49.9
                                     << "fidelity";
    // With no floor set the line is 50 and belongs to the accepted side: 50.0 passes, 49.9 does
    // not.
    QTest::newRow("at the line") << C << C << Rescue << 0 << 0 << qint64(100) << qint64(60) << 50.0 << "";
    QTest::newRow("looks different, written anyway") << C << C << Write << 0 << 0 << qint64(100) << qint64(60) << 49.9
                                                     << "";
    QTest::newRow("high fidelity never written different")
        << H << H << Write << 0 << 0 << qint64(100) << qint64(60) << 49.9 << "fidelity";
    // Judged by the asked road, this would be written like the Classic row with the same numbers.
    QTest::newRow("rescued result judged by its own road")
        << C << H << Write << 0 << 0 << qint64(100) << qint64(60) << 49.9 << "fidelity";
    QTest::newRow("floor above the line") << C << C << Rescue << 80 << 0 << qint64(100) << qint64(60) << 79.0
                                          << "fidelity";
    // Write waives the built-in line but not a floor that was set: 19.0 is under 20.
    QTest::newRow("floor under the line, written anyway")
        << C << C << Write << 20 << 0 << qint64(100) << qint64(60) << 19.0 << "fidelity";
    // A negative fidelity means no measurement, so even a floor of 80 does not refuse it.
    QTest::newRow("not measured") << C << C << Rescue << 80 << 0 << qint64(100) << qint64(60) << -1.0 << "";
    QTest::newRow("saving too small") << C << C << Rescue << 0 << 10 << qint64(100) << qint64(91) << 90.0 << "saving";
    // Going from 100 to 90 saves exactly the 10 asked for; 91 saves only 9.
    QTest::newRow("saving just enough") << C << C << Rescue << 0 << 10 << qint64(100) << qint64(90) << 90.0 << "";
    // Nothing can be saved on 0 bytes, so the minimum saving must not apply.
    QTest::newRow("empty source") << C << C << Rescue << 0 << 10 << qint64(0) << qint64(0) << 90.0 << "";
}

void TestKeepPolicy::reason()
{
    QFETCH(FileResult::Road, asked);
    QFETCH(FileResult::Road, made);
    QFETCH(ConversionOptions::IfDifferent, ifDifferent);
    QFETCH(int, minFidelity);
    QFETCH(int, minSaving);
    QFETCH(qint64, before);
    QFETCH(qint64, after);
    QFETCH(double, fidelity);
    QFETCH(QString, reason);
    ConversionOptions options;
    options.road = asked;
    options.ifDifferent = ifDifferent;
    options.minFidelity = minFidelity;
    options.minSaving = minSaving;
    // The braces fill by position, and before and after share a type, so swapping them would still
    // compile.
    QCOMPARE(KeepPolicy::reason(options, {before, after, fidelity, made}), reason);
}

QTEST_GUILESS_MAIN(TestKeepPolicy)
#include "tst_keeppolicy.moc"
