/*
 * Runs batches through the real page and dialog and checks what they show, write and report. A
 * test drops photos on a MainPage, then compress() clicks the run button; that click does not
 * return while the modal BatchDialog is up, so a polling timer inside compress() plays the user.
 * What the timer and the worker's signals observe goes into m_record, which the test checks
 * afterwards together with the files on disk. A stopped batch can outlive its dialog, so tests
 * wait for the thread pointer to turn null before they count its files. The picture folder is
 * shared between tests, while the page and the destination are renewed around each one.
 */
#include "LumoTest.h"

#include "AfterConversionActions.h"
#include "BatchDialog.h"
#include "BatchLaunch.h"
#include "BatchResults.h"
#include "BatchThread.h"
#include "BatchWorker.h"
#include "CompressProgress.h"
#include "ErrorsDialog.h"
#include "ImagesListModel.h"
#include "MainPage.h"
#include "SimpleProgress.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRandomGenerator>

#include <functional>

namespace {

// Returns the first match, by caption or by object name, so one helper serves both
// "RunBatchButton" and buttons known by their text, such as "Stop". With no match it returns null,
// and callers pass the result straight on.
QPushButton *button(const QWidget &parent, const QString &textOrName)
{
    for (QPushButton *b : parent.findChildren<QPushButton *>())
        if (b->text() == textOrName || b->objectName() == textOrName)
            return b;
    return nullptr;
}

// A noisy picture, so that every file takes the reducer some work.
void writePng(const QString &path, int size, quint32 seed)
{
    QImage image(size, size, QImage::Format_RGB32);
    // A fixed seed gives the same picture on each run, and different seeds keep the files of one
    // batch from being identical.
    QRandomGenerator random(seed);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            image.setPixel(x, y, qRgb(x * 255 / size, y * 255 / size, random.bounded(256)));
    // On failure QVERIFY leaves just this helper; the calling test is marked as failed but carries
    // on.
    QVERIFY(image.save(path));
}

// Gives bare file names without their folders. They are sorted because QDirIterator promises no
// order, and the tests compare whole lists.
QStringList filesBelow(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QFileInfo(it.next()).fileName();
    files.sort();
    return files;
}

// Run folders are named year first down to the second, so sorting by name also puts them in the
// order they were started.
QStringList runFolders(const QString &destination)
{
    return QDir(destination).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// What one batch showed and did, seen from outside while its dialog ran.
struct BatchRecord
{
    // Turns null by itself when the thread object is destroyed, which is how the tests learn that
    // a batch has been released.
    QPointer<BatchThread> thread;
    // First argument of each filesCountChanged, in order of arrival. A full run over four files
    // gives 1, 2, 3, 4; the number tells how many files were started, not how many were written.
    QList<int> counts;
    int total = 0;
    QString counterAtDone;
    bool sawDone = false;
    bool sizesShown = false;
    bool errorsButtonShown = false;
    QString errorsShown;
    QStringList actions;
};

} // namespace

// The four base photos stay for the whole run, so a test that adds pictures removes them at its
// end; otherwise the next init() would list more than four files.
class TestBatchRun : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Kept with a trailing slash, so a run folder's name can be appended to it directly.
    QString m_destination;
    MainPage *m_pPage = nullptr;
    BatchRecord m_record;

    // Without a name this is the picture folder itself, ending in a slash.
    QString source(const QString &name = QString()) const
    {
        return m_dir.filePath("photos/" + name);
    }

    void dropFolder()
    {
        // chopped(1) takes off the trailing slash. The page lists the folder's current files
        // without doubling those it already has: after 24 more are written, a second drop gives 28
        // rows, not 32.
        m_pPage->openUrls({QUrl::fromLocalFile(source().chopped(1))});
    }

    int listedFiles() const
    {
        return m_pPage->findChild<ImagesListModel *>()->rowCount();
    }

    // The values live in the application object and outlast the page, so a test that depends on
    // them sets both before its batch.
    void setAfterActions(bool openFolder, bool playSound)
    {
        QMWidgets::App::instance()->setValue("KeyOpenFolderAfter", openFolder);
        QMWidgets::App::instance()->setValue("KeyPlaySoundAfter", playSound);
    }

