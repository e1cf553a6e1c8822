/*
 * Checks the texts, order and sums shown for a finished or stopped batch, with rows made in
 * memory. One model filled from batch() sits behind one filter for the whole run; cell texts are
 * read from the model, and sort and filter results through the proxy by their names. Row numbers
 * in the data tables are positions in batch(), so its order must not change without them. The
 * totals and the high-fidelity texts are tested on objects of their own.
 */
#include "LumoTest.h"

#include "BatchReport.h"
#include "BatchReportFilter.h"
#include "BatchReportModel.h"
#include "CompressProgress.h"
#include "ReportFixtures.h"

using namespace ReportFixtures;

namespace {

// One batch of every kind of row; names that sort wrongly as plain text.
QVector<FileResult> batch()
{
    // The figures are chosen for the expected texts: 10000 to 9050 saves 950, or 9.5 %. Together
    // with the kept rows, 1013248 bytes become 111274, which is the 89 % expected of the totals
    // line.
    return {
        converted("/in/b/img_10.png", 10000, 9050, 99.0),              // 9.5 %
        converted("/in/a/img_2.png", 2048, 1024, 42.5, true),          // 50 %, flagged
        kept("/in/a/Img_1.png", 500, "larger"),                        // 0 %
        failed("/in/b/img_100.png", 300, "not a readable PNG image"),
        converted("/in/a/img_9.png", 1000000, 100000, 96.3),          // 90 %
        kept("/in/b/glow.png", 700, "fidelity"),
        notDone("/in/b/zz_last.png"),
    };
}

QStringList column(const QAbstractItemModel &model, int column)
{
    // Reads the display texts in the order the given model has them, so a proxy yields its sorted
    // and filtered view.
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts << model.index(row, column).data().toString();
    return texts;
}

} // namespace

class TestReportModel : public QObject
{
    Q_OBJECT

    BatchReportModel m_model;
    // Declared after the model it reads, and therefore destroyed before it.
    BatchReportFilter m_filter;

private slots:
    void initTestCase()
    {
        // Runs once: the tests read these rows and do not change them.
        m_model.setResults(batch());
        m_filter.setReportModel(&m_model);
    }

    void init()
    {
        // Runs before each test and data row. The filter is shared, so without this a selection or
        // order set by one row would leak into the next.
        m_filter.setShow(BatchReportFilter::All);
        // Column -1 brings a proxy back to the order of its source model.
        m_filter.sort(-1);
    }

