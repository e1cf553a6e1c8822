/*
 * Drives a real MainPage through its widgets, its signals and the application object, then
 * compares the file list, the labels, the recorded messages and the stored settings. Qt Test calls
 * init before a test and cleanup after it; init provides a fresh temporary folder and a timer that
 * answers message boxes, so calls that open a modal box can return without a user. A test that has
 * to handle another dialog or a menu swaps in its own handler with onModal. makePage has to run
 * before the find helpers, because they search the page held in m_page.
 */
#include "AppSettingsDialog.h"
#include "DropWidget.h"
#include "Fixtures.h"
#include "ImagesListDelegate.h"
#include "ImagesListModel.h"
#include "Label.h"
#include "ListView.h"
#include "LumoTest.h"
#include "MainPage.h"
#include "MediaSearchDialog.h"
#include "PromoMenuBar.h"
#include "ReplacingCommit.h"
#include "TestFiles.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStackedWidget>

#include <functional>

namespace {

// Builds the exact rich text of the count label, so the tests compare the markup as well as the
// number: 1 gives "1 png file", while 0 and 11 take the plural, "0 png files" and "11 png files".
QString infoText(int n)
{
    return QString("<H2><CENTER>%1</CENTER></H2>").arg(n == 1 ? "1 png file" : QString("%1 png files").arg(n));
}

} // namespace

class TestMainPage : public QObject
{
    Q_OBJECT

private slots:
    // Has to stay the first test slot: Qt Test runs slots in declaration order, and a page built
    // earlier would already have created the pictures folder that this test expects to be absent.
    void firstStart();
    void init();
    void cleanup();

    void infoCountsFiles_data();
    void infoCountsFiles();
    void droppedFolderSortsItsFiles_data();
    void droppedFolderSortsItsFiles();
    void dropWithoutPngEmptiesTheList();
    void remoteUrlsAreIgnored();
    void cancelledSearchEmptiesTheList();

    void cancelledFolderDialogKeepsDestination();
    void resetRestoresThePicturesFolder();
    void destinationEndsWithSlash_data();
    void destinationEndsWithSlash();
    void displayPath_data();
    void displayPath();
    void windowSizeIsStored();

    void openRequestsAreGathered();
    void requestDuringSearchIsHandledAfterwards();

    void rowMenuRemovesTheRow();
    void rowMenuShowsTheImage();
    void previewSlidesUpAndBackDown();
    void settingsButtonOpensSettings();
    void replacingAsksFirst();
    void undoLastBatchPutsBackTheOriginals();

private:
    // Calls act for every modal dialog or popup that shows up until the test ends.
    void onModal(const std::function<void(QWidget *)> &act);
    // The page belongs to m_page; the returned pointer is valid until the next makePage,
    // m_page.reset() or cleanup.
    MainPage *makePage();
    ImagesListModel *model() const;
    QLabel *infoLabel() const;
    QPushButton *compressButton() const;
    QComboBox *destinationBox() const;
    QString makeFolder(const QString &name, const QStringList &files);

    QScopedPointer<MainPage> m_page;
    QScopedPointer<QTemporaryDir> m_dir;
    QTimer m_modalTimer;
    // Boxes answered so far, as "title|text" from the handler set in init;
    // cancelledSearchEmptiesTheList records the text alone.
    QStringList m_messages;
};

void TestMainPage::init()
{
    // Replacing the QTemporaryDir deletes the previous test's folder with its files, so fixtures
    // with equal names, such as "open" or "rows", do not mix.
    m_dir.reset(new QTemporaryDir);
    m_messages.clear();
    // Information boxes are answered and remembered; other dialogs stay.
    onModal([this](QWidget *w) {
        if (auto *box = qobject_cast<QMessageBox *>(w)) {
            m_messages << box->windowTitle() + "|" + box->text();
            // accept() closes the box without pressing one of its buttons, so a question is not
            // answered with yes; replacingAsksFirst depends on that.
            box->accept();
        }
    });
}

// Stops the polling before the page goes. The handler may hold references to locals of the
// finished test, so it must not fire while the page is destroyed or in the next test.
void TestMainPage::cleanup()
{
    m_modalTimer.stop();
    m_modalTimer.disconnect();
    m_page.reset();
}

