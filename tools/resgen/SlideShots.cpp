/*
 * Drives a live MainPage from its freshly shown state to a finished batch and grabs a picture at
 * five points. take() fixes the order, because the steps share one window and each meets the state
 * the earlier ones left. The settings and batch dialogs are captured by zero-delay timers queued
 * before the click that opens them; those callbacks poll until the dialog is there, grab it and
 * close it. A QApplication must already exist.
 */
#include "SlideShots.h"

#include "AppIcon.h"
#include "BatchDialog.h"
#include "DropWidget.h"
#include "MainPage.h"
#include "SimpleProgress.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include <functional>

namespace {

// Runs the event loop until the condition holds (or 60 s pass).
bool waitFor(const std::function<bool()> &condition)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Tested afresh after the loop, so a timeout returns false unless the condition has just come
    // true; conditions must bear repeated calls.
    return condition();
}

// Keeps events flowing while it waits, so repaints and timers go on; being built on waitFor(), it
// ends after 60 s at the latest.
void pause(int ms)
{
    QElapsedTimer clock;
    clock.start();
    waitFor([&clock, ms] { return clock.elapsed() >= ms; });
}

// The icon's landscape in another light for each sample.
QImage sample(int variant)
{
    QImage image = AppIcon::landscape(1000, 650);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QColor c(line[x]);
            // Turns the hue by 45 degrees per variant: hue 200 with variant 4 gives (200 + 180 +
            // 360) % 360 = 20. Greys report hue -1, which the added 360 keeps from going negative,
            // and their zero saturation leaves them grey.
            line[x] = QColor::fromHsv((c.hsvHue() + variant * 45 + 360) % 360, c.hsvSaturation(), c.value()).rgb();
        }
    }
    return image;
}

} // namespace

SlideShots::SlideShots(const QString &workFolder)
    : m_strWorkFolder(workFolder)
{
}

QString SlideShots::writeSamples() const
{
    const QString folder = m_strWorkFolder + QStringLiteral("/Holidays");
    QDir().mkpath(folder);
    const QStringList names = {"beach", "forest", "harbour", "lake", "meadow", "mountains", "sunrise", "valley"};
    // Eight names give turns of 0 to 315 degrees, so no two samples share a hue shift; a ninth
    // would repeat the first.
    for (int i = 0; i < names.size(); ++i)
        sample(i).save(folder + '/' + names.at(i) + QStringLiteral(".png"));
    return folder;
}

QVector<SlideShots::Shot> SlideShots::take()
{
    QVector<Shot> shots(5);
    MainPage page;
    page.setWindowTitle(QCoreApplication::applicationName());
    // The batch writes below a temporary folder of the builder's machine;
    // the slides show the default destination of an example user instead.
    page.findChild<QComboBox *>()->setItemText(0, QStringLiteral("/home/you/Pictures/Tarvell/lumo PNG/"));
    page.show();
    pause(300);
    // Has to come before openUrls(), which puts the samples into the window.
    shots[0] = dropShot(page);
    page.openUrls({QUrl::fromLocalFile(writeSamples())});
    pause(500);
    // Filled out of index order: the list is grabbed before the settings dialog and the batch have
    // touched the page.
    shots[2] = shotOf(&page, page.findChild<QPushButton *>(QStringLiteral("RunBatchButton")));
    shots[1] = settingsShot(page);
    batchShots(page, shots[3], shots[4]);
    return shots;
}

SlideShots::Shot SlideShots::shotOf(QWidget *widget, const QWidget *spot)
{
    Shot shot{widget->grab().toImage(), QRect()};
    if (spot)
        shot.spot = QRect(spot->mapTo(widget, QPoint(0, 0)), spot->size());
    return shot;
}

SlideShots::Shot SlideShots::dropShot(MainPage &page)
{
    auto *area = page.findChild<QMWidgets::DropWidget *>();
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QDir::homePath())});
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, {});
    // sendEvent() delivers at once, so the event and its mime data can live on the stack, and the
    // grab falls between enter and leave while the drag is still showing.
    QCoreApplication::sendEvent(area, &enter);
    const Shot shot = shotOf(&page, area);
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(area, &leave);
    return shot;
}

SlideShots::Shot SlideShots::settingsShot(MainPage &page)
{
    Shot shot;
    // The callback writes to a local through a reference, so it relies on running inside the click
    // below, before this method returns.
    QTimer::singleShot(0, [&shot] {
        waitFor([] { return QApplication::activeModalWidget() != nullptr; });
        pause(300);
        QWidget *dialog = QApplication::activeModalWidget();
        shot = shotOf(dialog);
        dialog->close();
    });
    page.findChild<QPushButton *>(QStringLiteral("ExportSettingsButton"))->click();
    return shot;
}

void SlideShots::batchShots(MainPage &page, Shot &running, Shot &done)
{
    QTimer::singleShot(0, [&] {
        BatchDialog *dialog = nullptr;
        waitFor([&] { return (dialog = page.findChild<BatchDialog *>()) && dialog->isVisible(); });
        // Half way through the list: the counter reads "4 / 8" or so.
        const QRegularExpression counter(QStringLiteral("(\\d+) / (\\d+)"));
        waitFor([&] {
            for (QLabel *label : dialog->findChildren<QLabel *>()) {
                const QRegularExpressionMatch m = counter.match(label->text());
                const int done = m.captured(1).toInt();
                const int total = m.captured(2).toInt();
                // With 8 files, 3 fails (6 < 8), 4 matches (8 >= 8) and 8 is refused as already
                // finished. The local done is a number that hides the Shot of the same name.
                if (m.hasMatch() && done * 2 >= total && done < total)
                    return true;
            }
            return false;
        });
        running = shotOf(dialog);
        auto *status = dialog->findChild<QMWidgets::SimpleProgress *>();
        // Compared through the dialog's own translation, so it works in whichever language is
        // active.
        waitFor([&] { return status->text() == BatchDialog::tr("DONE"); });
        pause(300);
        done = shotOf(dialog, status);
        dialog->accept();
    });
    page.findChild<QPushButton *>(QStringLiteral("RunBatchButton"))->click();
}
