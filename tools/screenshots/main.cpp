// Takes the README's pictures of the real widgets: the main window with a
// list, the settings dialog, a batch running and done, its report, the
// compare view (of glow.png when the folder has it) and the intro.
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

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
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
    report->resize(1040, 400);
    pause(300);
    save(report, out + "/report.png");

    QAbstractItemModel *rows = report->table()->model();
    QModelIndex shown = rows->index(0, BatchReportModel::Name);
    for (int row = 0; row < rows->rowCount(); ++row)
        if (rows->index(row, BatchReportModel::Name).data().toString() == QLatin1String("glow.png"))
            shown = rows->index(row, BatchReportModel::Name);
    report->openCompare(shown);
    CompareWindow *compare = report->compareWindow();
    compare->resize(900, 600);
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
    app.setValue(QStringLiteral("Language"), argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("en"));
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
    page.show();
    page.openUrls({QUrl::fromLocalFile(pictures)});
    pause(500);
    save(&page, out + "/main-window.png");

    QTimer::singleShot(800, [&] {
        save(QApplication::activeModalWidget(), out + "/settings.png");
        QApplication::activeModalWidget()->close();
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
