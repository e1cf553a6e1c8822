// The real lumo-png-cli against destinations that fail it: out of inodes
// (seen by the space check or only when a file is made), read-only, and
// earlier named run folders inside the source. The volumes are small tmpfs
// mounts in a private mount namespace, so those cases need root.
#include "LumoTest.h"
#include "TestFiles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

#include <unistd.h>

class TestCliDestination : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void outOfInodesIsAFullDestination_data();
    void outOfInodesIsAFullDestination();
    void outOfInodesWaitsForSpace();
    void readOnlyDestinationSaysWhy_data();
    void readOnlyDestinationSaysWhy();
    void namedRunFoldersInsideTheSourceLeftOut();

private:
    struct Result
    {
        int exitCode = -1;
        QJsonObject report;
        QString err;
    };
    // Runs script in a private mount namespace with a tmpfs (mount options
    // given) at dest; the command line is "$@" in the script, which leaves
    // its standard output and error in "$out" and "$err".
    Result runOnTmpfs(const QString &mountOptions, const QString &script, const QStringList &arguments);
    Result run(const QStringList &arguments);
    QString makePictures(const QString &folder, int count);

    QTemporaryDir m_dir;
};

namespace {

// Noise in full colour: its palette version is always the smaller file.
void savePng(const QString &path, int seed)
{
    QImage image(120, 90, QImage::Format_RGB32);
    quint32 state = quint32(seed) * 2654435761u + 1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            image.setPixel(x, y, state >> 8);
        }
    QDir().mkpath(QFileInfo(path).path());
    QVERIFY(image.save(path, "PNG"));
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList sources(const QJsonObject &report)
{
    QStringList list;
    for (const QJsonValue &value : report.value("files").toArray())
        list << value.toObject().value("source").toString();
    list.sort();
    return list;
}

} // namespace

void TestCliDestination::init()
{
    resetCliSettings();
}

TestCliDestination::Result TestCliDestination::runOnTmpfs(const QString &mountOptions, const QString &script,
                                                          const QStringList &arguments)
{
    const QString unshare = QStandardPaths::findExecutable("unshare");
    if (unshare.isEmpty())
        return Result();
    const QString dest = m_dir.filePath("dest");
    QDir().mkpath(dest);
    QFile::remove(m_dir.filePath("out.json"));
    QFile::remove(m_dir.filePath("err.txt"));
    // The mark tells the harness's own failure (no namespace or mount in a
    // chroot or container, unshare exits 1) from the command line's status.
    const QString mounted = m_dir.filePath("dest.mounted");
    QFile::remove(mounted);
    const QString prologue = QStringLiteral("dest=$1; out=$2; err=$3; shift 3\n"
                                            "mount -t tmpfs -o \"%1\" lumo-test \"$dest\" || exit 90\n"
                                            ": >\"$dest.mounted\"\n")
                                 .arg(mountOptions);
    QProcess process;
    process.start(unshare, QStringList{"-m", "--propagation", "private", "sh", "-c", prologue + script, "sh", dest,
                                       m_dir.filePath("out.json"), m_dir.filePath("err.txt"),
                                       QStringLiteral(LUMO_CLI_BINARY), "--defaults", "--json", "--jobs", "1"}
                               + arguments);
    Result result;
    if (!process.waitForFinished(120000) || !QFile::exists(mounted))
        return result;
    result.exitCode = process.exitCode();
    result.report = QJsonDocument::fromJson(readAll(m_dir.filePath("out.json"))).object();
    result.err = QString::fromUtf8(readAll(m_dir.filePath("err.txt")));
    return result;
}

TestCliDestination::Result TestCliDestination::run(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(LUMO_CLI_BINARY), QStringList{"--defaults", "--json"} + arguments);
    process.waitForFinished(120000);
    Result result;
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.report = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

QString TestCliDestination::makePictures(const QString &folder, int count)
{
    const QString path = m_dir.filePath(folder);
    for (int i = 0; i < count; ++i)
        savePng(path + QStringLiteral("/p%1.png").arg(i), i);
    return path;
}

void TestCliDestination::outOfInodesIsAFullDestination_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("inodes");
    QTest::addColumn<int>("converted");
    // Inodes: the tmpfs root, the run folder and its marker, then one per
    // folder and file. Flat, the space check sees the last one go; with the
    // structure the two folders take the last ones and making the file fails.
    QTest::newRow("seen by the space check") << "--flat" << 6 << 3;
    QTest::newRow("seen when the file is made") << "--structure" << 5 << 0;
}