    // Clicks Compress and runs onDialog every few milliseconds while the
    // batch dialog is up; it returns false once it is done with the dialog.
    void compress(std::function<bool(BatchDialog *)> onDialog)
    {
        // Has to come before the click. It also clears the thread pointer, so that late counts
        // from an earlier batch are dropped by the check in the lambda below.
        m_record = BatchRecord();
        QTimer poll;
        poll.setInterval(5);
        // The timer can still fire after onDialog has finished with the dialog; this flag keeps
        // onDialog from being called again.
        bool done = false;
        bool watching = false;
        connect(&poll, &QTimer::timeout, [&] {
            // While another modal window, such as ErrorsDialog, is on top, the cast gives null and
            // the tick is skipped.
            auto *dialog = qobject_cast<BatchDialog *>(QApplication::activeModalWidget());
            if (!dialog || done)
                return;
            // The signal is connected once, on the first tick that sees the dialog. With a start
            // delay of 50 ms and a tick of 5 ms there are several chances to do so before the
            // worker's first count.
            if (!watching) {
                watching = true;
                m_record.thread = m_pPage->batchThread();
                BatchWorker *worker = m_record.thread->worker();
                // Passing this as context makes the lambda run in the test object's thread, so
                // m_record is not touched from the worker's thread.
                connect(worker, &BatchWorker::filesCountChanged, this, [this, worker](int done, int total) {
                    // A stopped batch's last counts may arrive after the next batch began.
                    if (!m_record.thread || m_record.thread->worker() != worker)
                        return;
                    m_record.counts << done;
                    m_record.total = total;
                });
            }
            done = !onDialog(dialog);
        });
        // The timer must be running before the click, because its ticks are delivered by the
        // dialog's own event loop inside mouseClick. The locals captured by reference stay alive
        // for just that long.
        poll.start();
        QTest::mouseClick(button(*m_pPage, "RunBatchButton"), Qt::LeftButton);
    }