// A modal box or menu holds its caller in a nested event loop, but timers still fire there. The
// timer looks for the open window and hands it to act, which lets a test work from inside the
// blocking call. Later ticks can pass the same window again until it closes, so handlers must bear
// repeated calls.
void TestMainPage::onModal(const std::function<void(QWidget *)> &act)
{
    // Drops the previous handler; without this the one from init would run beside the new one.
    m_modalTimer.disconnect();
    m_modalTimer.setInterval(20);
    // The lambda holds its own copy of act, as the argument may be gone once onModal returns. What
    // act captured by reference must live as long as the timer runs.
    connect(&m_modalTimer, &QTimer::timeout, this, [act]() {
        // Popups come first: a menu is not a modal widget, and one opened over a dialog is the
        // window waiting for input.
        if (QWidget *popup = QApplication::activePopupWidget())
            act(popup);
        else if (QWidget *modal = QApplication::activeModalWidget())
            act(modal);
    });
    m_modalTimer.start();
}

// The new page is built before reset deletes the old one, so for a moment both exist. A test that
// checks what an old page left behind has to call m_page.reset() first.
MainPage *TestMainPage::makePage()
{
    m_page.reset(new MainPage);
    return m_page.data();
}

// This lookup and the ones below search by type or object name, and give null when nothing
// matches.
ImagesListModel *TestMainPage::model() const
{
    return m_page->findChild<ImagesListModel *>();
}

QLabel *TestMainPage::infoLabel() const
{
    return m_page->findChild<QLabel *>("InfoLabel");
}

QPushButton *TestMainPage::compressButton() const
{
    return m_page->findChild<QPushButton *>("RunBatchButton");
}

QComboBox *TestMainPage::destinationBox() const
{
    return m_page->findChild<QComboBox *>();
}

// Creates the folder under the test's temporary directory and fills it by file name: names ending
// in .txt get a short text, the others, b.JPG among them, a 20 x 10 picture. The returned path has
// no trailing slash, so callers append "/a.png" and the like.
QString TestMainPage::makeFolder(const QString &name, const QStringList &files)
{
    const QString folder = m_dir->filePath(name);
    QDir().mkpath(folder);
    for (const QString &file : files) {
        if (file.endsWith(".txt"))
            Fixtures::writeBytes(folder + "/" + file, "notes\n");
        else
            Fixtures::writePng(folder + "/" + file, 20, 10);
    }
    return folder;
}

void TestMainPage::firstStart()
{
    init();
    auto *app = QMWidgets::App::instance();
    // The folder must be missing here for the isDir check below to prove that building the page
    // created it.
    QVERIFY(!QFileInfo::exists(app->picturesDirectory(false)));
    MainPage *page = makePage();
    // Kept inside the offscreen screen (800 x 600) with the window's frame.
    const QSize frame = page->frameGeometry().size() - page->size();
    // boundedTo cuts width and height separately: on the 800 x 600 screen the width of 420 fits,
    // while the height gives up at least what the frame takes.
    QCOMPARE(page->size(), QSize(420, 600).boundedTo(page->screen()->availableGeometry().size() - frame));
    QCOMPARE(page->objectName(), QString("MainPage"));
    QCOMPARE(infoLabel()->text(), infoText(0));
    // infoCountsFiles relies on this parent when it compares the label's position with rows in
    // list coordinates.
    QCOMPARE(infoLabel()->parentWidget(), page->findChild<ListView *>());
    QCOMPARE(compressButton()->text(), QString("Compress"));
    QVERIFY(!compressButton()->isEnabled());
    QVERIFY(QFileInfo(app->picturesDirectory(false)).isDir());
    QVERIFY(app->picturesDirectory(false).endsWith("/Tarvell/lumo PNG/"));

    auto *dropArea = page->findChild<QMWidgets::DropWidget *>("DropArea");
    QCOMPARE(dropArea->openMode(), QMWidgets::DropWidget::OpenFolder);
    QCOMPARE(dropArea->height(), 160);
    QCOMPARE(dropArea->openButton()->text(), QString("Click to open the folder with PNG files"));
    auto *modes = page->findChild<QStackedWidget *>("m_pstkModes");
    QCOMPARE(modes->currentWidget(), dropArea);
    QCOMPARE(modes->height(), 160);
    for (const char *name : {"ExportSettingsButton", "BrowseButton"})
        QVERIFY2(page->findChild<QPushButton *>(name), name);
    QVERIFY(page->findChild<QMWidgets::PromoMenuBar *>("MenuBar"));
    QCOMPARE(page->findChild<QLabel *>("SimpleLabel")->text(), QString("Destination:"));

    QComboBox *box = destinationBox();
    QCOMPARE(box->count(), 3);
    QCOMPARE(box->itemText(0), MainPage::displayPath(app->picturesDirectory(false)));
    QCOMPARE(box->itemText(1), QString("Change destination folder..."));
    QCOMPARE(box->itemText(2), QString("Reset"));
    // The item data repeats the index, 0 to 2. Later tests emit activated(1) to change the folder
    // and activated(2) to reset it.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(box->itemData(i).toInt(), i);
    cleanup();
}

