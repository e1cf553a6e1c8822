/*
 * Feeds paths to a MainPage in three ways: through a StartUp object built in this process, through
 * file open events, and through the real program run as a child process. StartUp is built first,
 * asked whether it handed its paths over, and then attached to the page. The results are read back
 * as the dropped URLs, which keep the given order, and as the files the search put in the list.
 * The bus address has to be in the environment before a StartUp or a child process is created, so
 * it is set once at the start.
 */
#include "BatchDialog.h"
#include "ImagesListModel.h"
#include "LumoTest.h"
#include "MainPage.h"
#include "MediaSearchDialog.h"
#include "StartUp.h"

#include <QFileOpenEvent>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>

#include <functional>

// Launches of the real lumo-png reach the window of this test over a private
// session bus; run a second time without any bus (LUMO_TEST_NO_BUS).
class TestStartUp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void ownPathsFormOneDrop();
    void secondLaunchHandsOverItsPaths();
    void secondLaunchWithoutPathsOnlyRaises();
    void hungWindowLeavesTheLaunchItsOwn();
    void pathsWaitForTheBatchDialog();
    void optionsAreAnsweredWithoutAWindow_data();
    void optionsAreAnsweredWithoutAWindow();

private:
    // An empty address means the run has no bus. Tests that need a second process to find this one
    // skip themselves then.
    bool hasBus() const { return !m_busAddress.isEmpty(); }
    QString file(const QString &relative, bool png = true);
    MainPage *showPage();
    QStringList listed() const;
    // Runs lumo-png with args in the test folder until it ends (or 10 s pass).
    int launch(const QStringList &args);
    static QList<QUrl> urls(const QStringList &paths);

    QProcess m_bus;
    QByteArray m_busAddress;
    // Replaced in init(), while the page goes in cleanup(), so a page never outlives the folder
    // its files are in.
    QScopedPointer<QTemporaryDir> m_dir;
    QScopedPointer<MainPage> m_page;
    QTimer m_modalTimer;
    std::function<void(QWidget *)> m_onModal;
};

void TestStartUp::initTestCase()
{
    // Never the user's session: a bus of our own, or none at all.
    if (qEnvironmentVariableIsEmpty("LUMO_TEST_NO_BUS")) {
        QString reason;
        m_busAddress = LumoTest::startPrivateBus(m_bus, reason);
        // A skip in initTestCase() skips all tests of the class, not only this function.
        if (m_busAddress.isEmpty())
            QSKIP(qPrintable(reason));
    }
    // Child processes inherit this value. It is pointed at a dead socket rather than removed,
    // because without the variable the D-Bus library may find a session by its own defaults.
    qputenv("DBUS_SESSION_BUS_ADDRESS", hasBus() ? m_busAddress : QByteArray("unix:path=/nonexistent"));
    auto *app = QMWidgets::App::instance();
    app->setValue(QStringLiteral("KeyOpenFolderAfter"), false);
    app->setValue(QStringLiteral("KeyPlaySoundAfter"), false);
    // Message boxes are answered; a test sets m_onModal for other dialogs.
    m_modalTimer.setInterval(20);
    connect(&m_modalTimer, &QTimer::timeout, this, [this]() {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            box->accept();
        else if (modal && m_onModal)
            m_onModal(modal);
    });
    m_modalTimer.start();
}

void TestStartUp::cleanupTestCase()
{
    // False when the run goes without a bus, as the process was never started.
    if (m_bus.state() != QProcess::NotRunning) {
        m_bus.terminate();
        m_bus.waitForFinished(5000);
    }
}

void TestStartUp::init()
{
    m_dir.reset(new QTemporaryDir);
    QDir(m_dir->path()).mkdir("out");
    QMWidgets::App::instance()->setValue(QStringLiteral("DestinationPath"), m_dir->path() + "/out/");
    m_onModal = nullptr;
}

void TestStartUp::cleanup()
{
    m_onModal = nullptr;
    m_page.reset();
}

// Creates the missing parent folders too, so "deep/in folder ü.png" needs no preparation. With png
// false the file holds plain text, which the search has to leave out. The returned path is the
// full one, ready to compare with the list.
QString TestStartUp::file(const QString &relative, bool png)
{
    const QString path = m_dir->filePath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (png) {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        image.save(path, "PNG");
    } else {
        QFile text(path);
        text.open(QIODevice::WriteOnly);
        text.write("not a picture\n");
    }
    return path;
}

MainPage *TestStartUp::showPage()
{
    m_page.reset(new MainPage);
    m_page->show();
    return m_page.data();
}

QStringList TestStartUp::listed() const
{
    QStringList files = m_page->findChild<ImagesListModel *>()->fileList();
    // Sorted so that comparisons do not depend on the order of the search. Expected lists must
    // therefore be written in sorted order as well: "-x.png", "a.png", "deep/...", since '-' comes
    // before the letters.
    files.sort();
    return files;
}

