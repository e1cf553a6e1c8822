#include "LumoTest.h"

#include "BatchDialog.h"
#include "BatchLaunch.h"
#include "BatchReportFilter.h"
#include "BatchReportModel.h"
#include "BatchReportWindow.h"
#include "BatchResults.h"
#include "ImagesListModel.h"
#include "MainPage.h"
#include "PromoMenuBar.h"
#include "ReportFixtures.h"
#include "SimpleProgress.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTableView>

#include <functional>

namespace {

QPushButton *button(const QWidget &parent, const QString &text)
{
    for (QPushButton *b : parent.findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

void writeNoise(const QString &path, int width, int height, quint32 seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 255 / width, random.bounded(256), y * 255 / height));
    QDir().mkpath(QFileInfo(path).absolutePath());
    QVERIFY(image.save(path));
}

QStringList filesBelow(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next().mid(folder.size());
    files.sort();
    return files;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

} // namespace

class TestReportWindow : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_destination;
    MainPage *m_pPage = nullptr;

    QString source(const QString &name) const
    {
        return m_dir.filePath("photos/" + name);
    }

    BatchResults *results() const
    {
        return m_pPage->batchResults();
    }

    QAction *reportAction() const
    {
        return m_pPage->menuBar()->appMenu()->findChild<QAction *>("LastBatchReportAction");
    }

    QStringList runFolders() const
    {
        return QDir(m_destination).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }

    // Starts a batch with start() and runs onDialog on its dialog until it returns false.
    void runBatch(const std::function<void()> &start, const std::function<bool(BatchDialog *)> &onDialog)
    {
        QTimer poll;
        poll.setInterval(5);
        bool done = false;
        connect(&poll, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<BatchDialog *>(QApplication::activeModalWidget());
            if (dialog && !done)
                done = !onDialog(dialog);
        });
        poll.start();
        start();
        QTRY_VERIFY_WITH_TIMEOUT(done, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!m_pPage->batchThread(), 30000);
    }

    void compress(const std::function<bool(BatchDialog *)> &onDialog)
    {
        runBatch([this] { QTest::mouseClick(m_pPage->findChild<QPushButton *>("RunBatchButton"), Qt::LeftButton); },
                 onDialog);
    }

    static bool isDone(BatchDialog *dialog)
    {
        return dialog->findChild<QMWidgets::SimpleProgress *>()->text() == "DONE";
    }

    // Waits for DONE and leaves with the given button.
    static std::function<bool(BatchDialog *)> leaveWith(const QString &text)
    {
        return [text](BatchDialog *dialog) {
            if (!isDone(dialog))
                return true;
            QTest::mouseClick(button(*dialog, text), Qt::LeftButton);
            return false;
        };
    }

