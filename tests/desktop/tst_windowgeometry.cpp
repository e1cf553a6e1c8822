/*
 * Checks first the arithmetic that fits a stored rectangle into a screen, then real windows built
 * on it. The window tests write sizes and places into the application's settings, open the main
 * window or a dialog, and compare its frame with the available area of the screen. Sizes and
 * places are stored between windows, so tests reset the keys they depend on before opening
 * anything. What is demanded depends on the screen of the run: if even the least size does not
 * fit, the window has to start at the top left corner of the area.
 */
#include "AppSettingsDialog.h"
#include "AppStyleSheet.h"
#include "BatchReportModel.h"
#include "BatchReportWindow.h"
#include "CompareWindow.h"
#include "ErrorsDialog.h"
#include "HelpDialog.h"
#include "LumoTest.h"
#include "MainPage.h"
#include "WindowGeometry.h"

#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>

using QMWidgets::WindowGeometry;

namespace {

// The rest of the screens of the issue: 1280 x 1024 at scale 2 is 640 x 512.
bool roomyEnough(const QRect &available)
{
    // The smaller of those screens still passes with a panel of 30 pixels, which leaves 640 x 482.
    // On anything below this a dialog's least size is allowed not to fit.
    return available.width() >= 640 && available.height() >= 480;
}

QString describe(const QRect &r)
{
    return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The parent owns the result, but callers also hold it in a scoped pointer declared after the
// parent, so the dialog is deleted first and not twice. A name that matches none of the cases
// gives the help dialog.
QWidget *makeDialog(const QString &name, QWidget *parent)
{
    if (name == QLatin1String("settings"))
        return new AppSettingsDialog(parent);
    if (name == QLatin1String("report")) {
        auto *report = new BatchReportWindow(parent);
        BatchReport batch;
        FileResult file;
        // One filled row, so that the columns get a realistic width.
        file.source = QStringLiteral("/in/a rather long folder name/picture.png");
        file.outcome = FileResult::Outcome::Converted;
        file.bytesBefore = 5000000;
        file.bytesAfter = 1000000;
        file.fidelity = 93.4;
        batch.files = {file};
        report->setReport(batch);
        return report;
    }
    if (name == QLatin1String("compare"))
        return new CompareWindow(parent);
    if (name == QLatin1String("errors"))
        return new ErrorsDialog(parent);
    auto *help = new QMWidgets::HelpDialog(parent);
    for (int n = 1; n <= 5; ++n)
        help->addSlide(QMWidgets::App::instance()->resourcesDirectory() + QStringLiteral("Slide%1_en.jpg").arg(n));
    return help;
}

} // namespace

// The stored size and place are kept on the screen; run at scale 1 and 2,
// and on Xvfb screens of 1280 x 1024 at scale 2 and 1920 x 1080.
class TestWindowGeometry : public QObject
{
    Q_OBJECT

private slots:
    // Sizes as the user sees them: with the application's style.
    void initTestCase() { qApp->setStyleSheet(appStyleSheet()); }
    void fitted_data();
    void fitted();
    void windowOpensInsideTheScreen_data();
    void windowOpensInsideTheScreen();
    void placeSurvivesRestarts();
    void dialogsOpenInsideTheScreen_data();
    void dialogsOpenInsideTheScreen();
    void reportShowsEveryColumnWhereThereIsRoom();
};

void TestWindowGeometry::fitted_data()
{
    QTest::addColumn<QRect>("stored");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("expected");
    // Covers x from 0 to 640 and y from 30 to 512.
    const QRect screen(0, 30, 640, 482); // a panel on top
    const QSize least(420, 300);
    QTest::newRow("fits") << QRect(10, 40, 500, 400) << least << screen << QRect(10, 40, 500, 400);
    QTest::newRow("too tall") << QRect(10, 40, 420, 1200) << least << screen << QRect(10, 30, 420, 482);
    QTest::newRow("too large") << QRect(0, 0, 2000, 3000) << least << screen << QRect(0, 30, 640, 482);
    // Moved back without resizing: 640 - 500 = 140 across and 512 - 400 = 112 down.
    QTest::newRow("off right and bottom") << QRect(600, 500, 500, 400) << least << screen
                                         << QRect(140, 112, 500, 400);
    QTest::newRow("off left and top") << QRect(-300, -50, 500, 400) << least << screen << QRect(0, 30, 500, 400);
    QTest::newRow("below the least size") << QRect(10, 40, 100, 100) << least << screen
                                          << QRect(10, 40, 420, 300);
    // If the least size does not fit in one direction, the stored rectangle is given up in both:
    // the result is the least size at the top left corner. Here 700 exceeds 640, so the height
    // also drops from 400 to 300 and y from 60 to 30.
    QTest::newRow("least size too wide") << QRect(50, 60, 500, 400) << QSize(700, 300) << screen
                                         << QRect(0, 30, 700, 300);
    QTest::newRow("least size too tall") << QRect(50, 60, 500, 400) << QSize(420, 600) << screen
                                         << QRect(0, 30, 420, 600);
    // Clamped to the screen's own origin, not to zero: x rises from 1000 to 1280, and y drops from
    // 100 to 768 - 700 = 68.
    QTest::newRow("second screen") << QRect(1000, 100, 800, 700) << least << QRect(1280, 0, 1024, 768)
                                   << QRect(1280, 68, 800, 700);
}

void TestWindowGeometry::fitted()
{
    QFETCH(QRect, stored);
    QFETCH(QSize, minimum);
    QFETCH(QRect, available);
    QFETCH(QRect, expected);
    QCOMPARE(WindowGeometry::fitted(stored, minimum, available), expected);
}

void TestWindowGeometry::windowOpensInsideTheScreen_data()
{
    QTest::addColumn<QVariant>("x");
    QTest::addColumn<QVariant>("y");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("huge, placed off-screen") << QVariant(-500) << QVariant(900) << 3000 << 2400;
    // Invalid variants stand for a place that was never stored.
    QTest::newRow("huge, never placed") << QVariant() << QVariant() << 3000 << 2400;
    QTest::newRow("first start") << QVariant() << QVariant() << 370 << 600;
}

void TestWindowGeometry::windowOpensInsideTheScreen()
{
    QFETCH(QVariant, x);
    QFETCH(QVariant, y);
    QFETCH(int, width);
    QFETCH(int, height);
    auto *app = QMWidgets::App::instance();
    app->setValue("X", x);
    app->setValue("Y", y);
    app->setValue("Width", width);
    app->setValue("Height", height);

    MainPage page;
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const QRect available = page.screen()->availableGeometry();
    const QSize minimum = page.minimumSize();
    const QRect frame = page.frameGeometry();
    // The frame's size minus the page's size is what the decorations add. The minimum excludes
    // them, so they are added back: with a title bar of 30 pixels, a minimum height of 300 takes
    // up 330.
    if (WindowGeometry::fits(frame.size() - page.size() + minimum, available)) {
        QVERIFY2(available.contains(frame), qPrintable(QString("%1,%2 %3x%4")
                                                          .arg(frame.x()).arg(frame.y())
                                                          .arg(frame.width()).arg(frame.height())));
    } else {
        QCOMPARE(frame.topLeft(), available.topLeft());
        QCOMPARE(page.size(), minimum);
    }
    page.close();
}

// What is saved is restored exactly: the window never creeps across the screen.
void TestWindowGeometry::placeSurvivesRestarts()
{
    auto *app = QMWidgets::App::instance();
    app->setValue("Width", 420);
    app->setValue("Height", 300);
    app->setValue("X", 30);
    app->setValue("Y", 40);
    for (int start = 0; start < 3; ++start) {
        {
            MainPage page;
            page.show();
            QVERIFY(QTest::qWaitForWindowExposed(&page));
            if (!page.screen()->availableGeometry().contains(QRect(30, 40, page.frameGeometry().width(),
                                                                   page.frameGeometry().height())))
                QSKIP("the screen is too small for the place tried");
            // Retried because a window manager may still move the window after it is exposed. The
            // stored point is the corner of the contents, not of the frame.
            QTRY_COMPARE(page.geometry().topLeft(), QPoint(30, 40));
        }
        QCOMPARE(QPoint(app->value("X").toInt(), app->value("Y").toInt()), QPoint(30, 40));
    }
}

void TestWindowGeometry::dialogsOpenInsideTheScreen_data()
{
    QTest::addColumn<QString>("dialog");
    for (const char *name : {"settings", "report", "compare", "errors", "help"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// Every dialog opens within the available area (its buttons reachable),
// scrolls rather than growing past it, and opens again at the size it was
// given.
void TestWindowGeometry::dialogsOpenInsideTheScreen()
{
    QFETCH(QString, dialog);
    auto *app = QMWidgets::App::instance();
    // Clears what earlier tests stored, so that the page opens at its defaults.
    for (const char *key : {"X", "Y", "Width", "Height"})
        app->setValue(key, QVariant());
    MainPage page;
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const QRect available = page.screen()->availableGeometry();

    QScopedPointer<QWidget> shown(makeDialog(dialog, &page));
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown.data()));
    const QSize frame = shown->frameGeometry().size() - shown->size();
    if (roomyEnough(available))
        QVERIFY2(WindowGeometry::fits(shown->minimumSize() + frame, available),
                 qPrintable(QString("least size %1x%2").arg(shown->minimumWidth()).arg(shown->minimumHeight())));
    if (WindowGeometry::fits(shown->minimumSize() + frame, available))
        QVERIFY2(available.contains(shown->frameGeometry()), qPrintable(describe(shown->frameGeometry())));
    else
        QCOMPARE(shown->frameGeometry().topLeft(), available.topLeft());
    for (QPushButton *button : shown->findChildren<QPushButton *>()) {
        // Leaves out buttons that are hidden, such as those on a tab not in front, and buttons of
        // fixed width, which do not follow their text.
        if (!button->isVisibleTo(shown.data()) || button->minimumWidth() == button->maximumWidth())
            continue;
        const QRect at(button->mapTo(shown.data(), QPoint()), button->size());
        QVERIFY2(shown->rect().contains(at), qPrintable(button->text() + ": " + describe(at)));
        // Narrower than it asks for, a button cuts its text.
        QVERIFY2(button->width() >= button->minimumSizeHint().width(),
                 qPrintable(QString("%1: %2 of %3").arg(button->text()).arg(button->width())
                                .arg(button->minimumSizeHint().width())));
    }
    if (auto *tabs = shown->findChild<QTabWidget *>()) {
        // The tab titles are never cut.
        for (int i = 0; i < tabs->count(); ++i) {
            const int needed = tabs->fontMetrics().horizontalAdvance(tabs->tabText(i));
            QVERIFY2(tabs->tabBar()->tabRect(i).width() > needed, qPrintable(tabs->tabText(i)));
        }
    }

    // The errors and help dialogs are not held to this last part. For the others the screen must
    // have room for the least size plus the 30 x 20 taken off below.
    if (dialog == QLatin1String("errors") || dialog == QLatin1String("help")
        || !WindowGeometry::fits(shown->minimumSize() + QSize(30, 20) + frame, available))
        return;
    // The size the user gave it comes back, as far as the screen allows.
    const QSize given = (shown->size() - QSize(30, 20)).expandedTo(shown->minimumSize());
    shown->resize(given);
    shown->close();
    // The new dialog is built before reset() deletes the old one, so the size has to be stored by
    // close(), not by the destructor. It is compared without showing the dialog, so it must be
    // restored during construction.
    shown.reset(makeDialog(dialog, &page));
    QCOMPARE(shown->size(), given);
}

void TestWindowGeometry::reportShowsEveryColumnWhereThereIsRoom()
{
    MainPage page;
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto *app = QMWidgets::App::instance();
    // Another test resizes the report and leaves that size stored. Without a reset the window
    // would not open at its default size.
    app->setValue("ReportWindowWidth", QVariant());
    app->setValue("ReportWindowHeight", QVariant());
    QScopedPointer<QWidget> report(makeDialog("report", &page));
    report->show();
    QVERIFY(QTest::qWaitForWindowExposed(report.data()));
    auto *table = report->findChild<QTableView *>();
    const int columns = table->horizontalHeader()->length();
    // The columns plus everything around them, such as borders and margins. With 700 pixels of
    // columns in a window of 560 whose viewport is 500 wide, this is 760, and the screen must
    // offer 780.
    const int wanted = columns + (report->width() - table->viewport()->width());
    if (page.screen()->availableGeometry().width() < wanted + 20)
        QSKIP("the screen is narrower than the report's columns");
    QVERIFY2(table->viewport()->width() >= columns,
             qPrintable(QString("%1 of %2 pixels of columns shown").arg(table->viewport()->width()).arg(columns)));
}

LUMO_TEST_MAIN(TestWindowGeometry)
#include "tst_windowgeometry.moc"