// Returns the exit code, or -1 if the program crashed or had to be killed. Unlike a blocking wait,
// the QTRY macro keeps the event loop of this process running, which a second launch needs to get
// its answer over the bus. The macro leaves its function with a plain return on failure, so it
// sits in a lambda of its own and the cleanup below is still reached.
int TestStartUp::launch(const QStringList &args)
{
    QProcess second;
    second.setWorkingDirectory(m_dir->path());
    second.start(QStringLiteral(LUMO_APP_PATH), args);
    // The hang guard: events keep flowing, so this window can answer.
    [&]() { QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 10000); }();
    if (second.state() != QProcess::NotRunning) {
        second.kill();
        second.waitForFinished();
        return -1;
    }
    return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
}

QList<QUrl> TestStartUp::urls(const QStringList &paths)
{
    QList<QUrl> list;
    for (const QString &path : paths)
        list << QUrl::fromLocalFile(path);
    return list;
}

void TestStartUp::ownPathsFormOneDrop()
{
    // Missing files, other files and names with a leading dash go through the search as a drop does.
    const QStringList paths = {file("a.png"), m_dir->filePath("missing.png"), file("notes.txt", false),
                               file("-x.png"), file("deep/in folder ü.png")};
    StartUp startUp(paths);
    QVERIFY(!startUp.handedOver());
    startUp.attach(showPage());
    // All five paths arrive as one drop, the missing file and the text file included. Only the
    // three PNG files end up in the list below.
    QTRY_COMPARE_WITH_TIMEOUT(m_page->droppedUrls(), urls(paths), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(listed(), QStringList({paths.at(3), paths.at(0), paths.at(4)}), 5000);
}

void TestStartUp::secondLaunchHandsOverItsPaths()
{
    if (!hasBus())
        QSKIP("needs the session bus, which this run goes without (LUMO_TEST_NO_BUS)");
    StartUp first({});
    QVERIFY(!first.handedOver());
    first.attach(showPage());

    // In the order of the arguments. "-style" is a folder here: the next line creates it along
    // with a picture inside. The drop therefore names the folder, while the list names the file
    // found in it. The relative arguments become full paths because launch() starts the program in
    // the test folder.
    const QStringList expected = {file("rel.png"), m_dir->filePath("-style"), file("a b ü's.png")};
    const QString inFolder = file("-style/in folder.png");
    // "-reverse" is Qt's; after "--" even Qt's option names are paths.
    QCOMPARE(launch({"-reverse", "rel.png", "--", "-style", "a b ü's.png"}), 0);
    QTRY_COMPARE_WITH_TIMEOUT(m_page->droppedUrls(), urls(expected), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(listed(), QStringList({inFolder, expected.at(2), expected.at(0)}), 5000);
}

void TestStartUp::secondLaunchWithoutPathsOnlyRaises()
{
    if (!hasBus())
        QSKIP("needs the session bus, which this run goes without (LUMO_TEST_NO_BUS)");
    StartUp first({});
    QVERIFY(!first.handedOver());
    first.attach(showPage());
    const QStringList paths = {file("kept.png")};
    QCoreApplication::postEvent(QCoreApplication::instance(), new QFileOpenEvent(paths.first()));
    QTRY_COMPARE_WITH_TIMEOUT(listed(), paths, 5000);

    bool searched = false;
    // Set only after the first list is complete, so the search for kept.png is not counted. The
    // flag is only ever raised, as the callback sees whichever dialog happens to be open at each
    // tick.
    m_onModal = [&](QWidget *w) { searched |= qobject_cast<RAVedavUvudo::MediaSearchDialog *>(w) != nullptr; };
    QCOMPARE(launch({}), 0);
    // Gives a search that should not happen the time to show up before the checks.
    QTest::qWait(400);
    QVERIFY(!searched);
    QCOMPARE(listed(), paths);
}

void TestStartUp::hungWindowLeavesTheLaunchItsOwn()
{
    if (!hasBus())
        QSKIP("needs the session bus, which this run goes without (LUMO_TEST_NO_BUS)");
    StartUp first({});
    QVERIFY(!first.handedOver());
    QProcess second;
    // Makes waitForReadyRead() below wake on error output, which is where the message is expected.
    second.setReadChannel(QProcess::StandardError);
    second.start(QStringLiteral(LUMO_APP_PATH), {file("late.png")});
    // This thread blocks here, so the owner of the name does not answer.
    QString said;
    QElapsedTimer clock;
    clock.start();
    // Each round waits at most 200 ms. The limit is three times the answer timeout, which leaves
    // the program room to start up before its own waiting begins.
    while (!said.contains("does not answer") && clock.elapsed() < 3 * QMWidgets::SingleInstance::kAnswerTimeoutMs) {
        second.waitForReadyRead(200);
        said += QString::fromLocal8Bit(second.readAllStandardError());
    }
    const bool stillRunning = !second.waitForFinished(500);
    // Ended before the checks, since a failing QVERIFY2 returns at once and would skip this.
    second.kill();
    second.waitForFinished();
    QVERIFY2(said.contains("does not answer"), qPrintable(said));
    QVERIFY2(stillRunning, "the launch did not open a window of its own");
}

void TestStartUp::pathsWaitForTheBatchDialog()
{
    MainPage *page = showPage();
    const QStringList first = {file("batch/one.png")};
    page->openUrls(urls(first));
    QCOMPARE(listed(), first);
    const QString late = file("late.png");

    bool sent = false;
    bool batchShown = false;
    bool searchedDuringBatch = false;
    // Called again and again while a dialog is up. The first call that sees the batch dialog posts
    // the late path. Later calls do nothing until the batch thread is gone, then wait 300 ms for a
    // search that comes too early, and finally close the dialog.
    m_onModal = [&](QWidget *w) {
        if (qobject_cast<RAVedavUvudo::MediaSearchDialog *>(w)) {
            searchedDuringBatch |= batchShown;
            return;
        }
        auto *dialog = qobject_cast<BatchDialog *>(w);
        if (!dialog)
            return;
        batchShown = true;
        if (!sent) {
            sent = true;
            QCoreApplication::postEvent(QCoreApplication::instance(), new QFileOpenEvent(late));
        } else if (!page->batchThread()) {
            QTest::qWait(300);
            // Still the first list while the dialog is up.
            searchedDuringBatch |= page->droppedUrls() != urls(first);
            // Lowered before the dialog closes: the search for the late path is due after that and
            // must not count as one during the batch.
            batchShown = false;
            dialog->accept();
        }
    };
    // Blocks until the callback accepts the batch dialog, so the flags below are final.
    page->findChild<QPushButton *>(QStringLiteral("RunBatchButton"))->click();
    QVERIFY(sent);
    QVERIFY(!searchedDuringBatch);
    QTRY_COMPARE_WITH_TIMEOUT(page->droppedUrls(), urls({late}), 5000);
    // The late path replaces the first list and is not added to it.
    QCOMPARE(listed(), QStringList{late});
}

void TestStartUp::optionsAreAnsweredWithoutAWindow_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::newRow("--help") << QStringList{"--help", "a.png"} << 0 << "Usage: lumo-png" << "";
    QTest::newRow("-h after a path") << QStringList{"a.png", "-h"} << 0 << "Usage: lumo-png" << "";
    // Just the start of the version text, so later 1.x releases still match.
    QTest::newRow("--version") << QStringList{"--version"} << 0 << "lumo PNG 1." << "";
    QTest::newRow("--bogus") << QStringList{"a.png", "--bogus"} << 2 << "" << "unknown option '--bogus'";
    // Refused on the command line without "--", although StartUp takes the same name as a path in
    // ownPathsFormOneDrop(), where no options are parsed.
    QTest::newRow("a dash name before --") << QStringList{"-x.png"} << 2 << "" << "unknown option '-x.png'";
}

void TestStartUp::optionsAreAnsweredWithoutAWindow()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    // The running window holds a list that none of these launches may touch.
    StartUp first({});
    QVERIFY(!first.handedOver());
    first.attach(showPage());
    const QStringList kept = {file("kept.png")};
    QCoreApplication::postEvent(QCoreApplication::instance(), new QFileOpenEvent(kept.first()));
    QTRY_COMPARE_WITH_TIMEOUT(listed(), kept, 5000);
    file("a.png");

    // No display of any kind: a window or a QApplication would abort the launch.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QString::fromLatin1(name));
    // The helper launch() would pass on this process's display settings and return nothing but the
    // exit code. Here the environment and both output streams matter.
    QProcess launch;
    launch.setProcessEnvironment(environment);
    launch.setWorkingDirectory(m_dir->path());
    launch.start(QStringLiteral(LUMO_APP_PATH), args);
    QVERIFY(launch.waitForFinished(10000));
    const QString said = QString::fromLocal8Bit(launch.readAllStandardOutput());
    const QString complained = QString::fromLocal8Bit(launch.readAllStandardError());
    QCOMPARE(launch.exitStatus(), QProcess::NormalExit);
    QCOMPARE(launch.exitCode(), exitCode);
    // An empty expectation means the stream must stay empty: help goes to standard output alone,
    // and a complaint to standard error alone.
    QVERIFY2(out.isEmpty() ? said.isEmpty() : said.startsWith(out), qPrintable(said));
    QVERIFY2(err.isEmpty() ? complained.isEmpty() : complained.contains(err), qPrintable(complained));
    // Lets the window handle anything a launch might have sent it while this thread was blocked.
    QTest::qWait(300);
    QCOMPARE(listed(), kept);
    QCOMPARE(m_page->droppedUrls(), urls(kept));
}

LUMO_TEST_MAIN(TestStartUp)
#include "tst_startup.moc"