    // Waits for DONE, notes what the dialog shows, then closes it.
    bool closeWhenDone(BatchDialog *dialog)
    {
        // Returning true asks compress() to call again on the next tick, so this function polls
        // for the status text rather than blocking.
        auto *status = dialog->findChild<QMWidgets::SimpleProgress *>();
        if (status->text() != "DONE")
            return true;
        m_record.sawDone = true;
        // Known sizes add the magenta pie, which starts at 12 o'clock.
        auto *sizes = dialog->findChild<CompressProgress *>();
        const QImage pies = sizes->grab().toImage();
        const int side = qMin(pies.width(), pies.height());
        // Picks a pixel just inside the top edge of the centred square, slightly right of the
        // middle. For a grab of 200 x 300 the side is 200, so x = 103 and y = 50 + 5 = 55.
        const QRgb top = pies.pixel(pies.width() / 2 + 3, (pies.height() - side) / 2 + side / 40);
        // Magenta has much blue and little green. The green of the progress pie fails on both
        // counts, and a gray with blue above 100 has as much green.
        m_record.sizesShown = qBlue(top) > 100 && qGreen(top) < 60;
        for (QLabel *label : dialog->findChildren<QLabel *>())
            if (label->objectName() != "PreviewLabel")
                m_record.counterAtDone = label->text();
        QPushButton *errors = button(*dialog, "Show errors");
        // isHidden() reports the button's own state and does not depend on whether its parents are
        // on screen.
        m_record.errorsButtonShown = !errors->isHidden();
        if (m_record.errorsButtonShown) {
            // Queued before the click, because the click opens a modal ErrorsDialog and returns
            // after that is closed. The shot fires in that dialog's loop, reads the text and
            // accepts it.
            QTimer::singleShot(0, [this] {
                auto *shown = qobject_cast<ErrorsDialog *>(QApplication::activeModalWidget());
                if (!shown)
                    return;
                m_record.errorsShown = shown->text();
                shown->accept();
            });
            QTest::mouseClick(errors, Qt::LeftButton);
        }
        QTest::mouseClick(button(*dialog, "Close"), Qt::LeftButton);
        return false;
    }

private slots:
    void initTestCase()
    {
        // Long enough for the poll below to see the dialog before the worker's first signal.
        BatchLaunch::setWindowStartDelay(50);
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir().mkpath(source()));
        for (int i = 1; i <= 4; ++i)
            writePng(source(QString("photo%1.png").arg(i)), 200, i);
        m_destination = m_dir.filePath("out/");
        QVERIFY(QDir().mkpath(m_destination));
    }

    void init()
    {
        // Set again for each test, since missingDestinationIsReported points this value elsewhere.
        QMWidgets::App::instance()->setValue("DestinationPath", m_destination);
        m_pPage = new MainPage;
        m_pPage->show();
        // Replaces the real action with a note in m_record, so no file manager opens during the
        // tests. The note goes into whichever record is current when the hook is called.
        m_pPage->afterConversionActions().setRevealFolder([this](const QString &path) {
            m_record.actions << "reveal " + path;
        });
        m_pPage->afterConversionActions().setPlaySound([this](const QString &path) {
            m_record.actions << "play " + QFileInfo(path).fileName();
        });
        dropFolder();
    }

    void cleanup()
    {
        // The page goes first: deleting it ends a batch that is still running, so nothing is
        // written into the folder while it is being removed. After a test that deleted the page
        // itself, the pointer is null and this does nothing.
        delete m_pPage;
        m_pPage = nullptr;
        QDir(m_destination).removeRecursively();
        QDir().mkpath(m_destination);
    }

    void completeBatch_data()
    {
        QTest::addColumn<bool>("afterActions");

        QTest::newRow("after-actions on") << true;
        QTest::newRow("after-actions off") << false;
    }

    void completeBatch()
    {
        QFETCH(bool, afterActions);
        setAfterActions(afterActions, afterActions);
        QCOMPARE(listedFiles(), 4);

        compress([this](BatchDialog *dialog) { return closeWhenDone(dialog); });

        QVERIFY(m_record.sawDone);
        QCOMPARE(m_record.counterAtDone, QString("<FONT COLOR=#00DF00>4 / 4</FONT>"));
        QVERIFY(m_record.sizesShown);
        QVERIFY(!m_record.errorsButtonShown);
        // slotDone joins the thread and releases it with its worker.
        QTRY_VERIFY(m_record.thread.isNull());
        QVERIFY(!m_pPage->batchThread());
        QCOMPARE(m_record.counts, QList<int>({1, 2, 3, 4}));

        const QStringList folders = runFolders(m_destination);
        QCOMPARE(folders.size(), 1);
        // Ends in a slash because the path handed to the reveal hook does, and the two are
        // compared as strings below.
        const QString runFolder = m_destination + folders.first() + "/";
        QVERIFY(QDateTime::fromString(folders.first(), "yyyy-MM-dd_hh-mm-ss").isValid());
        QCOMPARE(filesBelow(runFolder), QStringList({"photo1.png", "photo2.png", "photo3.png", "photo4.png"}));
        // The dropped folder's own name is kept below the run folder, hence "photos/" in the path.
        QVERIFY(!QImage(runFolder + "photos/photo1.png").isNull());

        // The order matters: the folder is revealed first, then the sound is played.
        const QStringList expected = afterActions ? QStringList({"reveal " + runFolder, "play bell.wav"}) : QStringList();
        QCOMPARE(m_record.actions, expected);
    }

    // A missing path is told when it is loaded and counted as a failed file,
    // as the command line counts it.
    void missingPathIsToldAndCountsAsFailed()
    {
        setAfterActions(false, false);
        const QString missing = m_dir.filePath("gone.png");
        QString told;
        QTimer answer;
        answer.setInterval(10);
        connect(&answer, &QTimer::timeout, [&] {
            // openUrls() shows a modal box and waits for its answer, so the timer has to read and
            // accept it from inside that call.
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                told = box->text();
                box->accept();
            }
        });
        answer.start();
        m_pPage->openUrls({QUrl::fromLocalFile(source().chopped(1)), QUrl::fromLocalFile(missing)});
        answer.stop();
        // The box shows the path with the platform's separators, while the errors list and the
        // report keep the form with forward slashes.
        QVERIFY2(told.contains(QDir::toNativeSeparators(missing)), qPrintable(told));
        QCOMPARE(listedFiles(), 4);

        compress([this](BatchDialog *dialog) { return closeWhenDone(dialog); });
        QVERIFY(m_record.sawDone);
        QVERIFY(m_record.errorsShown.contains(missing));
        QTRY_VERIFY(m_pPage->batchResults()->hasReport());
        const BatchReport &report = m_pPage->batchResults()->report();
        // The list has four rows but the report five entries: the missing path was not listed, yet
        // it is counted and comes last.
        QCOMPARE(report.files.size(), 5);
        QCOMPARE(report.files.last().source, missing);
        QCOMPARE(report.files.last().outcome, FileResult::Outcome::Failed);
        // The number before " kept as source" is left out of the comparison, as it depends on how
        // well the noisy pictures compress.
        QVERIFY2(report.totalsText().contains(" kept as source, 1 failed"),
                 qPrintable(report.totalsText()));
    }

    void pauseHoldsTheNextFileUntilResume()
    {
        setAfterActions(false, false);
        enum { Running, Paused, Resumed } phase = Running;
        int countAtPause = 0;
        int countBeforeResume = 0;
        QElapsedTimer pausedFor;
        compress([&](BatchDialog *dialog) {
            // Waits for the first count, so that Pause is pressed while a file is being worked on.
            if (phase == Running && !m_record.counts.isEmpty()) {
                QTest::mouseClick(button(*dialog, "Pause"), Qt::LeftButton);
                countAtPause = m_record.counts.last();
                pausedFor.start();
                phase = Paused;
            } else if (phase == Paused && pausedFor.elapsed() > 1200) {
                // Read before Resume is clicked, so it covers just what happened during the pause
                // of more than 1200 ms. If Pause came at count 1, it may be 1 or 2 here.
                countBeforeResume = m_record.counts.last();
                QTest::mouseClick(button(*dialog, "Resume"), Qt::LeftButton);
                phase = Resumed;
            } else if (phase == Resumed) {
                return closeWhenDone(dialog);
            }
            return true;
        });
        // The file in hand may finish; the one after it waits for Resume.
        QVERIFY(countBeforeResume <= countAtPause + 1);
        // Files must still be left when Resume is clicked; otherwise the batch could have run to
        // its end as if there had been no pause.
        QVERIFY(countBeforeResume < 4);
        QVERIFY(m_record.sawDone);
        // The full sequence shows that pausing neither skips a file nor counts one twice.
        QCOMPARE(m_record.counts, QList<int>({1, 2, 3, 4}));
        QTRY_VERIFY(m_record.thread.isNull());
    }

    void stopClosesAtOnceAndKeepsOnlyFinishedFiles()
    {
        setAfterActions(true, true);
        // Many larger pictures keep the batch busy long enough for Stop to arrive well before the
        // end.
        for (int i = 1; i <= 24; ++i)
            writePng(source(QString("large%1.png").arg(i, 2, 10, QChar('0'))), 360, 100 + i);
        dropFolder();
        QCOMPARE(listedFiles(), 28);

        bool closedAtOnce = false;
        compress([&](BatchDialog *dialog) {
            if (m_record.counts.size() < 3)
                return true;
            QTest::mouseClick(button(*dialog, "Stop"), Qt::LeftButton);
            // Checked right after the click, with no event processing in between, so the dialog
            // has to close within the click itself.
            closedAtOnce = !dialog->isVisible();
            return false;
        });
        QVERIFY(closedAtOnce);
        // Closing the dialog does not end the thread, which first has to leave the work in hand.
        // The files are counted after that, when no more can appear.
        QTRY_VERIFY_WITH_TIMEOUT(m_record.thread.isNull(), 20000);

        // The files started but not yet committed when Stop came (the one in
        // hand and those that ran ahead of it) are not written; every written
        // file is complete.
        const QStringList folders = runFolders(m_destination);
        QCOMPARE(folders.size(), 1);
        const QString runFolder = m_destination + folders.first() + "/";
        const QStringList written = filesBelow(runFolder);
        // The last count includes the file that Stop interrupted, so at least one fewer may be
        // written: with a last count of 5, at most 4 files.
        const int started = m_record.counts.last();
        QVERIFY2(started >= 3 && started < 28, "Stop came after the third file started and before the end");
        QVERIFY2(written.size() <= started - 1,
                 qPrintable(QString("%1 written of %2 started").arg(written.size()).arg(started)));
        for (const QString &name : written)
            QVERIFY(!QImage(runFolder + "photos/" + name).isNull());
        // A stopped batch that wrote into its run folder still performs both after-actions.
        QCOMPARE(m_record.actions, QStringList({"reveal " + runFolder, "play bell.wav"}));

        for (int i = 1; i <= 24; ++i)
            QFile::remove(source(QString("large%1.png").arg(i, 2, 10, QChar('0'))));
    }

    void compressRightAfterStop()
    {
        setAfterActions(true, true);
        for (int i = 1; i <= 8; ++i)
            writePng(source(QString("large%1.png").arg(i)), 360, 200 + i);
        dropFolder();
        // Reads m_record when it is called, not when it is created, so the same lambda waits for
        // the second batch's own first count when it is reused.
        auto stopAfterFirstFile = [this](BatchDialog *dialog) {
            if (m_record.counts.isEmpty())
                return true;
            QTest::mouseClick(button(*dialog, "Stop"), Qt::LeftButton);
            return false;
        };

        compress(stopAfterFirstFile);
        // Copied out because the next compress() resets m_record and with it the thread pointer.
        QPointer<BatchThread> first = m_record.thread;
        QVERIFY(first);
        // The second batch begins before the first one's end has been handled:
        // the first is finished and released before the second starts.
        bool firstGoneWhenSecondShown = false;
        compress([&](BatchDialog *dialog) {
            firstGoneWhenSecondShown = firstGoneWhenSecondShown || first.isNull();
            return stopAfterFirstFile(dialog);
        });
        QVERIFY(firstGoneWhenSecondShown);
        QTRY_VERIFY_WITH_TIMEOUT(m_record.thread.isNull(), 20000);

        // Two batches started within one second share their run folder.
        const QStringList folders = runFolders(m_destination);
        QVERIFY(folders.size() == 1 || folders.size() == 2);
        // The first batch's actions land in the second's record, because its end is handled after
        // compress() has reset m_record. With one shared folder, first() and last() are the same
        // name and both reveals show the same path.
        QCOMPARE(m_record.actions, QStringList({"reveal " + m_destination + folders.first() + "/", "play bell.wav",
                                                "reveal " + m_destination + folders.last() + "/", "play bell.wav"}));

        for (int i = 1; i <= 8; ++i)
            QFile::remove(source(QString("large%1.png").arg(i)));
    }

    void closingTheWindowAfterStopEndsTheBatch()
    {
        setAfterActions(false, false);
        for (int i = 1; i <= 8; ++i)
            writePng(source(QString("large%1.png").arg(i)), 360, 300 + i);
        dropFolder();
        compress([this](BatchDialog *dialog) {
            if (m_record.counts.isEmpty())
                return true;
            QTest::mouseClick(button(*dialog, "Stop"), Qt::LeftButton);
            return false;
        });
        // The stopped batch must still be alive here, or deleting the page below would prove
        // nothing.
        QVERIFY(m_record.thread);

        delete m_pPage;
        m_pPage = nullptr;
        // Checked without waiting: the page's destructor has to finish and release the thread
        // before it returns.
        QVERIFY(m_record.thread.isNull());
        const QStringList folders = runFolders(m_destination);
        QCOMPARE(folders.size(), 1);
        QVERIFY(filesBelow(m_destination + folders.first()).size() < 12); // not all twelve: it was stopped

        for (int i = 1; i <= 8; ++i)
            QFile::remove(source(QString("large%1.png").arg(i)));
    }

    void stopBeforeTheWorkerBeginsWritesNothing()
    {
        setAfterActions(true, true);
        // Longer than the usual 50 ms, so that a 5 ms tick can press Escape well before the worker
        // begins.
        BatchLaunch::setWindowStartDelay(300);
        compress([](BatchDialog *dialog) {
            QTest::keyClick(dialog, Qt::Key_Escape);
            return false;
        });
        // Unlike the other stops this needs no waiting: with no file begun, the thread is gone by
        // the time the click returns.
        QVERIFY(m_record.thread.isNull());
        QVERIFY(!m_pPage->batchThread());
        // Past the moment the worker would have begun.
        QTest::qWait(2 * BatchLaunch::windowStartDelay());
        // Put back before the folder checks, since a failing check returns at once and the longer
        // delay would then carry over to later tests.
        BatchLaunch::setWindowStartDelay(50);
        QVERIFY(runFolders(m_destination).isEmpty());
        QVERIFY(m_record.actions.isEmpty());
    }

    void twoBatchesInARow()
    {
        setAfterActions(false, false);
        compress([this](BatchDialog *dialog) { return closeWhenDone(dialog); });
        QPointer<BatchThread> first = m_record.thread;
        QVERIFY(m_record.sawDone);

        compress([this](BatchDialog *dialog) { return closeWhenDone(dialog); });
        QVERIFY(m_record.sawDone);
        // No waiting here, as starting the second batch has already released the first.
        QVERIFY(first.isNull());
        QTRY_VERIFY(m_record.thread.isNull());
        QCOMPARE(m_record.counts, QList<int>({1, 2, 3, 4}));

        // Two batches started within one second share their run folder, the
        // second under free names.
        const QStringList folders = runFolders(m_destination);
        QVERIFY(folders.size() == 1 || folders.size() == 2);
        // Eight files are written in total: 8 / 1 = 8 in a shared folder, or 8 / 2 = 4 in each of
        // two.
        for (const QString &folder : folders)
            QCOMPARE(filesBelow(m_destination + folder).size(), 8 / folders.size());
    }

    void missingDestinationIsReported()
    {
        const QString gone = m_dir.filePath("gone/");
        QMWidgets::App::instance()->setValue("DestinationPath", gone);
        QString shown;
        bool batchDialogOpened = false;
        // Queued before the click so that it fires inside the modal box's loop. If no box opens
        // during the click, shown stays empty and the comparison below fails.
        QTimer::singleShot(0, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            batchDialogOpened = qobject_cast<BatchDialog *>(modal);
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                shown = box->windowTitle() + '|' + box->text();
                QCOMPARE(box->icon(), QMessageBox::Critical);
                QCOMPARE(box->parentWidget(), m_pPage);
            }
            // Closes whichever modal window came up, even an unexpected one, so that the click can
            // return.
            if (modal)
                modal->close();
        });
        QTest::mouseClick(button(*m_pPage, "RunBatchButton"), Qt::LeftButton);
        QCOMPARE(shown, QString("Error|Can not access the destination folder.\nPlease verify the destination."));
        QVERIFY(!batchDialogOpened);
        QVERIFY(!m_pPage->batchThread());
        // The missing folder must be reported, not created.
        QVERIFY(!QFileInfo::exists(gone));
    }

    void badInputIsListedAndGoodFilesConverted()
    {
        setAfterActions(false, false);
        QFile truncated(source("truncated.png"));
        QFile good(source("photo1.png"));
        QVERIFY(good.open(QIODevice::ReadOnly) && truncated.open(QIODevice::WriteOnly));
        // Half of a valid PNG starts with a proper header and then breaks off, a different case
        // from the empty file below.
        truncated.write(good.read(good.size() / 2));
        truncated.close();
        QFile empty(source("empty.png"));
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        writePng(source("locked.png"), 48, 99);
        QFile::setPermissions(source("locked.png"), QFileDevice::Permissions());
        // Permissions do not keep the superuser out.
        const bool lockedIsUnreadable = !QFile(source("locked.png")).open(QIODevice::ReadOnly);
        dropFolder();
        // Four good files plus three bad ones: listing does not reject a file for its content, so
        // the errors surface during the batch.
        QCOMPARE(listedFiles(), 7);

        compress([this](BatchDialog *dialog) { return closeWhenDone(dialog); });
        QVERIFY(m_record.sawDone);
        QVERIFY(m_record.errorsButtonShown);
        const QStringList lines = m_record.errorsShown.split('\n', Qt::SkipEmptyParts);
        // One line per failed file. The locked one counts just where its permissions really block
        // reading, hence three or two.
        QCOMPARE(lines.size(), lockedIsUnreadable ? 3 : 2);
        QVERIFY(m_record.errorsShown.contains("truncated.png"));
        QVERIFY(m_record.errorsShown.contains("empty.png"));
        QCOMPARE(m_record.errorsShown.contains("locked.png"), lockedIsUnreadable);

        QTRY_VERIFY(m_record.thread.isNull());
        const QStringList written = filesBelow(m_destination + runFolders(m_destination).first());
        for (const char *name : {"photo1.png", "photo2.png", "photo3.png", "photo4.png"})
            QVERIFY2(written.contains(name), qPrintable(name));

        for (const char *name : {"truncated.png", "empty.png", "locked.png"})
            QFile::remove(source(name));
    }
};

LUMO_TEST_MAIN(TestBatchRun)
#include "tst_batchrun.moc"
