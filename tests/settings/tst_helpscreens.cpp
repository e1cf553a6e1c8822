#include "HelpDialog.h"
#include "HelpDisplay.h"

#include "LumoTest.h"

#include <QDesktopWidget>
#include <QPushButton>
#include <QScreen>

using namespace QMWidgets;

// Run on screens that Qt scales (see CMakeLists.txt), so the desktop is
// smaller than 480 logical pixels and the screen denser than usual.
class TestHelpScreens : public QObject
{
    Q_OBJECT

private slots:
    void smallDesktopLayout()
    {
        const QRect desktop = QApplication::desktop()->geometry();
        QVERIFY2(desktop.height() < 480, "run with QT_SCALE_FACTOR of 1.5 or more");
        HelpDialog dialog;
        dialog.setVideoAddress(QStringLiteral("https://videos.invalid/intro"));
        dialog.show();

        QCOMPARE(dialog.findChild<HelpDisplay *>()->minimumSize(), QSize(280, 220));
        QPushButton *video = dialog.findChild<QPushButton *>("VideoButton");
        QPushButton *skip = nullptr;
        QPushButton *close = nullptr;
        for (QPushButton *button : dialog.findChildren<QPushButton *>("PushButton"))
            (button->text() == "&Close" ? close : skip) = button;
        QVERIFY(video->y() < skip->y());
        QVERIFY(skip->y() < close->y());
        QCOMPARE(skip->x(), close->x());
    }

    // At three times the density a slide is scaled straight to device pixels:
    // a 1600 x 1200 slide becomes 800 x 600 device pixels drawn at (17, 0) with
    // size 266 x 200, and its two-pixel checks stay crisp instead of being
    // blurred into grey by a detour through a logical-size copy.
    void denseScreenPaintsSharpSlide()
    {
        const int e = int(QGuiApplication::primaryScreen()->devicePixelRatio());
        QVERIFY2(e == 3, "run with QT_SCALE_FACTOR=3");
        QImage slide(1600, 1200, QImage::Format_RGB32);
        for (int y = 0; y < slide.height(); ++y) {
            for (int x = 0; x < slide.width(); ++x)
                slide.setPixel(x, y, ((x / 2 + y / 2) % 2) ? qRgb(255, 255, 255) : qRgb(0, 0, 255));
        }
        QTemporaryDir dir;
        const QString path = dir.filePath("slide.png");
        QVERIFY(slide.save(path));
        HelpDisplay display;
        display.resize(300, 200);
        display.setPath(path);

        const QImage shown = display.grab().toImage();

        QCOMPARE(shown.size(), QSize(900, 600));
        QCOMPARE(QColor(shown.pixel(17 * e - 2, 300)), QColor(Qt::black));
        QCOMPARE(QColor(shown.pixel((17 + 266) * e + 1, 300)), QColor(Qt::black));
        int contrasts = 0;
        for (int x = 100; x < 800; ++x)
            contrasts += qAbs(qRed(shown.pixel(x, 300)) - qRed(shown.pixel(x + 1, 300))) > 200 ? 1 : 0;
        QVERIFY2(contrasts > 600, qPrintable(QString::number(contrasts)));
    }
};

LUMO_TEST_MAIN(TestHelpScreens)
#include "tst_helpscreens.moc"
