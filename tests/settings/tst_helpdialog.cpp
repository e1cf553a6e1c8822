/*
 * Drives the intro dialog through its slides, timer, buttons and remembered skip choice, and then
 * checks how HelpDisplay paints a picture. The dialog tests add slides whose files do not exist,
 * because they compare paths and never pixels; the painting tests save real images to a temporary
 * folder. Small helpers find the inner widgets by type, object name or button text. init() empties
 * the stored settings before every test, so a skip choice saved by one cannot change the next.
 */
#include "HelpDialog.h"
#include "HelpDisplay.h"
#include "HelpViewArea.h"

#include "LumoTest.h"

#include <QBoxLayout>
#include <QImage>
#include <QPushButton>
#include <QSettings>
#include <QTimer>

using namespace QMWidgets;

namespace {

// Slide n sits at index n - 1, so button 3 belongs to slidePaths().at(2).
QStringList slidePaths()
{
    QStringList paths;
    for (int n = 1; n <= 5; ++n)
        paths << QStringLiteral("/nowhere/Slide%1_en.jpg").arg(n);
    return paths;
}

void addSlides(HelpDialog &dialog)
{
    for (const QString &path : slidePaths())
        dialog.addSlide(path);
}

QString shownSlide(const QWidget &dialog)
{
    return dialog.findChild<HelpDisplay *>()->path();
}

// Searched below the HelpViewArea rather than the whole dialog, so a timer elsewhere in the dialog
// is not picked up by mistake.
QTimer *slideTimer(const QWidget &dialog)
{
    return dialog.findChild<HelpViewArea *>()->findChild<QTimer *>();
}

// The slide buttons share one object name, so the number in their text tells them apart. Numbers
// count from 1; nullptr means that no button carries the number.
QPushButton *slideButton(const QWidget &dialog, int number)
{
    for (QPushButton *button : dialog.findChildren<QPushButton *>(QStringLiteral("HelpSlideButton"))) {
        if (button->text() == QString::number(number))
            return button;
    }
    return nullptr;
}

// The text has to match exactly, including the & that marks the shortcut letter, because text()
// keeps it.
QPushButton *buttonWithText(const QWidget &dialog, const QString &text)
{
    for (QPushButton *button : dialog.findChildren<QPushButton *>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

QImage solidSlide(const QSize &size)
{
    QImage slide(size, QImage::Format_RGB32);
    slide.fill(Qt::red);
    return slide;
}

} // namespace

class TestHelpDialog : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The same two names that LUMO_TEST_MAIN gives the application, so this empties the store
        // of the application under test, inside the temporary home.
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "Tarvell", "lumo PNG");
        settings.clear();
        settings.sync();
    }

    void showStartsAtFirstSlideAndWraps()
    {
        HelpDialog dialog;
        addSlides(dialog);
        dialog.show();

        QCOMPARE(shownSlide(dialog), slidePaths().at(0));
        QVERIFY(slideTimer(dialog)->isActive());
        QCOMPARE(slideTimer(dialog)->interval(), 5000);
        auto *area = dialog.findChild<HelpViewArea *>();
        // The slot is called directly instead of waiting for the timer. At step 5 the index 5 % 5
        // is 0, so the show must be back at the first slide with button 1 checked.
        for (int step = 1; step <= 5; ++step) {
            area->slotShowNextSlide();
            QCOMPARE(shownSlide(dialog), slidePaths().at(step % 5));
            QVERIFY(slideButton(dialog, step % 5 + 1)->isChecked());
        }
    }

    void timerAdvancesAfterFiveSeconds()
    {
        HelpDialog dialog;
        addSlides(dialog);
        dialog.show();

        // Still the first slide after 4.5 seconds, then up to 1.5 seconds more for the change: the
        // five-second interval is checked from both sides with room for a slow machine.
        QTest::qWait(4500);
        QCOMPARE(shownSlide(dialog), slidePaths().at(0));
        QTRY_COMPARE_WITH_TIMEOUT(shownSlide(dialog), slidePaths().at(1), 1500);
    }

    void clickStopsShowAndReopenContinues()
    {
        HelpDialog dialog;
        addSlides(dialog);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        QTest::mouseClick(slideButton(dialog, 3), Qt::LeftButton);
        QCOMPARE(shownSlide(dialog), slidePaths().at(2));
        QVERIFY(!slideTimer(dialog)->isActive());

        buttonWithText(dialog, "&Close")->click();
        QVERIFY(!dialog.isVisible());
        QVERIFY(!slideTimer(dialog)->isActive());

        // Reopening must keep slide 3 and start the timer again, even though the click had stopped
        // it before the dialog was closed.
        dialog.show();
        QCOMPARE(shownSlide(dialog), slidePaths().at(2));
        QVERIFY(slideTimer(dialog)->isActive());
        dialog.findChild<HelpViewArea *>()->slotShowNextSlide();
        QCOMPARE(shownSlide(dialog), slidePaths().at(3));
    }

    void skipChoiceIsRememberedAndHidesSkip()
    {
        HelpDialog dialog;
        addSlides(dialog);
        dialog.show();
        QPushButton *skip = buttonWithText(dialog, "&Always skip intro");
        QVERIFY(skip->isVisible());

        skip->click();

        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(App::instance()->value("NeverShowItAgain").toBool(), true);
        // The same dialog is shown again, so the skip button has to follow the stored choice at
        // each show, not just when the dialog is built.
        dialog.show();
        QVERIFY(!skip->isVisible());
    }

    void videoButtonOnlyWithAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("shown");
        QTest::newRow("none") << QString() << false;
        QTest::newRow("given") << QStringLiteral("https://videos.invalid/intro") << true;
    }

    void videoButtonOnlyWithAddress()
    {
        QFETCH(QString, address);
        QFETCH(bool, shown);
        HelpDialog dialog;
        dialog.setVideoAddress(address);
        dialog.show();

        // The button is expected to exist in both rows; without an address it is merely hidden, so
        // the lookup itself must succeed.
        QPushButton *video = dialog.findChild<QPushButton *>(QStringLiteral("VideoButton"));
        QCOMPARE(video->isVisible(), shown);
    }

    void fullSizeLayoutOnNormalDesktop()
    {
        HelpDialog dialog;
        addSlides(dialog);
        dialog.show();

        // Counterpart of smallDesktopLayout() in the help screen tests, where a low desktop gets
        // 280 x 220 and buttons stacked in a column. Here skip and close share a row.
        QCOMPARE(dialog.findChild<HelpDisplay *>()->minimumSize(), QSize(400, 300));
        QPushButton *skip = buttonWithText(dialog, "&Always skip intro");
        QPushButton *close = buttonWithText(dialog, "&Close");
        QCOMPARE(skip->y(), close->y());
        QVERIFY(skip->x() < close->x());
        QCOMPARE(slideButton(dialog, 1)->size(), QSize(18, 18));
    }

    void slotHelpCreatesOneDialogUnderMainWidget()
    {
        QWidget main;
        App::instance()->setMainWidget(&main);
        App::instance()->setHelpSlides(slidePaths());

        App::instance()->slotHelp();
        // The second call has to reuse the dialog of the first; a new one would make two children
        // of main.
        App::instance()->slotHelp();

        const QList<HelpDialog *> dialogs = main.findChildren<HelpDialog *>();
        QCOMPARE(dialogs.size(), 1);
        QVERIFY(dialogs.first()->isVisible());
        QVERIFY(!dialogs.first()->isModal());
        QCOMPARE(dialogs.first()->findChildren<QPushButton *>("HelpSlideButton").size(), 5);
        QVERIFY(!dialogs.first()->findChild<QPushButton *>("VideoButton")->isVisible());
        // main is a local widget, so the application must let go of the pointer before it is
        // destroyed.
        App::instance()->setMainWidget(nullptr);
    }

    void slidePaintedFittedAndCentred_data()
    {
        QTest::addColumn<QSize>("slideSize");
        QTest::addColumn<QRect>("drawn");

        QTest::newRow("same shape fills") << QSize(1500, 1000) << QRect(0, 0, 300, 200);
        // At 200 high a 1600 x 1200 slide is 266 wide, which leaves 34 columns, 17 on each side.
        // The portrait slide becomes 100 x 200 and starts at 100.
        QTest::newRow("taller shape centred") << QSize(1600, 1200) << QRect(17, 0, 266, 200);
        QTest::newRow("portrait") << QSize(200, 400) << QRect(100, 0, 100, 200);
        // An empty rectangle contains no point, so black is expected throughout. The invalid size
        // also keeps the file from being written.
        QTest::newRow("missing file") << QSize() << QRect();
    }

    void slidePaintedFittedAndCentred()
    {
        QFETCH(QSize, slideSize);
        QFETCH(QRect, drawn);
        QTemporaryDir dir;
        const QString path = dir.filePath("slide.png");
        if (slideSize.isValid())
            QVERIFY(solidSlide(slideSize).save(path));
        HelpDisplay display;
        display.resize(300, 200);
        display.setPath(path);

        const QImage shown = display.grab().toImage();

        QCOMPARE(shown.size(), QSize(300, 200));
        // The expected rectangles span the full height, so every tenth row is enough and just the
        // left and right edges can blend. For the 266-wide slide the columns 16, 17, 282 and 283
        // are skipped.
        for (int y = 5; y < 200; y += 10) {
            for (int x = 0; x < 300; ++x) {
                const QRgb expected = drawn.contains(x, y) ? qRgb(255, 0, 0) : qRgb(0, 0, 0);
                if (x == drawn.left() - 1 || x == drawn.right() + 1 || x == drawn.left() || x == drawn.right())
                    continue; // edge pixels may blend
                QCOMPARE(QColor(shown.pixel(x, y)), QColor(expected));
            }
        }
    }

    void emptyPathPaintsNoSlide()
    {
        HelpDisplay display;
        display.resize(300, 200);

        const QImage shown = display.grab().toImage();

        // No path differs from a missing file: the latter paints the area black, while here the
        // centre must not be black.
        QVERIFY(QColor(shown.pixel(150, 100)) != QColor(Qt::black));
    }
};

LUMO_TEST_MAIN(TestHelpDialog)
#include "tst_helpdialog.moc"