void TestMainPage::infoCountsFiles_data()
{
    QTest::addColumn<int>("rows");
    QTest::newRow("one") << 1;
    QTest::newRow("two") << 2;
    QTest::newRow("eleven") << 11;
}

void TestMainPage::infoCountsFiles()
{
    QFETCH(int, rows);
    makePage();
    QStringList files;
    for (int i = 0; i < rows; ++i)
        files << QString("/x/%1.png").arg(i);
    // These paths need not exist: the model counts the names it is given.
    model()->setFileList(files);
    QCOMPARE(infoLabel()->text(), infoText(rows));
    QVERIFY(compressButton()->isEnabled());

    // The count stands under the rows, never over the last one.
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.data()));
    auto *list = m_page->findChild<ListView *>();
    // When more rows exist than fit, the last one is out of view until the list is scrolled down.
    list->scrollToBottom();
    // visualRect counts from the viewport, the label's geometry from the list; adding the
    // viewport's offset puts both in list coordinates.
    const QRect last = list->visualRect(model()->index(rows - 1, 0)).translated(list->viewport()->pos());
    QVERIFY2(last.bottom() < infoLabel()->geometry().top(),
             qPrintable(QString("row ends at %1, count starts at %2").arg(last.bottom()).arg(infoLabel()->y())));

    model()->removeRows(0, 1, QModelIndex());
    QCOMPARE(infoLabel()->text(), infoText(rows - 1));
    // Removing the single row leaves 0 files and must switch the button off; with two or eleven
    // rows it stays on.
    QCOMPARE(compressButton()->isEnabled(), rows > 1);
}

void TestMainPage::droppedFolderSortsItsFiles_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("on the drop area") << "DropArea";
    QTest::newRow("on the list") << "list";
}

void TestMainPage::droppedFolderSortsItsFiles()
{
    QFETCH(QString, target);
    MainPage *page = makePage();
    const QString folder = makeFolder("mixed", {"a.png", "b.JPG", "notes.txt"});
    // A scroll area receives drops on its viewport, so that is the target in the list case.
    QWidget *dropTarget = target == "list" ? page->findChild<ListView *>()->viewport()
                                           : page->findChild<QWidget *>("DropArea");
    const QList<QUrl> urls{QUrl::fromLocalFile(folder)};
    Fixtures::dropUrls(dropTarget, urls);

    // Checked without waiting, so the drop has to return after the search has delivered its files.
    QCOMPARE(model()->fileList(), QStringList{folder + "/a.png"});
    QCOMPARE(page->textFiles(), QStringList{folder + "/notes.txt"});
    QCOMPARE(page->otherContent(), QStringList{folder + "/b.JPG"});
    // Counts a.png and b.JPG: a picture that is not a PNG is an image too, though it stays out of
    // the model.
    QCOMPARE(page->allImages().size(), 2);
    QCOMPARE(page->droppedUrls(), urls);
    QCOMPARE(infoLabel()->text(), infoText(1));
    QVERIFY(m_messages.isEmpty());
}

