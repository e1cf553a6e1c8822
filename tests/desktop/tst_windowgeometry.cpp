#include "LumoTest.h"
#include "MainPage.h"
#include "WindowGeometry.h"

#include <QScreen>

using QMWidgets::WindowGeometry;

// The stored size and place are kept on the screen; run at scale 1 and 2.
class TestWindowGeometry : public QObject
{
    Q_OBJECT

private slots:
    void fitted_data();
    void fitted();
    void windowOpensInsideTheScreen_data();
    void windowOpensInsideTheScreen();
};

void TestWindowGeometry::fitted_data()
{
    QTest::addColumn<QRect>("stored");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("expected");
    const QRect screen(0, 30, 640, 482); // a panel on top
    const QSize least(420, 300);
    QTest::newRow("fits") << QRect(10, 40, 500, 400) << least << screen << QRect(10, 40, 500, 400);
    QTest::newRow("too tall") << QRect(10, 40, 420, 1200) << least << screen << QRect(10, 30, 420, 482);
    QTest::newRow("too large") << QRect(0, 0, 2000, 3000) << least << screen << QRect(0, 30, 640, 482);
    QTest::newRow("off right and bottom") << QRect(600, 500, 500, 400) << least << screen
                                         << QRect(140, 112, 500, 400);
    QTest::newRow("off left and top") << QRect(-300, -50, 500, 400) << least << screen << QRect(0, 30, 500, 400);
    QTest::newRow("below the least size") << QRect(10, 40, 100, 100) << least << screen
                                          << QRect(10, 40, 420, 300);
    QTest::newRow("least size too wide") << QRect(50, 60, 500, 400) << QSize(700, 300) << screen
                                         << QRect(0, 30, 700, 300);
    QTest::newRow("least size too tall") << QRect(50, 60, 500, 400) << QSize(420, 600) << screen
                                         << QRect(0, 30, 420, 600);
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

LUMO_TEST_MAIN(TestWindowGeometry)
#include "tst_windowgeometry.moc"
