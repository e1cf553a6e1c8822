// Takes the README's pictures of the real widgets: the main window with a
// list, both tabs of the settings dialog, a batch running and done, its
// report, the compare view (of glow.png when the folder has it) and the intro.
// With LUMO_SCREENSHOTS_SCREEN set, each picture also gets one of the whole
// screen (NAME-screen.png), showing where the window opened.
// usage: lumo-screenshots OUTPUT_FOLDER PNG_FOLDER [LANGUAGE]
#include "App.h"
#include "AppStyleSheet.h"
#include "BatchDialog.h"
#include "BatchReportModel.h"
#include "BatchReportWindow.h"
#include "BatchResults.h"
#include "CompareView.h"
#include "CompareWindow.h"
#include "ConversionSettings.h"
#include "HelpDialog.h"
#include "MainPage.h"
#include "SimpleProgress.h"
#include "TranslationsManager.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <functional>

namespace {

void save(QWidget *widget, const QString &path)
{
    widget->grab().save(path);
    fprintf(stderr, "wrote %s\n", qPrintable(path));
    if (qEnvironmentVariableIsEmpty("LUMO_SCREENSHOTS_SCREEN"))
        return;
    const QString screenPath = path.chopped(4) + QStringLiteral("-screen.png");
    widget->screen()->grabWindow(0).save(screenPath);
    fprintf(stderr, "wrote %s\n", qPrintable(screenPath));
}

// Runs the event loop until the condition holds (or 60 s pass).
bool waitFor(const std::function<bool()> &condition)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return condition();
}

void pause(int ms)
{
    const qint64 start = QDateTime::currentMSecsSinceEpoch();
    waitFor([start, ms] { return QDateTime::currentMSecsSinceEpoch() - start >= ms; });
}

// The report after Details, then the compare view of one of its rows.
void saveReportAndCompare(MainPage &page, const QString &out)
{
    BatchReportWindow *report = nullptr;
    waitFor([&] { return (report = page.batchResults()->reportWindow()) && report->isVisible(); });
    pause(300);
    save(report, out + "/report.png");

    QAbstractItemModel *rows = report->table()->model();
    QModelIndex shown = rows->index(0, BatchReportModel::Name);
    for (int row = 0; row < rows->rowCount(); ++row)
        if (rows->index(row, BatchReportModel::Name).data().toString() == QLatin1String("glow.png"))
            shown = rows->index(row, BatchReportModel::Name);
    report->openCompare(shown);
    CompareWindow *compare = report->compareWindow();
    compare->setBackground(CompareView::Background::Black);
    compare->view()->zoomToFit();
    pause(300);
    save(compare, out + "/compare.png");
    compare->close();
    report->close();
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3) {
        fprintf(stderr, "usage: lumo-screenshots OUTPUT_FOLDER PNG_FOLDER [LANGUAGE]\n");
        return 2;
    }
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit());

    QMWidgets::App app(argc, argv, QStringLiteral("Tarvell"), QStringLiteral("lumo PNG"));
    app.setApplicationVersion(QStringLiteral(LUMO_VERSION));
    const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const QString pictures = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    app.setValue(QMWidgets::TranslationsManager::kLanguageKey,
                 argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("en"));
    app.setValue(ConversionSettings::KeyPlaySoundAfter, false);
    app.setValue(ConversionSettings::KeyOpenFolderAfter, false);
    app.setValue(QStringLiteral("Height"), 640);
    app.setValue(QStringLiteral("DestinationPath"), home.path() + "/out/");
    QDir().mkpath(home.path() + "/out");
    QDir().mkpath(out);
    app.setStyleSheet(appStyleSheet());
    const QString language = app.language();

    MainPage page;
    app.setHelpSlides(app.helpSlidePaths(language));
    app.setMainWidget(&page);
    page.setWindowTitle(QCoreApplication::applicationName());
    // The run folder lies below a temporary home; the pictures show an example user's default.
    page.findChild<QComboBox *>()->setItemText(0, QStringLiteral("/home/you/Pictures/Tarvell/lumo PNG/"));
    page.show();
    page.openUrls({QUrl::fromLocalFile(pictures)});
    pause(500);
    save(&page, out + "/main-window.png");

    QTimer::singleShot(800, [&] {
        QWidget *settings = QApplication::activeModalWidget();
        save(settings, out + "/settings.png");
        settings->findChild<QTabWidget *>()->setCurrentIndex(1);
        pause(300);
        save(settings, out + "/settings-2.png");
        settings->close();
    });
    page.findChild<QPushButton *>(QStringLiteral("ExportSettingsButton"))->click();

    QTimer::singleShot(0, [&] {
        BatchDialog *dialog = nullptr;
        waitFor([&] { return (dialog = page.findChild<BatchDialog *>()) && dialog->isVisible(); });
        auto *progress = dialog->findChild<QMWidgets::SimpleProgress *>();
        // Half way through the list: the counter reads "5 / 9" or so.
        waitFor([&] {
            for (QLabel *label : dialog->findChildren<QLabel *>())
                if (label->text().contains(QStringLiteral("5 / ")))
                    return true;
            return false;
        });
        save(dialog, out + "/batch-running.png");
        waitFor([&] { return progress->text() == BatchDialog::tr("DONE"); });
        pause(300);
        save(dialog, out + "/batch-done.png");
        for (QPushButton *button : dialog->findChildren<QPushButton *>())
            if (button->text() == BatchDialog::tr("Details"))
                button->click();
        saveReportAndCompare(page, out);
    });
    page.findChild<QPushButton *>(QStringLiteral("RunBatchButton"))->click();

    app.slotHelp();
    auto *help = page.findChild<QMWidgets::HelpDialog *>();
    pause(800);
    save(help, out + "/intro.png");
    return 0;
}