void TestMainPage::dropWithoutPngEmptiesTheList()
{
    MainPage *page = makePage();
    // Old rows show that a drop without PNG files clears the list instead of leaving it as it was.
    model()->setFileList({"/x/old.png", "/x/older.png"});
    const QString folder = makeFolder("texts", {"notes.txt"});
    page->slotFilesDropped({QUrl::fromLocalFile(folder)});

    QCOMPARE(m_messages, QStringList{"No PNG files|No PNG-files found"});
    QCOMPARE(model()->rowCount(), 0);
    QCOMPARE(infoLabel()->text(), infoText(0));
    QVERIFY(!compressButton()->isEnabled());
    QCOMPARE(page->textFiles(), QStringList{folder + "/notes.txt"});
}

void TestMainPage::remoteUrlsAreIgnored()
{
    MainPage *page = makePage();
    const QString folder = makeFolder("local", {"b.png"});
    const QList<QUrl> urls{QUrl("https://example.com/a.png"), QUrl::fromLocalFile(folder + "/b.png"),
                           QUrl::fromLocalFile(folder + "/missing.png")};
    page->slotFilesDropped(urls);
    QCOMPARE(model()->fileList(), QStringList{folder + "/b.png"});
    // droppedUrls keeps the whole drop, remote and missing entries included; the filtering shows
    // in the model.
    QCOMPARE(page->droppedUrls(), urls);
    // The missing file is told at once; the remote one is left out silently.
    QCOMPARE(m_messages.size(), 1);
    QVERIFY2(m_messages.first().contains(folder + "/missing.png"), qPrintable(m_messages.first()));
    QVERIFY(!m_messages.first().contains("example.com"));
}

void TestMainPage::cancelledSearchEmptiesTheList()
{
    MainPage *page = makePage();
    model()->setFileList({"/x/old.png"});
    const QString folder = makeFolder("pngs", {"a.png"});
    // Replaces the handler from init, so message boxes must be handled here as well; otherwise the
    // one that follows the cancelled search would block the test.
    onModal([this](QWidget *w) {
        if (auto *search = qobject_cast<RAVedavUvudo::MediaSearchDialog *>(w))
            search->slotCancel();
        else if (auto *box = qobject_cast<QMessageBox *>(w)) {
            m_messages << box->text();
            box->accept();
        }
    });
    page->slotFilesDropped({QUrl::fromLocalFile(folder)});
    QCOMPARE(model()->rowCount(), 0);
    // A cancelled search ends like one that found nothing: an empty list and the same message.
    QCOMPARE(m_messages, QStringList{"No PNG-files found"});
    // The search cancelled before it began does not run afterwards.
    QTest::qWait(400);
    QCOMPARE(model()->rowCount(), 0);
}

void TestMainPage::cancelledFolderDialogKeepsDestination()
{
    MainPage *page = makePage();
    // Ends with a slash already, so destination() must give back this very string.
    const QString old = m_dir->filePath("old") + "/";
    page->setDestination(old);
    bool asked = false;
    onModal([&asked](QWidget *w) {
        if (auto *dialog = qobject_cast<QFileDialog *>(w)) {
            asked = true;
            dialog->reject();
        }
    });
    // Emitting the signal runs the page's handler directly. The file dialog blocks inside it until
    // it is rejected, so asked is settled on the next line.
    emit destinationBox()->activated(1);
    QVERIFY(asked);
    QCOMPARE(page->destination(), old);
    // Entry 0 shows the folder; the box must not rest on the command that opened the dialog.
    QCOMPARE(destinationBox()->currentIndex(), 0);
    QCOMPARE(destinationBox()->itemText(0), MainPage::displayPath(old));
}

void TestMainPage::resetRestoresThePicturesFolder()
{
    MainPage *page = makePage();
    page->setDestination(m_dir->filePath("elsewhere"));
    const QString pictures = QMWidgets::App::instance()->picturesDirectory(false);
    // Removed so that the isDir check below proves that Reset creates the folder again, beyond
    // restoring its path.
    QDir(pictures).removeRecursively();

    emit destinationBox()->activated(2);
    QCOMPARE(page->destination(), pictures);
    QVERIFY(QFileInfo(pictures).isDir());
    QCOMPARE(destinationBox()->currentIndex(), 0);
    QCOMPARE(destinationBox()->itemText(0), MainPage::displayPath(pictures));
}

