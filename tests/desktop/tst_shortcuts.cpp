/*
 * Presses the main window's keys and sends it drag events, then checks what the window did. A
 * fresh MainPage is built before each test function and data row, and destroyed after it. A modal
 * dialog holds up the key press that opened it, so a repeating timer, started once for the whole
 * class, acts on dialogs from inside their own event loop. A test steers that timer through
 * m_onModal.
 */
#include "DropWidget.h"
#include "HelpDialog.h"
#include "LumoTest.h"
#include "MainPage.h"
#include "PromoMenuBar.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>

#include <functional>

// Keys of the main window, the folder chooser's start and the drop highlight.
class TestShortcuts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void tooltipsNameTheKeys();
    void ctrlOStartsTheChooserWhereItLeftOff_data();
    void ctrlOStartsTheChooserWhereItLeftOff();
    void f1OpensTheIntro();
    void ctrlQQuits();
    void dragOverHighlightsTheDropArea();

private:
    QMWidgets::DropWidget *dropArea() const { return m_page->findChild<QMWidgets::DropWidget *>(); }

    QScopedPointer<MainPage> m_page;
    QTimer m_modalTimer;
    std::function<void(QWidget *)> m_onModal;
};

void TestShortcuts::initTestCase()
{
    m_modalTimer.setInterval(20);
    // Runs every 20 ms, also while exec() of a dialog blocks the test function. Message boxes are
    // accepted outright. Another modal widget goes to m_onModal again on each tick until it
    // closes, so a callback must bear repeated calls.
    connect(&m_modalTimer, &QTimer::timeout, this, [this]() {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            box->accept();
        else if (modal && m_onModal)
            m_onModal(modal);
    });
    m_modalTimer.start();
}

void TestShortcuts::init()
{
    m_onModal = nullptr;
    m_page.reset(new MainPage);
    QMWidgets::App::instance()->setMainWidget(m_page.data());
    m_page->show();
    m_page->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_page.data()));
}

void TestShortcuts::cleanup()
{
    // Cleared first: the callback may hold references to locals of the test function that has just
    // returned.
    m_onModal = nullptr;
    m_page.reset();
}

void TestShortcuts::tooltipsNameTheKeys()
{
    QVERIFY(m_page->menuBar()->introButton()->toolTip().contains("F1"));
    QVERIFY(dropArea()->openButton()->toolTip().contains("Ctrl+O"));
}

void TestShortcuts::ctrlOStartsTheChooserWhereItLeftOff_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("start");
    const QString home = LumoTest::homeDir().path();
    QDir(home).mkpath("Pictures");
    QDir(home).mkpath("shots/2024");
    QTest::newRow("first time") << QString() << home + "/Pictures";
    QTest::newRow("chosen before") << home + "/shots/2024" << home + "/shots/2024";
    // "gone" is never created, so this row expects the same fallback as the first: Pictures in the
    // home folder.
    QTest::newRow("chosen folder gone") << home + "/gone" << home + "/Pictures";
}

void TestShortcuts::ctrlOStartsTheChooserWhereItLeftOff()
{
    QFETCH(QString, stored);
    QFETCH(QString, start);
    auto *app = QMWidgets::App::instance();
    // The first row stores an invalid QVariant, which stands for no folder chosen yet, rather than
    // an empty string.
    app->setValue("KeyLastOpenFolder", stored.isEmpty() ? QVariant() : QVariant(stored));
    const QString chosen = LumoTest::homeDir().path() + "/shots";
    QString shownAt;
    m_onModal = [&](QWidget *w) {
        if (auto *chooser = qobject_cast<QFileDialog *>(w)) {
            shownAt = chooser->directory().absolutePath();
            chooser->setDirectory(chosen);
            // QFileDialog::accept() is protected. The call through QDialog is allowed and, being
            // virtual, still runs the chooser's own version.
            static_cast<QDialog *>(chooser)->accept();
        }
    };
    // Returns only after the callback has accepted the chooser, so shownAt is already filled on
    // the next line.
    QTest::keyClick(m_page.data(), Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(shownAt, start);
    QCOMPARE(app->value("KeyLastOpenFolder").toString(), chosen);
    QCOMPARE(m_page->droppedUrls(), QList<QUrl>{QUrl::fromLocalFile(chosen)});
}

void TestShortcuts::f1OpensTheIntro()
{
    QTest::keyClick(m_page.data(), Qt::Key_F1);
    auto *intro = m_page->findChild<QMWidgets::HelpDialog *>();
    QVERIFY(intro);
    QTRY_VERIFY(intro->isVisible());
    intro->close();
}

void TestShortcuts::ctrlQQuits()
{
    // Noted, not acted on: a quit would end every later dialog of this test at once.
    disconnect(m_page.data(), &QMWidgets::PromoMainPage::quitApp, qApp, nullptr);
    QSignalSpy quit(m_page.data(), &QMWidgets::PromoMainPage::quitApp);
    QTest::keyClick(m_page.data(), Qt::Key_Q, Qt::ControlModifier);
    QCOMPARE(quit.count(), 1);
}

void TestShortcuts::dragOverHighlightsTheDropArea()
{
    QMWidgets::DropWidget *area = dropArea();
    const QImage plain = area->grab().toImage();
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(LumoTest::homeDir().path())});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(area, &enter);
    QVERIFY(area->isDragOver());
    QVERIFY(area->grab().toImage() != plain);
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(area, &leave);
    QVERIFY(!area->isDragOver());
    // The same pixels as before the drag: leaving must undo the whole highlight, not just the
    // flag.
    QCOMPARE(area->grab().toImage(), plain);
}

LUMO_TEST_MAIN(TestShortcuts)
#include "tst_shortcuts.moc"
