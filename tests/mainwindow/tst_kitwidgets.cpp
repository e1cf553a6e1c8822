/*
 * Tests the widgets of the QMWidgets kit without the main window around them. The label is checked
 * first by the geometry it computes and then by the pixels it paints; the drop area is fed
 * synthetic drags and a chooser that is cancelled from a timer. The last two tests build a whole
 * page, compare the buttons and menu entries of its bar, and then trigger the last entry to see
 * the event loop end.
 */
#include "DropWidget.h"
#include "Fixtures.h"
#include "Label.h"
#include "LumoTest.h"
#include "PromoMainPage.h"
#include "PromoMenuBar.h"

#include <QDialog>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>

class TestKitWidgets : public QObject
{
    Q_OBJECT

private slots:
    void pictureRect_data();
    void pictureRect();
    void labelPaintsPictureCentred();
    void labelWithoutPictureShowsText();

    void dropAreaDefaults();
    void dropAreaRefusesDragsWithoutUrls();
    void dropAreaReportsDrop_data();
    void dropAreaReportsDrop();
    void cancelledChooserReportsNothing_data();
    void cancelledChooserReportsNothing();

    void menuBarCarriesOnlyWorkingControls();
    void quitEndsTheApplication();
};

void TestKitWidgets::pictureRect_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("area");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QRect>("expected");

    QTest::newRow("wide, ratio 1") << QSize(400, 200) << QSize(100, 100) << 1.0 << QRect(0, 25, 100, 50);
    // Area and result are in logical units, so the ratio must not change the outcome when
    // everything divides evenly.
    QTest::newRow("wide, ratio 2") << QSize(400, 200) << QSize(100, 100) << 2.0 << QRect(0, 25, 100, 50);
    QTest::newRow("small is enlarged") << QSize(10, 20) << QSize(100, 100) << 1.0 << QRect(25, 0, 50, 100);
    // 101 units at 1.5 are 151.5 device pixels. Cut to 151 they hold a 151x50 picture with 50
    // pixels above it, and dividing by 1.5 without the fractions gives 100x33 at y 33. Centring in
    // logical units would give 34.
    QTest::newRow("ratio 1.5 truncates") << QSize(300, 100) << QSize(101, 101) << 1.5 << QRect(0, 33, 100, 33);
}

void TestKitWidgets::pictureRect()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, area);
    QFETCH(qreal, ratio);
    QFETCH(QRect, expected);
    QCOMPARE(QMWidgets::Label::pictureRect(picture, area, ratio), expected);
}

void TestKitWidgets::labelPaintsPictureCentred()
{
    QMWidgets::Label label;
    // Without padding and border the picture has the full 100x100 to itself, so it covers rows 25
    // to 74. Row 26 is just inside, rows 10 and 90 are outside. The pixel positions assume a
    // device pixel ratio of 1.
    label.setStyleSheet("background: black; padding: 0px; border: none");
    label.resize(100, 100);
    QPixmap picture(400, 200);
    picture.fill(Qt::red);
    label.setImage(picture);
    const QImage shot = label.grab().toImage();
    QCOMPARE(QColor(shot.pixel(50, 50)), QColor(Qt::red));
    QCOMPARE(QColor(shot.pixel(50, 26)), QColor(Qt::red));
    QCOMPARE(QColor(shot.pixel(50, 10)), QColor(Qt::black));
    QCOMPARE(QColor(shot.pixel(50, 90)), QColor(Qt::black));
}

void TestKitWidgets::labelWithoutPictureShowsText()
{
    QMWidgets::Label label;
    label.setStyleSheet("background: black; color: white; padding: 0px; border: none; font-size: 40px");
    label.resize(100, 100);
    label.setAlignment(Qt::AlignCenter);
    label.setText("XX");
    QPixmap picture(100, 100);
    picture.fill(Qt::red);
    label.setImage(picture);
    // A null pixmap takes the picture away again, and the text set before it must come back. A
    // label that never had a picture would not show this.
    label.setImage(QPixmap());
    const QImage shot = label.grab().toImage();
    bool white = false;
    // Looks for any bright pixel along the middle row, so the test does not depend on the exact
    // letter shapes of the font.
    for (int x = 0; x < 100 && !white; ++x)
        white = QColor(shot.pixel(x, 50)).lightness() > 200;
    QVERIFY(white);
    // Row 2 is above the text; black here shows that nothing of the red picture is left.
    QCOMPARE(QColor(shot.pixel(50, 2)), QColor(Qt::black));
}

void TestKitWidgets::dropAreaDefaults()
{
    QMWidgets::DropWidget area;
    QCOMPARE(area.objectName(), QString("DropArea"));
    QVERIFY(area.acceptDrops());
    QCOMPARE(area.openMode(), QMWidgets::DropWidget::OpenFiles);
    QCOMPARE(area.openButton()->objectName(), QString("PushButton"));
    QCOMPARE(area.openButton()->height(), 32);
    area.setButtonText("Pick");
    QCOMPARE(area.openButton()->text(), QString("Pick"));
}