void TestMainPage::destinationEndsWithSlash_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("stored");
    QTest::newRow("without slash") << "/data/out" << "/data/out/";
    QTest::newRow("with slash") << "/data/out/" << "/data/out/";
    // The root is already a slash; appending one without a check would give "//".
    QTest::newRow("root") << "/" << "/";
}

void TestMainPage::destinationEndsWithSlash()
{
    QFETCH(QString, chosen);
    QFETCH(QString, stored);
    MainPage *page = makePage();
    page->setDestination(chosen);
    QCOMPARE(page->destination(), stored);
    // The slash is part of the stored setting, not something added on reading.
    QCOMPARE(QMWidgets::App::instance()->value("DestinationPath").toString(), stored);
}

void TestMainPage::displayPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << "/home/u/Pictures/out/" << "/home/u/Pictures/out/";
    QTest::newRow("no trailing slash") << "/home/u/out" << "/home/u/out/";
    QTest::newRow("doubled slashes") << "/home//u/out//" << "/home/u/out/";
    // Data and Library are ordinary folder names here and stay. In the next row they belong to a
    // container path, and the stretch from Library to Data is cut out, which leaves
    // /Users/u/Pictures/.
    QTest::newRow("a folder named Data") << "/home/u/Data/Library/out/" << "/home/u/Data/Library/out/";
    QTest::newRow("sandbox container") << "/Users/u/Library/Containers/com.tarvell.lumo/Data/Pictures/"
                                       << "/Users/u/Pictures/";
    QTest::newRow("drive letter") << "D:/Pics/out/" << "/D:/Pics/out/";
}

void TestMainPage::displayPath()
{
    QFETCH(QString, path);
    QFETCH(QString, shown);
    QCOMPARE(MainPage::displayPath(path), shown);
}

void TestMainPage::windowSizeIsStored()
{
    makePage()->resize(700, 550);
    // Destroyed first, because makePage would build the second page before deleting this one, and
    // the second page must find the stored size.
    m_page.reset();
    QCOMPARE(makePage()->size(), QSize(700, 550));
    m_page->resize(300, 500);
    m_page.reset();
    // A width of 300 comes back as 420, the least the page accepts; the height of 500 is kept.
    QCOMPARE(makePage()->size(), QSize(420, 500));
}

void TestMainPage::openRequestsAreGathered()
{
    makePage();
    const QString folder = makeFolder("open", {"a.png", "b.png", "c.png"});
    // A model reset stands for one new list, so the count tells how many lists the three requests
    // caused.
    QSignalSpy resets(model(), &ImagesListModel::modelReset);
    auto *app = QMWidgets::App::instance();
    for (const QString name : {"c.png", "a.png", "b.png"}) {
        emit app->fileOpenRequest(folder + "/" + name);
        // The pause lets the event loop run between the requests, so they arrive separately and
        // must still end in one list.
        QTest::qWait(30);
    }
    QTRY_COMPARE_WITH_TIMEOUT(resets.count(), 1, 3000);
    // The order is that of arrival, c, a, b, not the alphabet.
    QCOMPARE(model()->fileList(), QStringList({folder + "/c.png", folder + "/a.png", folder + "/b.png"}));
    // Leaves time for a late second list, which would mean that the requests were not gathered.
    QTest::qWait(300);
    QCOMPARE(resets.count(), 1);
}

void TestMainPage::requestDuringSearchIsHandledAfterwards()
{
    makePage();
    const QString folder = makeFolder("open", {"a.png", "d.png"});
    QList<QStringList> lists;
    // Copies the list at each reset, since the second one replaces the first.
    connect(model(), &ImagesListModel::modelReset, this, [&]() { lists << model()->fileList(); });
    auto *app = QMWidgets::App::instance();
    bool sentDuringSearch = false;
    onModal([&](QWidget *w) {
        // The timer can find the same dialog on several ticks; the flag makes sure the request is
        // sent once.
        if (qobject_cast<RAVedavUvudo::MediaSearchDialog *>(w) && !sentDuringSearch) {
            sentDuringSearch = true;
            emit app->fileOpenRequest(folder + "/d.png");
        }
    });
    emit app->fileOpenRequest(folder + "/a.png");
    QTRY_COMPARE_WITH_TIMEOUT(lists.size(), 2, 5000);
    QVERIFY(sentDuringSearch);
    // The request made during the search must neither get lost nor join the running one: it forms
    // a list of its own.
    QCOMPARE(lists.at(0), QStringList{folder + "/a.png"});
    QCOMPARE(lists.at(1), QStringList{folder + "/d.png"});
}

