// Runs the real lumo-png-cli executable on fixtures made here.
#include "LumoTest.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <csignal>

class TestCli : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void usageAndVersion_data();
    void usageAndVersion();
    void convertsAFolderAndReportsEveryFile();
    void storedSettingsAreUsedButNeverWritten();
    void defaultsIgnoreTheStore();
    void flatCopiesTextFilesIntoTheRunFolder();
    void missingPathIsAnErrorButTheRestIsConverted();
    void missingDestinationStartsNothing();
    void noPngFound();
    void quietPrintsOnlyErrors();
    void ctrlCStopsAfterTheFileInHand();

private:
    struct Result
    {
        int exitCode = -1;
        QString out;
        QString err;
    };
    Result run(const QStringList &arguments);
    QJsonObject runJson(const QStringList &arguments, int expectedExit);
    QString makeInput(const QString &name);
    QString dest(const QString &name);

    QTemporaryDir m_dir;
};

namespace {

// Noise in full colour: its palette version is always the smaller file.
void savePng(const QString &path, int width, int height, int seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    quint32 state = quint32(seed) * 2654435761u + 1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            state = state * 1664525u + 1013904223u;
            image.setPixel(x, y, state >> 8);
        }
    QDir().mkpath(QFileInfo(path).path());
    QVERIFY(image.save(path, "PNG"));
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QStringList filesBelow(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next().mid(folder.size());
    files.sort();
    return files;
}

QSettings store()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, "Tarvell", "lumo PNG");
}

int colorCount(const QString &path)
{
    const QImage image(path);
    return image.format() == QImage::Format_Indexed8 ? image.colorCount() : -1;
}

} // namespace

void TestCli::init()
{
    QSettings settings = store();
    settings.clear();
    // The messages checked here are the English ones.
    settings.setValue("lumo PNG/Language", "en");
    settings.sync();
}

TestCli::Result TestCli::run(const QStringList &arguments)
{
    QProcess process;
    process.setWorkingDirectory(m_dir.path());
    process.start(QStringLiteral(LUMO_CLI_BINARY), arguments);
    process.waitForFinished(120000);
    Result result;
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

QJsonObject TestCli::runJson(const QStringList &arguments, int expectedExit)
{
    const Result result = run(QStringList{"--json"} + arguments);
    if (result.exitCode != expectedExit)
        qWarning() << result.err;
    [&] { QCOMPARE(result.exitCode, expectedExit); }();
    QJsonParseError error;
    const QJsonObject doc = QJsonDocument::fromJson(result.out.toUtf8(), &error).object();
    [&] { QCOMPARE(error.error, QJsonParseError::NoError); }();
    return doc;
}

// A folder with two PNG files (one in a sub-folder, upper-case suffix), a
// file that only looks like a PNG and a text file.
QString TestCli::makeInput(const QString &name)
{
    const QString folder = m_dir.filePath(name);
    savePng(folder + "/a.png", 120, 80, 1);
    savePng(folder + "/sub/b.PNG", 60, 60, 2);
    writeFile(folder + "/broken.png", "not a png");
    writeFile(folder + "/notes.txt", "some notes");
    return folder;
}

QString TestCli::dest(const QString &name)
{
    const QString folder = m_dir.filePath(name);
    QDir().mkpath(folder);
    return folder;
}

void TestCli::usageAndVersion_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("errStart");

    QTest::newRow("version") << QStringList{"--version"} << 0 << "lumo PNG 1.0.2\n" << QString();
    QTest::newRow("no path") << QStringList{} << 2 << QString() << "lumo-png-cli: No PNG file or folder given.\nUsage: ";
    QTest::newRow("unknown option") << QStringList{"--fast", "x"} << 2 << QString()
                                    << "lumo-png-cli: Unknown option 'fast'.\nUsage: ";
    QTest::newRow("colors out of range") << QStringList{"--colors", "300", "x"} << 2 << QString()
                                         << "lumo-png-cli: The option --colors needs";
}

void TestCli::usageAndVersion()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, errStart);
    const Result result = run(arguments);
    QCOMPARE(result.exitCode, exitCode);
    QCOMPARE(result.out, out);
    QVERIFY2(result.err.startsWith(errStart), qPrintable(result.err));
    if (exitCode == 2)
        QCOMPARE(result.err.count('\n'), 3);
}

