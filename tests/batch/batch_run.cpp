// Runs one batch over the PNG files of a folder into a destination folder,
// without any window, and prints what it did:
//   batch_run SOURCE_FOLDER DESTINATION_FOLDER [JOBS]
#include "App.h"
#include "BatchLaunch.h"
#include "BatchWorker.h"
#include "ConversionSettings.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QTextStream>

// Returns 2 for a wrong number of arguments. Files that fail do not change the exit code: they are
// printed and counted, and the run still ends with 0.
int main(int argc, char *argv[])
{
    // A home of its own, so the user's stored settings play no part.
    QTemporaryDir home;
    // The environment has to be set before the application object exists, because Qt picks its
    // platform plugin while that object is built.
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QMWidgets::App app(argc, argv, QStringLiteral("Tarvell"), QStringLiteral("lumo PNG"));
    QTextStream out(stdout);
    if (argc != 3 && argc != 4) {
        out << "usage: batch_run SOURCE_FOLDER DESTINATION_FOLDER [JOBS]\n";
        return 2;
    }
    const QString source = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    // Stored before ConversionSettings::options() is called below, so the options can take it up.
    app.setValue(QLatin1String(ConversionSettings::DestinationPath),
                 QDir(QString::fromLocal8Bit(argv[2])).absolutePath() + '/');

    QVector<QString> files;
    QDirIterator it(source, {QStringLiteral("*.png")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();

    BatchLaunch launch;
    BatchWorker *worker = &launch.worker();
    worker->setPngFiles(files);
    worker->setSourceUrls({QUrl::fromLocalFile(source)});
    ConversionOptions options = ConversionSettings::options();
    // Text that is not a number becomes 0 here.
    if (argc == 4)
        options.jobs = QString::fromLocal8Bit(argv[3]).toInt();
    worker->setOptionsProvider([options] { return options; });
    qint64 before = 0;
    qint64 after = 0;
    // Every signal overwrites both values, so the last totals are the ones printed. With app as
    // the context, the handlers run in the main thread and share these variables without a lock.
    QObject::connect(worker, &BatchWorker::totalProgressSizes, &app, [&](qint64 b, qint64 a) {
        before = b;
        after = a;
    });
    int failed = 0;
    QObject::connect(worker, &BatchWorker::fileFinished, &app, [&](const FileResult &result) {
        if (result.outcome != FileResult::Outcome::Failed)
            return;
        ++failed;
        out << result.source << ": " << result.error << '\n';
    });
    QObject::connect(worker, &BatchWorker::finished, &app, [&](const QString &runFolder) {
        out << "files " << files.size() << ", failed " << failed << ", bytes before " << before << ", after "
            << after << "\nrun folder " << runFolder << '\n';
        launch.finish();
        app.quit();
    });
    // Started after the connections are made, so no result is missed.
    launch.start();
    return app.exec();
}
