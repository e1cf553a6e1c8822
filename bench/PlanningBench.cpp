// Plans the run-folder places of many dropped files, the way a batch does
// for each file, and prints the time:
//   lumo-planning-bench [COUNT]   (default 10000 files, each dropped on its own)
#include "DestinationPlanner.h"
#include "ExclusiveCommit.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Text that is no number becomes 0, and nothing is planned.
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    QTemporaryDir dir;
    QList<QUrl> urls;
    QStringList files;
    for (int i = 0; i < count; ++i) {
        // Spreads the files over at most 100 folders: file 250 is f50/icon250.png. The number in
        // the name keeps base names distinct across folders.
        const QString folder = dir.path() + QStringLiteral("/f%1/").arg(i % 100);
        QDir().mkpath(folder);
        files << folder + QStringLiteral("icon%1.png").arg(i);
        // An empty file is enough, as the planning here is given paths only.
        QFile(files.last()).open(QIODevice::WriteOnly);
        urls << QUrl::fromLocalFile(files.last());
    }
    const QString runFolder = dir.path() + QStringLiteral("/run/");

    QElapsedTimer timer;
    timer.start();
    // Building the planner belongs to the timed part; creating the files above does not.
    const DestinationPlanner planner(urls);
    int inShard = 0;
    qint64 length = 0;
    for (const QString &path : files) {
        const QString folder = planner.folderFor(path, runFolder, false);
        // The lengths are summed and printed so that each planned path is put to use.
        length += ExclusiveCommit::freePath({folder, QFileInfo(path).completeBaseName(), QStringLiteral(".png"),
                                             QString(), 1})
                      .size();
        // Adds the shard lookup for each file to the measured time.
        inShard += planner.inShard(path, 0, 3) ? 1 : 0;
    }
    QTextStream(stdout) << "planned " << count << " dropped files in " << timer.elapsed() << " ms (shard 0 of 3: "
                        << inShard << " files, " << length << " name characters)\n";
    return 0;
}