void TestCli::convertsAFolderAndReportsEveryFile()
{
    const QString input = makeInput("convert");
    const QString out = dest("convert-out");
    const QJsonObject doc = runJson({"--dest", out, input}, 1);

    const QString runFolder = doc.value("runFolder").toString();
    QVERIFY2(runFolder.startsWith(out + '/'), qPrintable(runFolder));
    QVERIFY(QRegularExpression(R"(/\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d/$)").match(runFolder).hasMatch());
    QCOMPARE(doc.value("stopped").toBool(), false);
    QCOMPARE(filesBelow(runFolder), QStringList({"convert/a.png", "convert/sub/b.png"}));

    // The search order: the files of a folder before those of its sub-folders.
    const QJsonArray files = doc.value("files").toArray();
    QCOMPARE(files.size(), 3);
    qint64 before = 0;
    qint64 after = 0;
    for (const QJsonValue &value : files) {
        const QJsonObject file = value.toObject();
        const QString source = file.value("source").toString();
        if (source.endsWith("broken.png")) {
            QVERIFY(!file.value("error").toString().isEmpty());
            QVERIFY(file.value("written").isNull());
            continue;
        }
        const QString written = file.value("written").toString();
        QVERIFY2(written.startsWith(runFolder), qPrintable(written));
        QCOMPARE(QFileInfo(written).size(), qint64(file.value("bytesAfter").toDouble()));
        QCOMPARE(QFileInfo(source).size(), qint64(file.value("bytesBefore").toDouble()));
        if (file.value("kept").toString() == "result")
            QVERIFY(colorCount(written) > 0);
        else
            QCOMPARE(file.value("kept").toString(), QStringLiteral("source"));
        before += file.value("bytesBefore").toDouble();
        after += file.value("bytesAfter").toDouble();
    }
    QCOMPARE(files.at(0).toObject().value("source").toString().section('/', -2), QStringLiteral("convert/a.png"));
    const QJsonObject totals = doc.value("totals").toObject();
    QCOMPARE(totals.value("failed").toInt(), 1);
    QCOMPARE(totals.value("converted").toInt() + totals.value("keptSource").toInt(), 2);
    QCOMPARE(qint64(totals.value("bytesBefore").toDouble()), before);
    QCOMPARE(qint64(totals.value("bytesAfter").toDouble()), after);
    // The sources are untouched.
    QCOMPARE(filesBelow(input), QStringList({"/a.png", "/broken.png", "/notes.txt", "/sub/b.PNG"}));
}

void TestCli::storedSettingsAreUsedButNeverWritten()
{
    const QString input = makeInput("stored");
    const QString out = dest("stored-out");
    {
        QSettings settings = store();
        settings.setValue("lumo PNG/KeyQuality", 2);
        settings.setValue("lumo PNG/KeyFolderStructureActive", false);
        settings.setValue("lumo PNG/DestinationPath", out + '/');
        settings.sync();
    }
    const QString storeFile = store().fileName();
    QFile file(storeFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray stored = file.readAll();
    file.close();

    QJsonObject doc = runJson({input + "/a.png"}, 0);
    QString runFolder = doc.value("runFolder").toString();
    QVERIFY2(runFolder.startsWith(out + '/'), qPrintable(runFolder));
    QVERIFY(colorCount(runFolder + "a.png") <= 2);

    doc = runJson({"--colors", "16", "--structure", "--dest", dest("stored-out2"), input + "/sub"}, 0);
    runFolder = doc.value("runFolder").toString();
    QCOMPARE(filesBelow(runFolder), QStringList({"sub/b.png"}));
    const int colors = colorCount(runFolder + "sub/b.png");
    QVERIFY2(colors > 2 && colors <= 16, qPrintable(QString::number(colors)));

    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), stored);
}

void TestCli::defaultsIgnoreTheStore()
{
    const QString input = makeInput("defaults");
    const QString out = dest("defaults-out");
    {
        QSettings settings = store();
        settings.setValue("lumo PNG/KeyQuality", 2);
        settings.setValue("lumo PNG/KeyFolderStructureActive", false);
        settings.setValue("lumo PNG/DestinationPath", out + '/');
        settings.sync();
    }
    const QJsonObject doc = runJson({"--defaults", input + "/sub"}, 0);
    const QString runFolder = doc.value("runFolder").toString();
    // The default destination, the folder structure and more than two colours.
    QVERIFY2(runFolder.startsWith(QDir::homePath() + "/Pictures/Tarvell/lumo PNG/"), qPrintable(runFolder));
    QCOMPARE(filesBelow(runFolder), QStringList({"sub/b.png"}));
    QVERIFY(colorCount(runFolder + "sub/b.png") > 2);
    QCOMPARE(store().value("lumo PNG/KeyQuality").toInt(), 2);
}