    void rowTexts_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::newRow("name") << 0 << int(BatchReportModel::Name) << "img_10.png";
        QTest::newRow("folder") << 0 << int(BatchReportModel::Folder) << "/in/b/";
        // A KB is 1024 bytes: 2048 gives 2.00 and 100000 gives 97.7. Three significant digits are
        // shown, so the number of decimals varies.
        QTest::newRow("size before") << 1 << int(BatchReportModel::Before) << "2.00 KB";
        QTest::newRow("size after") << 4 << int(BatchReportModel::After) << "97.7 KB";
        QTest::newRow("saved") << 0 << int(BatchReportModel::Saved) << "9.5 %";
        QTest::newRow("kept saves nothing") << 2 << int(BatchReportModel::Saved) << "0.0 %";
        QTest::newRow("converted") << 0 << int(BatchReportModel::Outcome) << "converted";
        QTest::newRow("kept, larger") << 2 << int(BatchReportModel::Outcome) << "kept as source: result larger";
        QTest::newRow("kept, fidelity") << 5 << int(BatchReportModel::Outcome) << "kept as source: fidelity too low";
        QTest::newRow("failed with its error")
            << 3 << int(BatchReportModel::Outcome) << "failed: not a readable PNG image";
        // A missing value is an empty cell, not a zero. The kept row above, by contrast, has both
        // sizes and shows 0.0 %.
        QTest::newRow("failed has no after") << 3 << int(BatchReportModel::After) << "";
        QTest::newRow("not done") << 6 << int(BatchReportModel::Outcome) << "not done";
        QTest::newRow("not done has no size") << 6 << int(BatchReportModel::Before) << "";
        QTest::newRow("road") << 0 << int(BatchReportModel::Road) << "classic";
        QTest::newRow("fidelity") << 4 << int(BatchReportModel::Fidelity) << "96.3";
        // The mark is part of the displayed text; sorting by this column still has to use the
        // number.
        QTest::newRow("flagged fidelity marked") << 1 << int(BatchReportModel::Fidelity) << "\u26A0 42.5";
        QTest::newRow("no fidelity measured") << 2 << int(BatchReportModel::Fidelity) << "";
    }

    void rowTexts()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, text);
        QCOMPARE(m_model.index(row, column).data().toString(), text);
    }

    void nameToolTipIsTheFolder()
    {
        QCOMPARE(m_model.index(1, BatchReportModel::Name).data(Qt::ToolTipRole).toString(), QString("/in/a/"));
    }

    void flaggedAndFailedRowsStandOut()
    {
        const QVariant plain = m_model.index(0, BatchReportModel::Name).data(Qt::ForegroundRole);
        const QVariant flagged = m_model.index(1, BatchReportModel::Name).data(Qt::ForegroundRole);
        const QVariant failed = m_model.index(3, BatchReportModel::Name).data(Qt::ForegroundRole);
        // An invalid variant leaves the colour to the view, so ordinary rows follow the palette.
        // The last check keeps flagged and failed rows apart from each other.
        QVERIFY(!plain.isValid());
        QVERIFY(flagged.isValid());
        QVERIFY(failed.isValid());
        QVERIFY(flagged != failed);
    }

    // Numbers sort by value, names in natural order; rows without a value go first ascending.
    void sorting_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("names");
        // Digits compare as numbers and case is ignored: Img_1 comes before img_2, and img_9
        // before img_10.
        QTest::newRow("names natural") << int(BatchReportModel::Name) << int(Qt::AscendingOrder)
                                       << QStringList{"glow.png", "Img_1.png", "img_2.png", "img_9.png", "img_10.png",
                                                      "img_100.png", "zz_last.png"};
        QTest::newRow("size before") << int(BatchReportModel::Before) << int(Qt::DescendingOrder)
                                     << QStringList{"img_9.png", "img_10.png", "img_2.png", "glow.png", "Img_1.png",
                                                    "img_100.png", "zz_last.png"};
        // Img_1.png and glow.png both save 0 % and keep their batch order. The failed and the
        // unfinished row have no percentage and follow after them when descending.
        QTest::newRow("percent saved") << int(BatchReportModel::Saved) << int(Qt::DescendingOrder)
                                       << QStringList{"img_9.png", "img_2.png", "img_10.png", "Img_1.png", "glow.png",
                                                      "img_100.png", "zz_last.png"};
        // Four rows have no fidelity and come first in batch order, then 42.5, 96.3 and 99.0. The
        // flagged 42.5 takes its place by value in spite of its mark.
        QTest::newRow("fidelity") << int(BatchReportModel::Fidelity) << int(Qt::AscendingOrder)
                                  << QStringList{"Img_1.png", "img_100.png", "glow.png", "zz_last.png", "img_2.png",
                                                 "img_9.png", "img_10.png"};
    }

    void sorting()
    {
        QFETCH(int, column);
        QFETCH(int, order);
        QFETCH(QStringList, names);
        m_filter.sort(column, Qt::SortOrder(order));
        QCOMPARE(shownNames(), names);
    }

    void filter_data()
    {
        QTest::addColumn<int>("show");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("flagged") << int(BatchReportFilter::Flagged) << QStringList{"img_2.png"};
        QTest::newRow("kept") << int(BatchReportFilter::Kept) << QStringList{"Img_1.png", "glow.png"};
        QTest::newRow("failed") << int(BatchReportFilter::Failed) << QStringList{"img_100.png"};
        // With no sorting set, the names come in batch order.
        QTest::newRow("all") << int(BatchReportFilter::All)
                             << QStringList{"img_10.png", "img_2.png", "Img_1.png", "img_100.png", "img_9.png",
                                            "glow.png", "zz_last.png"};
    }

    void filter()
    {
        QFETCH(int, show);
        QFETCH(QStringList, names);
        m_filter.setShow(BatchReportFilter::Show(show));
        QCOMPARE(shownNames(), names);
    }

    void totals()
    {
        BatchReport report;
        report.files = batch();
        report.runFolder = "/out/2026-01-02_03-04-05/";
        // The row that was not done is the one of seven left out. A failed file counts as
        // finished.
        QCOMPARE(report.finishedCount(), 6);
        const QString done = report.totalsText();
        // The first three counts add up to the 6 finished files. The flagged file is already among
        // the converted ones and is counted again as looking different.
        QVERIFY2(done.startsWith("3 converted, 2 kept as source, 1 failed, 1 look different."), qPrintable(done));
        QVERIFY(!done.contains("Stopped"));
        // The same rows with the flag set must add the stop notice, which depends on this flag and
        // not on the unfinished row.
        report.stopped = true;
        const QString stopped = report.totalsText();
        QVERIFY2(stopped.contains("Stopped: 6 of 7 files finished. Run folder: /out/2026-01-02_03-04-05/"),
                 qPrintable(stopped));
    }

    // The totals line gives the percentage the batch dialog showed for the same bytes.
    void totalsPercentLikeTheBatchDialog_data()
    {
        QTest::addColumn<qint64>("before");
        QTest::addColumn<qint64>("after");
        QTest::addColumn<int>("percent");
        // 3 of 8 bytes saved is 37.5 %, shown as 38.
        QTest::newRow("8 -> 5, a half rounds up") << qint64(8) << qint64(5) << 38;
        QTest::newRow("1000 -> 250") << qint64(1000) << qint64(250) << 75;
        // 99.5 % rounds up to 100 although 5 bytes remain.
        QTest::newRow("1000 -> 5") << qint64(1000) << qint64(5) << 100;
        QTest::newRow("nothing saved") << qint64(700) << qint64(700) << 0;
    }

    void totalsPercentLikeTheBatchDialog()
    {
        QFETCH(qint64, before);
        QFETCH(qint64, after);
        QFETCH(int, percent);
        BatchReport report;
        report.files = {converted("/in/a.png", before, after, 99.0)};
        const QString totals = report.totalsText();
        // The two texts differ in form, "(38 %)" here and "REDUCED: 38%" in the dialog, but must
        // agree on the number.
        QVERIFY2(totals.contains(QStringLiteral("(%1 %)").arg(percent)), qPrintable(totals));
        QCOMPARE(CompressProgress::reductionText(before, after), QStringLiteral("REDUCED: %1%").arg(percent));
    }

    // What the outcome column says of a result from the high-fidelity road.
    void highFidelityOutcomes_data()
    {
        QTest::addColumn<bool>("rescued");
        QTest::addColumn<bool>("reached");
        QTest::addColumn<QString>("text");
        QTest::newRow("rescued") << true << true
                                 << "converted on the high-fidelity road: the classic result looked different "
                                    "(fidelity 4.1)";
        QTest::newRow("rescued, below the target")
            << true << false
            << "converted on the high-fidelity road: the classic result looked different (fidelity 4.1), below the "
               "target (72.6 of 98)";
        QTest::newRow("below the target") << false << false << "converted, below the target (72.6 of 98)";
        // The fidelity stays at 72.6 against a target of 98 in all four rows, so this one shows
        // that the text follows targetReached and does not compare the numbers itself.
        QTest::newRow("target reached") << false << true << "converted";
    }

    void highFidelityOutcomes()
    {
        QFETCH(bool, rescued);
        QFETCH(bool, reached);
        QFETCH(QString, text);
        FileResult file = converted("/in/glow.png", 998000, 3100, 72.6);
        file.road = FileResult::Road::HighFidelity;
        file.rescued = rescued;
        // Without a rescue there is no classic fidelity to report, and -1 stands in for it.
        file.classicFidelity = rescued ? 4.1 : -1;
        file.target = 98;
        file.targetReached = reached;
        QCOMPARE(BatchReportModel::outcomeText(file), text);
        BatchReportModel model;
        model.setResults({file});
        // The tooltip repeats the full outcome text.
        QCOMPARE(model.index(0, BatchReportModel::Outcome).data(Qt::ToolTipRole).toString(), text);

        BatchReport report;
        // The second file is an ordinary conversion that must be counted in neither sentence, so
        // both totals are 1 or their sentence is absent.
        report.files = {file, converted("/in/photo.png", 5000, 2000, 93.0)};
        const QString totals = report.totalsText();
        QCOMPARE(totals.contains("Converted on the high-fidelity road as the classic result looked different: 1."),
                 rescued);
        QCOMPARE(totals.contains("Below the fidelity target: 1."), !reached);
    }

    // Every number the report shows is written the way of the locale.
    void numbersFollowTheLocale_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QStringList>("texts");
        // 10000 / 1024 is 9.77 and 9050 / 1024 is 8.84. The total is a whole percentage, so it
        // reads the same in all three locales.
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany)
                                << QStringList{"9,77 KB", "8,84 KB", "9,5 %", "99,0", "(89 %)"};
        QTest::newRow("Russian") << QLocale(QLocale::Russian, QLocale::Russia)
                                 << QStringList{"9,77 KB", "8,84 KB", "9,5 %", "99,0", "(89 %)"};
        QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates)
                                 << QStringList{"9.77 KB", "8.84 KB", "9.5 %", "99.0", "(89 %)"};
    }

    void numbersFollowTheLocale()
    {
        QFETCH(QLocale, locale);
        QFETCH(QStringList, texts);
        // A default-constructed QLocale is the current default, kept here to be put back.
        const QLocale before;
        QLocale::setDefault(locale);
        // The texts are fetched while the tested locale is the default, since the model formats
        // them when asked.
        const QStringList shown = {m_model.index(0, BatchReportModel::Before).data().toString(),
                                   m_model.index(0, BatchReportModel::After).data().toString(),
                                   m_model.index(0, BatchReportModel::Saved).data().toString(),
                                   m_model.index(0, BatchReportModel::Fidelity).data().toString()};
        BatchReport report;
        report.files = batch();
        const QString totals = report.totalsText();
        // Restored before the comparisons: a failing QCOMPARE returns at once and would leave the
        // wrong locale to later tests.
        QLocale::setDefault(before);
        QCOMPARE(shown, texts.mid(0, 4));
        QVERIFY2(totals.contains(texts.at(4)), qPrintable(totals));
    }

private:
    QStringList shownNames() const
    {
        // Reads through the filter, so it gives the names that pass it, in their sorted order.
        return column(m_filter, BatchReportModel::Name);
    }
};

LUMO_TEST_MAIN(TestReportModel)
#include "tst_reportmodel.moc"