private slots:
    void initTestCase()
    {
        BatchLaunch::setWindowStartDelay(50);
        QVERIFY(m_dir.isValid());
        writeNoise(source("b/img_10.png"), 120, 60, 1);
        writeNoise(source("b/img_2.png"), 100, 50, 2);
        writeNoise(source("a.png"), 80, 80, 3);
        QFile broken(source("broken.png"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("\x89PNG\r\n\x1a\nnot really");
        broken.close();
        m_destination = m_dir.filePath("out/");
        QVERIFY(QDir().mkpath(m_destination));
        QMWidgets::App::instance()->setValue("KeyOpenFolderAfter", false);
        QMWidgets::App::instance()->setValue("KeyPlaySoundAfter", false);
        QMWidgets::App::instance()->setValue("KeyQuality", 64);
        // Noise in 64 colours looks different from its source: written all the same.
        QMWidgets::App::instance()->setValue("KeyIfDifferent", "write");
    }

    void init()
    {
        QMWidgets::App::instance()->setValue("DestinationPath", m_destination);
        m_pPage = new MainPage;
        m_pPage->show();
        m_pPage->openUrls({QUrl::fromLocalFile(m_dir.filePath("photos"))});
        QCOMPARE(m_pPage->findChild<ImagesListModel *>()->rowCount(), 4);
    }

    void cleanup()
    {
        delete m_pPage;
        m_pPage = nullptr;
        QDir(m_destination).removeRecursively();
        QDir().mkpath(m_destination);
    }

    // DONE offers Details; the menu entry reopens the report until the next batch begins.
    void detailsAfterDone()
    {
        QVERIFY(!reportAction()->isEnabled());
        compress(leaveWith("Details"));
        BatchReportWindow *window = results()->reportWindow();
        QVERIFY(window && window->isVisible());
        QTableView *table = window->table();
        QCOMPARE(table->model()->rowCount(), 4);
        // Natural order of names: a, broken, img_2, img_10.
        QCOMPARE(table->model()->index(2, BatchReportModel::Name).data().toString(), QString("img_2.png"));
        QCOMPARE(table->model()->index(3, BatchReportModel::Name).data().toString(), QString("img_10.png"));
        QVERIFY(table->model()->index(1, BatchReportModel::Outcome).data().toString().startsWith(
            "failed: not a readable PNG image"));
        QVERIFY(table->model()->index(0, BatchReportModel::Outcome).data().toString() != "not done");
        QVERIFY(window->findChild<QLabel *>("ReportTotals")->text().startsWith("3 converted"));

        window->close();
        QVERIFY(reportAction()->isEnabled());
        reportAction()->trigger();
        QVERIFY(results()->reportWindow()->isVisible());

        bool disabledDuringNextBatch = false;
        compress([&](BatchDialog *dialog) {
            disabledDuringNextBatch =
                disabledDuringNextBatch || (!reportAction()->isEnabled() && !results()->reportWindow());
            return leaveWith("Close")(dialog);
        });
        QVERIFY(disabledDuringNextBatch);
        QVERIFY(reportAction()->isEnabled());
        QVERIFY(!results()->reportWindow());
    }

    // A Stop closes the batch dialog at once; the report opens by itself and says what was finished.
    void reportOpensAfterStop()
    {
        for (int i = 1; i <= 12; ++i)
            writeNoise(source(QString("many/large%1.png").arg(i)), 800, 400, 10 + i);
        m_pPage->openUrls({QUrl::fromLocalFile(m_dir.filePath("photos"))});
        QCOMPARE(m_pPage->findChild<ImagesListModel *>()->rowCount(), 16);
        compress([&](BatchDialog *dialog) {
            // Stop once two results have been written: commits go one after
            // the other, so the first of them is finished.
            const QStringList folders = runFolders();
            if (folders.isEmpty() || filesBelow(m_destination + folders.first()).size() < 2)
                return true;
            QTest::mouseClick(button(*dialog, "Stop"), Qt::LeftButton);
            return false;
        });
        QTRY_VERIFY(results()->reportWindow() && results()->reportWindow()->isVisible());
        const BatchReport &report = results()->report();
        QCOMPARE(report.files.size(), 16);
        const int started = report.finishedCount();
        QVERIFY2(started >= 1 && started < 16, qPrintable(QString::number(started)));
        const QString runFolder = m_destination + runFolders().first() + "/";
        QVERIFY(results()->reportWindow()->findChild<QLabel *>("ReportTotals")->text().contains(
            QString("Stopped: %1 of 16 files finished. Run folder: %2").arg(started).arg(runFolder)));
        QCOMPARE(report.files.last().outcome, FileResult::Outcome::NotDone);
        QDir(m_dir.filePath("photos/many")).removeRecursively();
    }

    // Redo can be pressed only with rows selected, and looks so.
    void redoNeedsASelection()
    {
        BatchReportWindow window;
        BatchReport report;
        report.files = {ReportFixtures::converted("/in/a.png", 1000, 500, 95.0),
                        ReportFixtures::converted("/in/b.png", 1000, 500, 20.0, true)};
        window.setReport(report);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QPushButton *redo = button(window, "Redo with high fidelity");
        QVERIFY(!redo->isEnabled());
        const QImage disabledLook = redo->grab().toImage();

        window.table()->selectRow(0);
        QVERIFY(redo->isEnabled());
        QVERIFY(redo->grab().toImage() != disabledLook);
        // The selected row filtered away leaves nothing selected.
        auto *show = window.findChild<QComboBox *>("ReportFilter");
        show->setCurrentIndex(show->findData(int(BatchReportFilter::Flagged)));
        QVERIFY(!window.table()->selectionModel()->hasSelection());
        QVERIFY(!redo->isEnabled());
        window.selectFlagged();
        QVERIFY(redo->isEnabled());
        window.table()->clearSelection();
        QVERIFY(!redo->isEnabled());
    }

    // Redo converts exactly the chosen sources into a new run folder with the
    // same structure, and the stored settings stay as they were.
    void redoConvertsExactlyTheSelectedSources()
    {
        compress(leaveWith("Details"));
        BatchReportWindow *window = results()->reportWindow();
        QVERIFY(window);
        QTableView *table = window->table();
        table->selectionModel()->select(table->model()->index(0, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
        table->selectionModel()->select(table->model()->index(3, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // In the order of the batch, whatever the order shown.
        QStringList chosen;
        for (const FileResult &file : results()->report().files)
            if (file.source == source("b/img_10.png") || file.source == source("a.png"))
                chosen << file.source;
        QCOMPARE(window->selectedSources(), chosen);

        const QString settingsPath = QStandardPaths::writableLocation(QStandardPaths::ConfigLocation)
                                     + "/Tarvell/lumo PNG.conf";
        QTest::qWait(50);
        const QByteArray settingsBefore = fileBytes(settingsPath);
        QVERIFY(!settingsBefore.isEmpty());
        const QStringList firstRuns = runFolders();
        QCOMPARE(firstRuns.size(), 1);
        // Run folders are named to the second: the redo starts in another one.
        QTRY_VERIFY(QDateTime::currentDateTime().toString("yyyy-MM-dd_hh-mm-ss") != firstRuns.first());

        runBatch([&] { QTest::mouseClick(button(*window, "Redo with high fidelity"), Qt::LeftButton); },
                 leaveWith("Close"));

        const QStringList runs = runFolders();
        QCOMPARE(runs.size(), 2);
        const QString redoRun = m_destination + runs.last() + "/";
        QCOMPARE(filesBelow(redoRun), QStringList({"photos/a.png", "photos/b/img_10.png"}));
        const BatchReport &redo = results()->report();
        QCOMPARE(redo.files.size(), 2);
        QCOMPARE(redo.files.at(0).source, chosen.at(0));
        QCOMPARE(redo.files.at(1).source, chosen.at(1));
        QCOMPARE(redo.options.road, FileResult::Road::HighFidelity);
        for (const FileResult &file : redo.files)
            QCOMPARE(file.road, FileResult::Road::HighFidelity);
        QTest::qWait(50);
        QCOMPARE(fileBytes(settingsPath), settingsBefore);
        QVERIFY(!settingsBefore.contains("HighFidelity"));
    }
};

LUMO_TEST_MAIN(TestReportWindow)
#include "tst_reportwindow.moc"