void TestCli::flatCopiesTextFilesIntoTheRunFolder()
{
    const QString input = makeInput("flat");
    const QJsonObject doc = runJson({"--flat", "--copy-text", "--dest", dest("flat-out"), input}, 1);
    const QString runFolder = doc.value("runFolder").toString();
    QCOMPARE(filesBelow(runFolder), QStringList({"a.png", "b.png", "notes.txt"}));
}

void TestCli::missingPathIsAnErrorButTheRestIsConverted()
{
    const QString input = makeInput("missing");
    const QString gone = m_dir.filePath("no-such-folder");
    const Result result = run({"--dest", dest("missing-out"), gone, input + "/a.png"});
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains(gone + ": no such file or folder"), qPrintable(result.err));
    QVERIFY(result.out.contains("Files converted: 1, kept as source: 0, failed: 1")
            || result.out.contains("Files converted: 0, kept as source: 1, failed: 1"));
}

void TestCli::missingDestinationStartsNothing()
{
    const QString input = makeInput("nodest");
    const QString out = m_dir.filePath("not-there");
    const Result result = run({"--dest", out, input});
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains("Can not access the destination folder"), qPrintable(result.err));
    QVERIFY(!QFileInfo::exists(out));
}

void TestCli::noPngFound()
{
    const QString folder = m_dir.filePath("nopng");
    writeFile(folder + "/notes.txt", "text");
    const QString out = dest("nopng-out");
    const Result result = run({"--dest", out, folder});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.err, QStringLiteral("No PNG-files found\n"));
    QVERIFY(filesBelow(out).isEmpty());
    QCOMPARE(run({"-q", "--dest", out, folder}).err, QString());
}

void TestCli::quietPrintsOnlyErrors()
{
    const QString input = makeInput("quiet");
    const Result result = run({"-q", "--dest", dest("quiet-out"), input});
    QCOMPARE(result.exitCode, 1);
    QCOMPARE(result.out, QString());
    QCOMPARE(result.err, "lumo-png-cli: " + input + "/broken.png: not a readable PNG image\n");
}

void TestCli::ctrlCStopsAfterTheFileInHand()
{
    const QString input = m_dir.filePath("many");
    for (int i = 0; i < 30; ++i)
        savePng(input + QStringLiteral("/p%1.png").arg(i, 2, 10, QChar('0')), 900, 700, i);
    const QString out = dest("many-out");

    QProcess process;
    process.start(QStringLiteral(LUMO_CLI_BINARY), {"--json", "--dest", out, input});
    QVERIFY(process.waitForStarted());
    // Interrupt once the first file is in the run folder.
    QTRY_VERIFY_WITH_TIMEOUT(!filesBelow(out).isEmpty(), 60000);
    ::kill(pid_t(process.processId()), SIGINT);
    QVERIFY(process.waitForFinished(120000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 130);

    const QJsonObject doc = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    QCOMPARE(doc.value("stopped").toBool(), true);
    const QString runFolder = doc.value("runFolder").toString();
    const QJsonArray files = doc.value("files").toArray();
    QVERIFY(files.size() < 30);
    // The file in hand was finished, and its result removed.
    const QJsonObject inHand = files.last().toObject();
    QVERIFY(inHand.value("written").isNull());
    QVERIFY(!inHand.value("error").toString().isEmpty());
    // Every file reported as written is there and whole; nothing else is.
    QStringList written;
    for (const QJsonValue &value : files) {
        const QString path = value.toObject().value("written").toString();
        if (!path.isEmpty()) {
            written << QDir::cleanPath(path).mid(runFolder.size());
            QVERIFY(!QImage(path).isNull());
        }
    }
    written.sort();
    QCOMPARE(filesBelow(runFolder + "many/").replaceInStrings(QRegularExpression("^"), "many/"), written);
    QCOMPARE(filesBelow(out).size(), written.size());
}

LUMO_TEST_MAIN(TestCli)
#include "tst_cli.moc"