void TestKitWidgets::dropAreaRefusesDragsWithoutUrls()
{
    QMWidgets::DropWidget area;
    QMimeData text;
    text.setText("hello");
    QVERIFY(!Fixtures::dragEnterAccepted(&area, &text));
    QMimeData files;
    // The path need not exist: accepting the drag depends on URLs being there, not on what they
    // point to.
    files.setUrls({QUrl::fromLocalFile("/x")});
    QVERIFY(Fixtures::dragEnterAccepted(&area, &files));
}

void TestKitWidgets::dropAreaReportsDrop_data()
{
    QTest::addColumn<bool>("hideOnDrop");
    QTest::newRow("hides") << true;
    QTest::newRow("stays") << false;
}

void TestKitWidgets::dropAreaReportsDrop()
{
    QFETCH(bool, hideOnDrop);
    QMWidgets::DropWidget area;
    area.setHideOnDrop(hideOnDrop);
    // Has to be shown first, as a widget that was never shown is invisible anyway and the "hides"
    // row would prove nothing.
    area.show();
    QSignalSpy dropped(&area, &QMWidgets::DropWidget::dropped);
    const QList<QUrl> urls{QUrl::fromLocalFile("/x/b"), QUrl::fromLocalFile("/x/a.png")};
    Fixtures::dropUrls(&area, urls);

    QCOMPARE(dropped.count(), 1);
    QCOMPARE(dropped.at(0).at(0).value<QList<QUrl>>(), urls);
    QCOMPARE(area.lastUrls(), urls);
    QCOMPARE(area.isVisible(), !hideOnDrop);
}

void TestKitWidgets::cancelledChooserReportsNothing_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("folder") << int(QMWidgets::DropWidget::OpenFolder);
    QTest::newRow("files") << int(QMWidgets::DropWidget::OpenFiles);
}

void TestKitWidgets::cancelledChooserReportsNothing()
{
    QFETCH(int, mode);
    QMWidgets::DropWidget area;
    area.setOpenMode(QMWidgets::DropWidget::OpenMode(mode));
    area.show();
    QSignalSpy dropped(&area, &QMWidgets::DropWidget::dropped);
    bool chooserShown = false;
    // Armed before the click, because click() is expected to block in the chooser's own event loop
    // until the chooser closes. The timer fires inside that loop and rejects the dialog; otherwise
    // click() would not return.
    QTimer::singleShot(200, this, [&]() {
        QWidget *chooser = QApplication::activeModalWidget();
        chooserShown = chooser != nullptr;
        if (auto *dialog = qobject_cast<QDialog *>(chooser))
            dialog->reject();
    });
    area.openButton()->click();
    QVERIFY(chooserShown);
    QCOMPARE(dropped.count(), 0);
    QVERIFY(area.isVisible());
}

void TestKitWidgets::menuBarCarriesOnlyWorkingControls()
{
    QMWidgets::PromoMainPage page;
    QMWidgets::PromoMenuBar *bar = page.menuBar();
    QCOMPARE(bar->objectName(), QString("MenuBar"));
    QStringList buttons;
    for (const QPushButton *button : bar->findChildren<QPushButton *>())
        buttons << button->objectName();
    // Sorted, so the comparison does not depend on the order in which the buttons were created.
    // The menu entries below are left unsorted because their order counts.
    buttons.sort();
    QCOMPARE(buttons, QStringList({"AppButton", "IntroButton"}));
    QCOMPARE(bar->appButton()->menu(), bar->appMenu());
    QStringList entries;
    for (const QAction *action : bar->appMenu()->actions())
        if (!action->isSeparator())
            entries << action->text();
    QCOMPARE(entries, QStringList({"Intro", "About", "Quit"}));
}

void TestKitWidgets::quitEndsTheApplication()
{
    QMWidgets::PromoMainPage page;
    QSignalSpy quit(&page, &QMWidgets::PromoMainPage::quitApp);
    QSignalSpy aboutToQuit(qApp, &QCoreApplication::aboutToQuit);
    const QList<QAction *> actions = page.menuBar()->appMenu()->actions();
    // The last entry is Quit, as the test above pins down; an entry added after it would break
    // this one.
    actions.last()->trigger();
    QCOMPARE(quit.count(), 1);
    // The application's quit is queued; run a loop that it ends.
    QTimer::singleShot(2000, qApp, [] { QCoreApplication::exit(1); });
    QCOMPARE(QCoreApplication::exec(), 0);
    QCOMPARE(aboutToQuit.count(), 1);
}

LUMO_TEST_MAIN(TestKitWidgets)
#include "tst_kitwidgets.moc"