void TestMainPage::rowMenuRemovesTheRow()
{
    MainPage *page = makePage();
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
    const QString folder = makeFolder("rows", {"a.png", "b.png", "c.png"});
    model()->setFileList({folder + "/a.png", folder + "/b.png", folder + "/c.png"});
    auto *preview = page->findChild<QMWidgets::Label *>(QString(), Qt::FindDirectChildrenOnly);
    // The preview label is no direct child of the page; it sits under the drop area, where it is
    // looked up below.
    QVERIFY(!preview);
    onModal([](QWidget *w) {
        if (auto *menu = qobject_cast<QMenu *>(w)) {
            // trigger() runs the action but leaves the menu open, so close() follows to end it and
            // let the mouse press return.
            for (QAction *action : menu->actions())
                if (action->text() == "Remove from list")
                    action->trigger();
            menu->close();
        }
    });
    auto *view = page->findChild<ListView *>();
    const QRect row = view->visualRect(model()->index(1));
    // The button also lies in the inner rectangle: after the menu, the removed
    // row must not be previewed.
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, row.topLeft() + QPoint(row.width() - 30, 20));
    QCOMPARE(model()->fileList(), QStringList({folder + "/a.png", folder + "/c.png"}));
    QCOMPARE(infoLabel()->text(), infoText(2));
    auto *dropArea = page->findChild<QMWidgets::DropWidget *>("DropArea");
    auto *label = dropArea->findChild<QMWidgets::Label *>();
    QVERIFY(label->isHidden());
}

void TestMainPage::rowMenuShowsTheImage()
{
    MainPage *page = makePage();
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
    const QString folder = makeFolder("rows", {"a.png", "b.png"});
    model()->setFileList({folder + "/a.png", folder + "/b.png"});
    onModal([](QWidget *w) {
        if (auto *menu = qobject_cast<QMenu *>(w)) {
            for (QAction *action : menu->actions())
                if (action->text() == "Show Image")
                    action->trigger();
            menu->close();
        }
    });
    auto *view = page->findChild<ListView *>();
    const QRect row = view->visualRect(model()->index(1));
    // Only the button: the preview comes from the menu.
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, row.topLeft() + QPoint(row.width() - 5, 20));
    auto *label = page->findChild<QMWidgets::DropWidget *>("DropArea")->findChild<QMWidgets::Label *>();
    QVERIFY(label->isVisible());
    // makeFolder writes 20 x 10 pictures, so the label keeps the image at its own size, not scaled
    // up to the drop area.
    QCOMPARE(label->image().size(), QSize(20, 10));
    QCOMPARE(model()->rowCount(), 2);
}

void TestMainPage::previewSlidesUpAndBackDown()
{
    MainPage *page = makePage();
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
    const QString folder = makeFolder("preview", {"a.png"});
    model()->setFileList({folder + "/a.png"});
    auto *delegate = qobject_cast<ImagesListDelegate *>(page->findChild<ListView *>()->itemDelegate());
    // Emitted directly, so the animation is tested without aiming the mouse at a row.
    emit delegate->play(model()->index(0));

    auto *dropArea = page->findChild<QMWidgets::DropWidget *>("DropArea");
    auto *label = dropArea->findChild<QMWidgets::Label *>();
    QVERIFY(label->isVisible());
    QCOMPARE(label->size(), dropArea->size());
    QVERIFY(!label->image().isNull());
    // The preview rises until it covers the drop area, and must still be there after the two
    // seconds of waiting.
    QTRY_COMPARE_WITH_TIMEOUT(label->pos(), QPoint(0, 0), 2000);
    QTest::qWait(2000);
    QCOMPARE(label->pos(), QPoint(0, 0));
    // One drop area height, 160, below the top, the label is out of sight. isVisible() stays true
    // there, because being clipped by the parent does not count as hidden.
    QTRY_COMPARE_WITH_TIMEOUT(label->pos(), QPoint(0, 160), 4000);
    QVERIFY(label->isVisible());
}