void TestCliDestination::outOfInodesIsAFullDestination()
{
    QFETCH(QString, layout);
    QFETCH(int, inodes);
    QFETCH(int, converted);
    makePictures("inodes/sub", 4);
    const Result result = runOnTmpfs(QStringLiteral("size=20m,nr_inodes=%1").arg(inodes),
                                     "\"$@\" >\"$out\" 2>\"$err\"\n",
                                     {layout, "--dest", m_dir.filePath("dest"), m_dir.filePath("inodes")});
    if (result.exitCode < 0)
        QSKIP("needs root, unshare(1) and tmpfs to give the batch a small destination of its own");
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains(": not enough free space"), qPrintable(result.err));
    QVERIFY2(!result.err.contains("No space left"), qPrintable(result.err));
    QVERIFY(result.report.value("outOfSpace").isObject());
    QCOMPARE(result.report.value("totals").toObject().value("converted").toInt(), converted);
    QCOMPARE(result.report.value("notAttempted").toArray().size(), 4 - converted);
    QCOMPARE(result.report.value("totals").toObject().value("failed").toInt(), 0);
}

void TestCliDestination::outOfInodesWaitsForSpace()
{
    makePictures("waiting/sub", 4);
    // Once the command line says that it waits, the volume gets more inodes.
    const Result result = runOnTmpfs("size=20m,nr_inodes=5",
                                     "\"$@\" >\"$out\" 2>\"$err\" &\n"
                                     "while [ ! -s \"$err\" ] && kill -0 $! 2>/dev/null; do sleep 0.1; done\n"
                                     "mount -o remount,nr_inodes=1000 \"$dest\"\n"
                                     "wait $!\n",
                                     {"--structure", "--wait-for-space", "--dest", m_dir.filePath("dest"),
                                      m_dir.filePath("waiting")});
    if (result.exitCode < 0)
        QSKIP("needs root, unshare(1) and tmpfs to give the batch a small destination of its own");
    QCOMPARE(result.exitCode, 0);
    QVERIFY2(result.err.contains("Waiting for free space in the destination"), qPrintable(result.err));
    QCOMPARE(result.report.value("totals").toObject().value("converted").toInt(), 4);
    QVERIFY(result.report.value("outOfSpace").isNull());
}

void TestCliDestination::readOnlyDestinationSaysWhy_data()
{
    QTest::addColumn<QString>("runName");
    QTest::addColumn<QString>("expected");
    QTest::newRow("the destination") << "" << m_dir.filePath("dest") + " (Read-only file system)";
    QTest::newRow("a shared run folder") << "run"
                                         << "the folder " + m_dir.filePath("dest/run/ro")
                                                + " could not be created (Read-only file system)";
}

void TestCliDestination::readOnlyDestinationSaysWhy()
{
    QFETCH(QString, runName);
    QFETCH(QString, expected);
    makePictures("ro", 1);
    // With a run name the run folder is a read-only mount of its own under a writable destination.
    const QString script = runName.isEmpty() ? QStringLiteral("mount -o remount,ro \"$dest\"\n")
                                             : QStringLiteral("mkdir \"$dest/run\"\n"
                                                              "mount -t tmpfs -o ro lumo-ro \"$dest/run\"\n");
    QStringList arguments{"--dest", m_dir.filePath("dest"), m_dir.filePath("ro")};
    if (!runName.isEmpty())
        arguments << "--run-name" << runName;
    const Result result = runOnTmpfs("size=1m", script + "\"$@\" >\"$out\" 2>\"$err\"\n", arguments);
    if (result.exitCode < 0)
        QSKIP("needs root, unshare(1) and tmpfs to give the batch a read-only destination");
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains(expected), qPrintable(result.err));
    QVERIFY2(!result.err.contains("//"), qPrintable(result.err));
}

void TestCliDestination::namedRunFoldersInsideTheSourceLeftOut()
{
    const QString input = makePictures("named/src", 2);
    const QStringList originals{input + "/p0.png", input + "/p1.png"};
    for (const char *name : {"first", "second"}) {
        const Result result = run({"--flat", "--run-name", name, "--dest", input, input});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(sources(result.report), originals);
    }
    // Found from above, both run folders are left out.
    QDir().mkpath(m_dir.filePath("named-out"));
    const Result above = run({"--flat", "--dest", m_dir.filePath("named-out"), m_dir.filePath("named")});
    QCOMPARE(above.exitCode, 0);
    QCOMPARE(sources(above.report), originals);
}

LUMO_TEST_MAIN(TestCliDestination)
#include "tst_clidestination.moc"