void TestMainPage::settingsButtonOpensSettings()
{
    MainPage *page = makePage();
    QWidget *parentSeen = nullptr;
    onModal([&parentSeen](QWidget *w) {
        if (auto *dialog = qobject_cast<AppSettingsDialog *>(w)) {
            // Noted before reject(), as the dialog may be gone once click() returns.
            parentSeen = dialog->parentWidget();
            dialog->reject();
        }
    });
    auto *button = page->findChild<QPushButton *>("ExportSettingsButton");
    button->click();
    QCOMPARE(parentSeen, button);
}

void TestMainPage::replacingAsksFirst()
{
    MainPage *page = makePage();
    const QString folder = makeFolder("replace", {"a.png", "b.png"});
    const QByteArray before = readFile(folder + "/a.png");
    Fixtures::dropUrls(page->findChild<QWidget *>("DropArea"), {QUrl::fromLocalFile(folder)});
    QMWidgets::App::instance()->setValue("KeyOutput", "replace");
    // The answer given here is no: the batch never starts.
    compressButton()->click();
    // Changed before the checks: a failing QCOMPARE leaves the function at once, and "replace"
    // would stay set for later tests.
    QMWidgets::App::instance()->setValue("KeyOutput", "run-folder");
    QCOMPARE(m_messages, QStringList{"Replace the sources|Replace 2 originals? They go to the Trash."});
    QCOMPARE(readFile(folder + "/a.png"), before);
    QVERIFY(!page->batchThread());
}

void TestMainPage::undoLastBatchPutsBackTheOriginals()
{
    makePage();
    // A batch that replaced two sources, the second edited since.
    const QString folder = m_dir->filePath("undo");
    QDir().mkpath(folder);
    const OriginalKeeper trash;
    ReplaceManifest manifest;
    const ReplacingCommit commit(trash, manifest);
    for (const QString name : {"kept.png", "edited.png"}) {
        const QString path = folder + '/' + name;
        Fixtures::writeBytes(path, "original of " + name.toUtf8());
        // Describes the file as it was before the replacement: its path, its lstat data and the
        // SHA-256 of its content.
        ReplacingCommit::Source source;
        source.path = path;
        ::lstat(QFile::encodeName(path).constData(), &source.read);
        source.digest = QCryptographicHash::hash("original of " + name.toUtf8(), QCryptographicHash::Sha256);
        ExclusiveCommit::Stamp stamp;
        stamp.permissions = 0644;
        QVERIFY(commit.replace(source, "result of " + name.toUtf8(), stamp).replaced);
    }
    // Written after both replacements, so the file no longer holds the batch's result, and undo
    // must not overwrite the edit.
    Fixtures::writeBytes(folder + "/edited.png", "edited by hand");

    // The page was not handed the manifest or the keeper used above; its action has to find the
    // batch by itself.
    auto *undo = m_page->findChild<QAction *>("UndoLastBatchAction");
    QVERIFY(undo);
    QVERIFY(m_page->menuBar()->appMenu()->actions().contains(undo));
    undo->trigger();
    QCOMPARE(readFile(folder + "/kept.png"), QByteArray("original of kept.png"));
    QCOMPARE(readFile(folder + "/edited.png"), QByteArray("edited by hand"));
    QCOMPARE(m_messages.size(), 1);
    QVERIFY2(m_messages.first().contains("Originals put back: 1\nLeft alone: " + folder
                                         + "/edited.png: changed since the batch; left as it is"),
             qPrintable(m_messages.first()));
    // Nothing is left to undo.
    undo->trigger();
    // The first undo used up the batch, even though it left one of the two files alone.
    QCOMPARE(m_messages.last(), QStringLiteral("Undo last batch|No batch has replaced sources since the last undo."));
}

LUMO_TEST_MAIN(TestMainPage)
#include "tst_mainpage.moc"
