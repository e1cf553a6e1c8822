// Runs the real lumo-png-cli executable on fixtures made here.
#include "LumoTest.h"
#include "PathCodec.h"
#include "TestFiles.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program. It is handed to posix_spawn below so that the
// child gets the environment of this process.
extern char **environ;

// Most tests follow one path: build fixtures below m_dir, start the executable through run() or
// runJson(), then compare the exit code, the two output streams, the JSON report and the files on
// disk. Tests that must act while the batch runs, or that need special streams, start the process
// themselves. The temporary folder is shared by the whole object and not emptied between tests, so
// each test, and each data row that writes results, needs folder names of its own.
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
    void filesFrom_data();
    void filesFrom();
    void errorsStayOnOneLinePerFile();
    void copiesAreReportedWithTheirErrors();
    void headlessWithoutDesktopLibraries();
    void shardsTogetherWriteWhatOneRunWrites();
    void signalStopsAfterTheFilesInHand_data();
    void signalStopsAfterTheFilesInHand();
    void fullDestinationStopsWithAClearError();
    void waitForSpaceCarriesOnWhenSpaceIsFreed();
    void minFidelityKeepsTheSourceOfADamagedFile();
    void namesThatAreNotUtf8_data();
    void namesThatAreNotUtf8();
    void sameFileGivenTwiceIsConvertedOnce();
    void brokenOutputLetsTheBatchGoOn_data();
    void brokenOutputLetsTheBatchGoOn();
    void ifDifferent_data();
    void ifDifferent();

private:
    struct Result
    {
        // -1 stands for a process that did not exit by itself, a value no expected exit code uses.
        int exitCode = -1;
        QString out;
        QString err;
    };
    Result run(const QStringList &arguments, const QByteArray &input = QByteArray(),
               const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());
    QJsonObject runJson(const QStringList &arguments, int expectedExit);
    QString makeInput(const QString &name);
    QString dest(const QString &name);
    Result runOnSmallTmpfs(const QString &name, const QString &script, const QStringList &arguments);

    // Holds the fixtures and results of all tests and is also the working directory run() gives to
    // the executable, so relative paths are looked up here. It is removed with the object.
    QTemporaryDir m_dir;
};

namespace {

// Every file below folder but the marker every run folder carries.
QStringList filesBelow(const QString &folder)
{
    QStringList files;
    // Hidden files are included so that a leftover with a leading dot is noticed as well.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The rest of the path keeps whatever follows the folder as given: with "/run/" a file is
        // listed as "a.png", with "/run" as "/a.png". The expected lists in the tests depend on
        // which form was passed.
        if (it.fileName() != QLatin1String(".lumo-png-run"))
            files << path.mid(folder.size());
    }
    // The iterator promises no order. Sorting makes the list comparable, so expected lists must be
    // written in sorted order too, upper case before lower case.
    files.sort();
    return files;
}

// Relative path -> hash of the contents, for every file below a folder.
QMap<QString, QByteArray> treeHashes(const QString &folder)
{
    // The names come from filesBelow() and are appended to the same folder again, so both
    // spellings of the folder work. A file that cannot be opened is left out, which shows as a
    // missing key when two maps are compared.
    QMap<QString, QByteArray> hashes;
    for (const QString &name : filesBelow(folder)) {
        QFile file(folder + name);
        if (file.open(QIODevice::ReadOnly))
            hashes.insert(name, QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex());
    }
    return hashes;
}

QSettings store()
{
    // QSettings cannot be copied; returning it like this relies on C++17, which builds the object
    // directly in the caller. Each call opens the same user store anew.
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, "Tarvell", "lumo PNG");
}

int colorCount(const QString &path)
{
    // Few colours are written with fewer bits per pixel, which Qt reads as Format_Mono.
    const QImage image(path);
    // -1 covers an image that Qt reads without a palette as well as one it cannot read at all, so
    // a check for more than 0 colours proves that a palette file was written.
    return image.format() == QImage::Format_Indexed8 || image.format() == QImage::Format_Mono ? image.colorCount()
                                                                                               : -1;
}

// A literal with its NUL characters.
template<int N>
QByteArray bytesOf(const char (&text)[N])
{
    // N counts the terminator the compiler adds, so one is taken off: "a\0" has N = 3 and gives
    // two bytes. Building the array from the pointer alone would stop at the first NUL.
    return QByteArray(text, N - 1);
}

QJsonObject parseJson(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonObject doc = QJsonDocument::fromJson(bytes, &error).object();
    // On failure QCOMPARE executes a plain return, which does not compile in a function that
    // returns a value. Inside the lambda it does, but it only leaves the lambda: the test is
    // marked as failed and the caller still gets an object, an empty one.
    [&] { QCOMPARE(error.error, QJsonParseError::NoError); }();
    return doc;
}

// A soft round glow whose alpha stays below 127: the classic road leaves
// nothing of it.
void saveGlow(const QString &path)
{
    QImage image(160, 160, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Distance from the centre in units of the radius of 80 pixels: 0 in the middle, 1 on
            // the rim and about 1.41 in the corner.
            const double d = std::hypot(x - 80.0, y - 80.0) / 80.0;
            // Alpha falls from 120 in the centre to 60 halfway out. Beyond the rim the product is
            // negative, about -49 in the corner, and is clamped to 0.
            const int alpha = qBound(0, int(120 * (1 - d)), 255);
            image.setPixel(x, y, qRgba(255, 200, 80 + x / 4, alpha));
        }
    // A failed check returns from this helper only. The calling test is marked as failed but runs
    // on with the fixture missing.
    QVERIFY(image.save(path, "PNG"));
}

// The namespace and mount that the small-disk tests use, tried once on an
// empty folder: why they cannot be had here, or nothing. In a chroot the
// root cannot be made private, in a container mounting is not allowed.
QString smallTmpfsMissing()
{
    // A static initialised by a lambda: the probe runs at the first call and its answer is kept
    // for the rest of the process, so the second small-disk test does not mount again.
    static const QString reason = [] {
        const QString unshare = QStandardPaths::findExecutable("unshare");
        if (unshare.isEmpty())
            return QStringLiteral("unshare(1) is not installed");
        QTemporaryDir dir;
        QProcess probe;
        // Private propagation keeps the mount from spreading out of the new namespace. The kernel
        // drops the mount together with the namespace when the command ends, so nothing has to be
        // unmounted.
        probe.start(unshare, {"-m", "--propagation", "private", "mount", "-t", "tmpfs", "-o", "size=2m", "lumo-probe",
                              dir.path()});
        if (!probe.waitForFinished(30000) || probe.exitStatus() != QProcess::NormalExit)
            return QStringLiteral("unshare -m with a tmpfs mount did not end");
        if (probe.exitCode() == 0)
            return QString();
        // simplified() joins a message of several lines into one, which suits the skip reason it
        // ends up in.
        return QStringLiteral("no private mount namespace with a small tmpfs here: ")
               + QString::fromLocal8Bit(probe.readAllStandardError()).simplified();
    }();
    return reason;
}

// Flat shapes with smooth edges on white, as a logo is drawn.
void saveLogo(const QString &path)
{
    QImage image(150, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Smooth edges add blends of the shape colours and white, so the picture has more colours than
    // the three it is drawn with.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(20, 70, 160));
    painter.drawEllipse(QRectF(10, 10, 80, 80));
    painter.setBrush(QColor(240, 140, 20));
    painter.drawRoundedRect(QRectF(60, 35, 80, 40), 8, 8);
    // The painter has to let go of the image before it is saved.
    painter.end();
    QVERIFY(image.save(path, "PNG"));
}

} // namespace

// Qt Test calls this before each test function and before each data row, so settings stored by one
// test do not carry over into the next.
void TestCli::init()
{
    resetCliSettings();
}

TestCli::Result TestCli::run(const QStringList &arguments, const QByteArray &input,
                             const QProcessEnvironment &environment)
{
    QProcess process;
    // Makes relative paths predictable: a name such as "no-such-list" is looked up in the
    // temporary folder, not wherever the tests were started.
    process.setWorkingDirectory(m_dir.path());
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(LUMO_CLI_BINARY), arguments);
    process.write(input);
    // The channel closes once the pending input has been written. A command line that reads a list
    // from standard input needs this to see its end; for the other runs the input is simply empty.
    process.closeWriteChannel();
    process.waitForFinished(120000);
    Result result;
    // After a crash the exit code has no meaning, so it is replaced by a value that no test
    // expects.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

QJsonObject TestCli::runJson(const QStringList &arguments, int expectedExit)
{
    // --json goes first and the caller's arguments follow, so the callers leave it out.
    const Result result = run(QStringList{"--json"} + arguments);
    // The comparison below would only show two numbers; the error output in the log tells why the
    // executable ended differently.
    if (result.exitCode != expectedExit)
        qWarning() << result.err;
    // Wrapped in a lambda for the same reason as in parseJson(). After a mismatch the output is
    // still parsed, so a second failure may follow the first.
    [&] { QCOMPARE(result.exitCode, expectedExit); }();
    return parseJson(result.out.toUtf8());
}

// A folder with two PNG files (one in a sub-folder, upper-case suffix), a
// file that only looks like a PNG and a text file.
QString TestCli::makeInput(const QString &name)
{
    const QString folder = m_dir.filePath(name);
    savePng(folder + "/a.png", 120, 80, 1);
    savePng(folder + "/sub/b.PNG", 60, 60, 2);
    // Because of this file a run over the whole folder ends with exit code 1. Tests that expect 0
    // name a.png or the sub-folder instead.
    writeFile(folder + "/broken.png", "not a png");
    writeFile(folder + "/notes.txt", "some notes");
    return folder;
}

// The folder is created here because the command line does not create a missing destination given
// with --dest, see missingDestinationStartsNothing(). Calling it again with the same name is
// harmless and returns the same folder.
QString TestCli::dest(const QString &name)
{
    const QString folder = m_dir.filePath(name);
    QDir().mkpath(folder);
    return folder;
}

void TestCli::usageAndVersion_data()
{
    // The argument IN is a placeholder that the test replaces with the path of its input folder.
    // Standard output is compared in full, standard error only by its beginning.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("errStart");

    QTest::newRow("version") << QStringList{"--version"} << 0 << QStringLiteral("lumo PNG " LUMO_VERSION "\n") << QString();
    QTest::newRow("no path") << QStringList{} << 2 << QString()
                             << "lumo-png-cli: No PNG file or folder given.\nUsage: ";
    QTest::newRow("unknown option") << QStringList{"--fast", "IN"} << 2 << QString()
                                    << "lumo-png-cli: Unknown option 'fast'.\nUsage: ";
    QTest::newRow("colors out of range") << QStringList{"--colors", "300", "IN"} << 2 << QString()
                                         << "lumo-png-cli: The option --colors needs";
    QTest::newRow("jobs negative") << QStringList{"--jobs", "-1", "IN"} << 2 << QString()
                                   << "lumo-png-cli: The option --jobs needs";
    // Shards are counted from 0, so 1/2 is the last of two and 2/2 lies just outside the range.
    // The row after it covers a total of zero.
    QTest::newRow("shard 2/2") << QStringList{"--shard", "2/2", "IN"} << 2 << QString()
                               << "lumo-png-cli: The option --shard needs";
    QTest::newRow("shard 0/0") << QStringList{"--shard", "0/0", "IN"} << 2 << QString()
                               << "lumo-png-cli: The option --shard needs";
    QTest::newRow("shard malformed") << QStringList{"--shard", "1of3", "IN"} << 2 << QString()
                                     << "lumo-png-cli: The option --shard needs";
    QTest::newRow("run-name with /") << QStringList{"--run-name", "a/b", "IN"} << 2 << QString()
                                     << "lumo-png-cli: The option --run-name needs";
    QTest::newRow("target with classic") << QStringList{"--classic", "--target", "80", "IN"} << 2 << QString()
                                         << "lumo-png-cli: The option --target belongs";
    // Unlike the row above, no --classic is given. The classic road comes from the settings here,
    // and --target must be refused all the same.
    QTest::newRow("target on the stored classic road") << QStringList{"--target", "80", "IN"} << 2 << QString()
                                                       << "lumo-png-cli: The option --target belongs";
    QTest::newRow("list cannot be read") << QStringList{"--files-from", "no-such-list"} << 2 << QString()
                                         << "lumo-png-cli: The list of --files-from cannot be read";
}

void TestCli::usageAndVersion()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, errStart);
    const QString input = makeInput("usage");
    const QString runs = dest("usage-out");
    // Anchored at both ends, so only an argument that is exactly IN is replaced, not one that
    // merely contains these letters.
    arguments.replaceInStrings(QRegularExpression("^IN$"), input);
    // The destination is valid and given in each row, so an error can only come from the row's own
    // arguments, and the check for an empty folder looks at the place where a run would have
    // written.
    const Result result = run(QStringList{"--dest", runs} + arguments);
    QCOMPARE(result.exitCode, exitCode);
    QCOMPARE(result.out, out);
    QVERIFY2(result.err.startsWith(errStart), qPrintable(result.err));
    // Wrong usage ends with 2 and prints exactly three lines: the message and two lines after it.
    if (exitCode == 2)
        QCOMPARE(result.err.count('\n'), 3);
    // Nothing started: no run folder.
    QVERIFY(QDir(runs).isEmpty());
}

void TestCli::convertsAFolderAndReportsEveryFile()
{
    const QString input = makeInput("convert");
    const QString out = dest("convert-out");
    const QJsonObject doc = runJson({"--dest", out, input}, 1);

    const QString runFolder = doc.value("runFolder").toString();
    QVERIFY2(runFolder.startsWith(out + '/'), qPrintable(runFolder));
    // Without --run-name the run folder is named after the date and time. Its path ends with a
    // slash, which lets the tests append file names directly.
    QVERIFY(QRegularExpression(R"(/\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d/$)").match(runFolder).hasMatch());
    QCOMPARE(doc.value("stopped").toBool(), false);
    // The input folder's own name leads the path, the upper-case suffix comes out in lower case,
    // and neither the broken file nor the text file is there, as copying text was not asked for.
    QCOMPARE(filesBelow(runFolder), QStringList({"convert/a.png", "convert/sub/b.png"}));

    // The search order: the files of a folder before those of its sub-folders.
    const QJsonArray files = doc.value("files").toArray();
    QCOMPARE(files.size(), 3);
    // Both sums are built up from the single entries and compared with the totals at the end. The
    // failed file leaves the loop before it is added, so it must be missing from the totals too.
    qint64 before = 0;
    qint64 after = 0;
    for (const QJsonValue &value : files) {
        const QJsonObject file = value.toObject();
        const QString source = file.value("source").toString();
        QVERIFY2(!source.contains("//"), qPrintable(source));
        QCOMPARE(file.value("road").toString(), QStringLiteral("classic"));
        if (source.endsWith("broken.png")) {
            QVERIFY(!file.value("error").toString().isEmpty());
            QVERIFY(file.value("written").isNull());
            QVERIFY(file.value("fidelity").isNull());
            continue;
        }
        const QString written = file.value("written").toString();
        QVERIFY2(written.startsWith(runFolder) && !written.contains("//"), qPrintable(written));
        QCOMPARE(QFileInfo(written).size(), qint64(file.value("bytesAfter").toDouble()));
        QCOMPARE(QFileInfo(source).size(), qint64(file.value("bytesBefore").toDouble()));
        // Whether the small fixtures shrink is left open. Either outcome passes, but the reason
        // must match it: none for a result, "larger" for a source that was kept.
        if (file.value("kept").toString() == "result") {
            QVERIFY(colorCount(written) > 0);
            QVERIFY(file.value("reason").isNull());
        } else {
            QCOMPARE(file.value("kept").toString(), QStringLiteral("source"));
            QCOMPARE(file.value("reason").toString(), QStringLiteral("larger"));
        }
        QVERIFY(file.value("flagged").isBool());
        before += file.value("bytesBefore").toDouble();
        after += file.value("bytesAfter").toDouble();
    }
    // The file in the sub-folder has to be the last one reported, after both files of the folder
    // above it.
    QCOMPARE(files.last().toObject().value("source").toString().section('/', -2), QStringLiteral("sub/b.PNG"));
    const QJsonObject totals = doc.value("totals").toObject();
    QCOMPARE(totals.value("failed").toInt(), 1);
    QCOMPARE(totals.value("converted").toInt() + totals.value("keptSource").toInt(), 2);
    QCOMPARE(totals.value("notAttempted").toInt(), 0);
    QVERIFY(totals.contains("flagged"));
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
        // Each stored value differs from what a run with --defaults would do, so its effect can be
        // seen: at most two colours, no folder structure and a destination of its own.
        settings.setValue("lumo PNG/KeyQuality", 2);
        settings.setValue("lumo PNG/KeyFolderStructureActive", false);
        settings.setValue("lumo PNG/DestinationPath", out + '/');
        // Noise in a few colours looks different from its source: written all the same.
        settings.setValue("lumo PNG/KeyIfDifferent", "write");
        // Written to disk now, because another process is about to read the store.
        settings.sync();
    }
    const QString storeFile = store().fileName();
    QFile file(storeFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The bytes of the settings file are kept and compared after both runs. Even a rewrite that
    // changes no setting but orders or formats the file differently would be caught.
    const QByteArray stored = file.readAll();
    file.close();

    // Only the file is named. Colours, destination and the flat layout all have to come from the
    // store.
    QJsonObject doc = runJson({input + "/a.png"}, 0);
    QString runFolder = doc.value("runFolder").toString();
    QVERIFY2(runFolder.startsWith(out + '/'), qPrintable(runFolder));
    // The file lies directly in the run folder because the stored layout is flat. The lower bound
    // rules out the -1 of a file without a palette.
    const int few = colorCount(runFolder + "a.png");
    QVERIFY2(few > 0 && few <= 2, qPrintable(QString::number(few)));

    // Now each stored value is overruled by an option: 16 colours instead of 2, the folder
    // structure instead of flat, and another destination.
    doc = runJson({"--colors", "16", "--structure", "--dest", dest("stored-out2"), input + "/sub"}, 0);
    runFolder = doc.value("runFolder").toString();
    QCOMPARE(filesBelow(runFolder), QStringList({"sub/b.png"}));
    const int colors = colorCount(runFolder + "sub/b.png");
    // More than 2 proves that the stored number was not used, at most 16 that the option was.
    QVERIFY2(colors > 2 && colors <= 16, qPrintable(QString::number(colors)));

    // Opening the file again starts at its beginning, so readAll() returns the whole contents as
    // it did before the runs.
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), stored);
}

void TestCli::defaultsIgnoreTheStore()
{
    const QString input = makeInput("defaults");
    const QString out = dest("defaults-out");
    {
        QSettings settings = store();
        // The same kind of values as in the test before, but here none of them may show in the
        // result.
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
    // Ignoring the store must not reset it either.
    QCOMPARE(store().value("lumo PNG/KeyQuality").toInt(), 2);
}

void TestCli::flatCopiesTextFilesIntoTheRunFolder()
{
    const QString input = makeInput("flat");
    const QJsonObject doc = runJson({"--flat", "--copy-text", "--dest", dest("flat-out"), input}, 1);
    const QString runFolder = doc.value("runFolder").toString();
    // Without the folder structure b.png moves up from its sub-folder. The text file appears
    // because of --copy-text, and the broken PNG is left out.
    QCOMPARE(filesBelow(runFolder), QStringList({"a.png", "b.png", "notes.txt"}));
}

void TestCli::missingPathIsAnErrorButTheRestIsConverted()
{
    const QString input = makeInput("missing");
    const QString gone = m_dir.filePath("no-such-folder");
    // The missing folder is named before the good file, so the run has to get past the error to
    // convert anything.
    const Result result = run({"--dest", dest("missing-out"), gone, input + "/a.png"});
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains(gone + ": no such file or folder"), qPrintable(result.err));
    // The picture may count as converted or as kept, depending on whether its result is smaller.
    // In both cases the missing path is the one failure.
    QVERIFY(result.out.contains("Files converted: 1, kept as source: 0, failed: 1")
            || result.out.contains("Files converted: 0, kept as source: 1, failed: 1"));
}

void TestCli::missingDestinationStartsNothing()
{
    const QString input = makeInput("nodest");
    const QString out = m_dir.filePath("not-there");
    writeFile(m_dir.filePath("a-file"), "x");
    // Two ways for a destination to be unusable: it does not exist, or it is a plain file. The
    // first must not be created on the way.
    for (const QString &destination : {out, m_dir.filePath("a-file")}) {
        const Result result = run({"--json", "--dest", destination, input});
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains("Can not access the destination folder"), qPrintable(result.err));
        QVERIFY(!QFileInfo::exists(out));
        // The report names no run folder that does not exist, and every PNG
        // file found as not attempted, with the reason.
        const QJsonObject doc = parseJson(result.out.toUtf8());
        QVERIFY(doc.value("runFolder").isNull());
        // Three files are named like a PNG, and broken.png is one of them: it is listed by its
        // name, as no file is attempted.
        QCOMPARE(doc.value("notAttempted").toArray().size(), 3);
        const QJsonArray files = doc.value("files").toArray();
        QCOMPARE(files.size(), 3);
        // The expected texts are the system's own messages for the two cases, in English.
        const QString reason = destination == out ? "No such file or directory" : "Not a directory";
        for (const QJsonValue &file : files) {
            QVERIFY(file.toObject().value("kept").isNull());
            QVERIFY2(file.toObject().value("error").toString().contains(reason), qPrintable(result.out));
        }
        QCOMPARE(doc.value("totals").toObject().value("notAttempted").toInt(), 3);
    }
}

void TestCli::noPngFound()
{
    const QString folder = m_dir.filePath("nopng");
    writeFile(folder + "/notes.txt", "text");
    const QString out = dest("nopng-out");
    const Result result = run({"--dest", out, folder});
    // Finding nothing to do is not an error, so the notice goes to standard error but the exit
    // code stays 0. With -q even the notice is left out.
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
    // Compared in full, so that any progress or summary text next to the one error would fail the
    // test.
    QCOMPARE(result.err, "lumo-png-cli: " + input + "/broken.png: not a readable PNG image\n");
}

void TestCli::filesFrom_data()
{
    // In the list, IN stands for the input folder; "\n" inside a name needs -0.
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("fromStdin");
    // These names are compared with the sorted list of filesBelow() and have to be given in that
    // order.
    QTest::addColumn<QStringList>("converted");
    // The paths are written as they appear on standard error, so a newline in a name is given here
    // as a backslash and an n.
    QTest::addColumn<QStringList>("missing");

    // A line holding only spaces counts as blank, just like an empty one.
    QTest::newRow("lines, blanks ignored")
        << QByteArray("\nIN/a.png\n\n   \nIN/sub\n") << QStringList() << false << QStringList{"a.png", "b.png"}
        << QStringList();
    QTest::newRow("missing paths are errors")
        << QByteArray("IN/gone.png\nIN/a.png\nIN/also gone\n") << QStringList() << false << QStringList{"a.png"}
        << QStringList{"IN/gone.png", "IN/also gone"};
    QTest::newRow("standard input") << QByteArray("IN/sub/b.PNG\n") << QStringList() << true
                                    << QStringList{"b.png"} << QStringList();
    // Between the separators lies one empty name, which must be skipped like a blank line.
    // bytesOf() is needed because an ordinary conversion from the literal would end at the first
    // NUL.
    QTest::newRow("NUL-separated, newline in a name")
        << bytesOf("IN/new\nline.png\0IN/a.png\0\0IN/gone\nname.png\0") << QStringList{"-0"} << true
        << QStringList{"a.png", "new\nline.png"} << QStringList{"IN/gone\\nname.png"};
    // The option here is a plain path next to the list, so both sources of names have to be taken
    // together.
    QTest::newRow("named paths come first")
        << QByteArray("IN/a.png\n") << QStringList{"IN/sub"} << false << QStringList{"a.png", "b.png"}
        << QStringList();
}

void TestCli::filesFrom()
{
    QFETCH(QByteArray, list);
    QFETCH(QStringList, options);
    QFETCH(bool, fromStdin);
    QFETCH(QStringList, converted);
    QFETCH(QStringList, missing);

    // The row's name goes into the folder name, with spaces replaced, so that the rows do not find
    // each other's files.
    const QString input = makeInput(QStringLiteral("list-%1").arg(QTest::currentDataTag()).replace(' ', '-'));
    savePng(input + "/new\nline.png", 30, 30, 3);
    // Happens after the folder is made, as its path is only known now. Each IN in the list is
    // replaced, while in the options only a leading one is.
    list.replace("IN", input.toUtf8());
    options.replaceInStrings(QRegularExpression("^IN"), input);
    const QString listFile = m_dir.filePath("list.txt");
    // Also written for the rows that use standard input, where the list is passed through the pipe
    // and this file stays unused.
    writeFile(listFile, list);

    const QString out = dest(QStringLiteral("list-out-%1").arg(QTest::currentDataTag()).replace(' ', '-'));
    const QStringList arguments = QStringList{"--json", "--flat", "--dest", out, "--files-from"}
                                  << (fromStdin ? QStringLiteral("-") : listFile);
    const Result result = run(arguments + options, fromStdin ? list : QByteArray());
    // A missing path alone turns the exit code into 1, although the other files are converted.
    QCOMPARE(result.exitCode, missing.isEmpty() ? 0 : 1);
    const QJsonObject doc = parseJson(result.out.toUtf8());
    QCOMPARE(filesBelow(doc.value("runFolder").toString()), converted);

    // One error line per missing path, names escaped, in the list's order.
    QStringList expected;
    for (const QString &path : missing)
        expected << "lumo-png-cli: " + QString(path).replace("IN", input) + ": no such file or folder";
    QCOMPARE(result.err.split('\n', Qt::SkipEmptyParts), expected);
    QCOMPARE(doc.value("totals").toObject().value("failed").toInt(), missing.size());
}

void TestCli::errorsStayOnOneLinePerFile()
{
    const QString input = m_dir.filePath("names");
    // The name holds a newline and an escape sequence. Printed as they are, the first would split
    // the error line and the second could clear a terminal.
    writeFile(input + "/bad\nname\x1b[2J.png", "not a png");
    // PNGs cut in the middle of their image data: libpng has its say about
    // each, from both jobs at once.
    savePng(input + "/whole.png", 200, 200, 4);
    QFile whole(input + "/whole.png");
    QVERIFY(whole.open(QIODevice::ReadOnly));
    // The first half keeps the PNG header intact, so the failure comes in the decoder and not at
    // the file type.
    const QByteArray half = whole.readAll().left(int(whole.size() / 2));
    for (int i = 0; i < 6; ++i)
        writeFile(input + QStringLiteral("/cut%1.png").arg(i), half);
    whole.close();
    // With the whole picture gone, seven files remain, and all of them must fail: one badly named
    // and six cut.
    whole.remove();

    const Result result = run({"--flat", "--jobs", "2", "--dest", dest("names-out"), input});
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.endsWith('\n'), qPrintable(result.err));
    // The last newline is taken off first, otherwise split() would add an empty line at the end
    // and the count would be eight.
    const QStringList lines = result.err.chopped(1).split('\n');
    QCOMPARE(lines.size(), 7);
    for (const QString &line : lines)
        QVERIFY2(line.startsWith("lumo-png-cli: " + input + '/'), qPrintable(line));
    QVERIFY2(result.err.contains(input + "/bad\\nname\\x1b[2J.png: "), qPrintable(result.err));
    // libpng's own message is in the file's line, not on a line of its own.
    QVERIFY2(result.err.contains(input + "/cut5.png: not a readable PNG image (libpng error: "), qPrintable(result.err));
}

void TestCli::copiesAreReportedWithTheirErrors()
{
    const QString input = m_dir.filePath("copies");
    // Six larger pictures and a single job keep the batch busy long enough for a file to be
    // removed while it runs.
    for (int i = 0; i < 6; ++i)
        savePng(input + QStringLiteral("/p%1.png").arg(i), 700, 500, i);
    writeFile(input + "/notes.txt", "some notes");
    writeFile(input + "/data.bin", "data");
    const QString vanishing = input + "/vanishing.bin";
    writeFile(vanishing, "gone before its copy");
    const QString out = dest("copies-out");

    QProcess process;
    // Started directly and not through run(), which returns only after the process has ended,
    // whereas this test has to act in between.
    process.start(QStringLiteral(LUMO_CLI_BINARY),
                  {"--json", "--jobs", "1", "--flat", "--copy-text", "--copy-other", "--dest", out, input});
    QVERIFY(process.waitForStarted());
    // Searched already once the first result is written; the copies come last.
    QTRY_VERIFY_WITH_TIMEOUT(!filesBelow(out).isEmpty(), 60000);
    // The timing matters: removed before the search, the file would not be listed as a copy;
    // removed after its copy, there would be no error to report.
    QVERIFY(QFile::remove(vanishing));
    QVERIFY(process.waitForFinished(120000));
    QCOMPARE(process.exitCode(), 1);
    const QJsonObject doc = parseJson(process.readAllStandardOutput());
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QVERIFY2(err.startsWith("lumo-png-cli: " + vanishing + ": "), qPrintable(err));

    // Keyed by file name. A QMap returns its keys sorted, so the comparison does not depend on the
    // order of the copies in the report.
    QMap<QString, QJsonObject> copies;
    for (const QJsonValue &value : doc.value("copies").toArray())
        copies.insert(QFileInfo(value.toObject().value("source").toString()).fileName(), value.toObject());
    QCOMPARE(copies.keys(), QStringList({"data.bin", "notes.txt", "vanishing.bin"}));
    const QString runFolder = doc.value("runFolder").toString();
    for (const QString name : {"data.bin", "notes.txt"}) {
        QCOMPARE(copies[name].value("written").toString(), runFolder + name);
        QVERIFY(copies[name].value("error").isNull());
        QVERIFY(QFileInfo::exists(runFolder + name));
    }
    QVERIFY(copies["vanishing.bin"].value("written").isNull());
    QVERIFY(!copies["vanishing.bin"].value("error").toString().isEmpty());
    const QJsonObject totals = doc.value("totals").toObject();
    // A failed copy has a count of its own and does not add to the failed pictures, yet it does
    // make the exit code 1.
    QCOMPARE(totals.value("copyFailed").toInt(), 1);
    QCOMPARE(totals.value("failed").toInt(), 0);
}

void TestCli::headlessWithoutDesktopLibraries()
{
    QProcess ldd;
    // ldd prints the shared libraries the executable would load, including those needed by other
    // libraries.
    ldd.start(QStringLiteral("ldd"), {QStringLiteral(LUMO_CLI_BINARY)});
    QVERIFY(ldd.waitForFinished());
    const QString libraries = QString::fromUtf8(ldd.readAllStandardOutput());
    // Checked before the unwanted libraries: if ldd printed nothing useful, their absence would
    // prove nothing.
    QVERIFY2(libraries.contains("libQt5Core"), qPrintable(libraries));
    for (const char *library : {"libQt5Widgets", "libQt5Multimedia", "libQt5DBus"})
        QVERIFY2(!libraries.contains(QLatin1String(library)), library);

    // No display, no platform plugin, a home of its own: it converts, and
    // creates no folder but the run folder.
    const QString home = dest("headless-home");
    // Starts from the normal environment and removes the display variables as well as the XDG
    // folders. Without the latter, settings and data would fall back to places below HOME, which
    // is then pointed at an empty folder.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                             "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
        environment.remove(QLatin1String(name));
    environment.insert("HOME", home);
    const QString input = makeInput("headless");
    const QString out = dest("headless-out");
    const Result result = run({"--json", "--dest", out, input + "/a.png"}, QByteArray(), environment);
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(filesBelow(out).size(), 1);
    // Nothing may be left in the home folder, hidden entries included, so a configuration or cache
    // folder would be noticed.
    QCOMPARE(QDir(home).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    // The default destination appears only when it is used.
    QCOMPARE(run({"--defaults", input + "/a.png"}, QByteArray(), environment).exitCode, 0);
    QVERIFY(QFileInfo(home + "/Pictures/Tarvell/lumo PNG").isDir());
    QVERIFY(!QFileInfo::exists(home + "/lumo PNG"));
}

void TestCli::shardsTogetherWriteWhatOneRunWrites()
{
    // Clashing names, a result larger than its source, a broken file and
    // side files: everything the name planning and the shares must agree on.
    const QString input = m_dir.filePath("shards");
    // Three files with the same name in different folders. With --flat they meet in one folder and
    // have to be renamed, and each shard must arrive at the same names without knowing what the
    // others do.
    for (int i = 0; i < 3; ++i)
        savePng(input + QStringLiteral("/%1/pic.png").arg(i), 40 + i, 30, i);
    for (int i = 0; i < 9; ++i)
        savePng(input + QStringLiteral("/deep/x/y/p%1.png").arg(i), 50, 20 + i, 40 + i);
    // Two by two pixels in a single colour leave next to nothing to gain, which provides the
    // result larger than its source.
    QImage tiny(2, 2, QImage::Format_Indexed8);
    tiny.setColorCount(1);
    tiny.setColor(0, qRgb(1, 2, 3));
    // A new QImage has undefined contents; this sets each pixel to palette entry 0.
    tiny.fill(0);
    QVERIFY(tiny.save(input + "/0/tiny.png"));
    writeFile(input + "/1/broken.png", "not a png");
    writeFile(input + "/2/notes.txt", "notes");

    // --defaults keeps the stored settings out of the comparison. The fixed run name puts all
    // shards into one folder and gives the single run the same relative paths.
    const QStringList common{"--defaults", "--flat", "--copy-text", "--json", "--run-name", "assets"};
    const QString single = dest("shards-single");
    const Result whole = run(common + QStringList{"--dest", single, input});
    QCOMPARE(whole.exitCode, 1);

    const QString sharded = dest("shards-three");
    const int count = 3;
    QVector<QProcess *> shards;
    for (int k = 0; k < count; ++k) {
        // All shards are started before any is waited for, so they work in the same run folder at
        // the same time. The parent deletes the processes if a check ends the test early.
        auto *process = new QProcess(this);
        process->start(QStringLiteral(LUMO_CLI_BINARY),
                       common + QStringList{"--shard", QStringLiteral("%1/%2").arg(k).arg(count), "--dest", sharded,
                                            input});
        shards << process;
    }
    int converted = 0;
    for (QProcess *process : shards) {
        QVERIFY(process->waitForFinished(120000));
        const QJsonObject doc = parseJson(process->readAllStandardOutput());
        QCOMPARE(doc.value("runFolder").toString(), sharded + "/assets/");
        converted += doc.value("files").toArray().size();
        delete process;
    }
    const QMap<QString, QByteArray> expected = treeHashes(single + "/assets");
    // Three pictures of the same name, nine from the deep folder, the tiny one and the text file
    // make 14. The broken file leaves nothing, and the marker is not counted.
    QCOMPARE(expected.size(), 3 + 9 + 1 + 1);
    // Equal names and equal hashes: renaming, kept sources and copied files must all come out as
    // in the single run.
    QCOMPARE(treeHashes(sharded + "/assets"), expected);
    // Every PNG file is in exactly one shard's report.
    QCOMPARE(converted, parseJson(whole.out.toUtf8()).value("files").toArray().size());
}

void TestCli::signalStopsAfterTheFilesInHand_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<int>("exitCode");
    // The exit codes follow the shell's custom of 128 plus the signal number: 2 for SIGINT gives
    // 130, 15 for SIGTERM 143 and 1 for SIGHUP 129.
    QTest::newRow("Ctrl-C") << int(SIGINT) << 130;
    QTest::newRow("SIGTERM") << int(SIGTERM) << 143;
    QTest::newRow("SIGHUP") << int(SIGHUP) << 129;
}

void TestCli::signalStopsAfterTheFilesInHand()
{
    QFETCH(int, signalNumber);
    QFETCH(int, exitCode);
    const QString input = m_dir.filePath(QStringLiteral("many-%1").arg(signalNumber));
    // Thirty pictures for two jobs, so that plenty is left to do when the signal arrives. The
    // numbers are padded to two digits, p00 to p29, which makes the order by name the order by
    // number.
    for (int i = 0; i < 30; ++i)
        savePng(input + QStringLiteral("/p%1.png").arg(i, 2, 10, QChar('0')), 900, 700, i);
    const QString out = dest(QStringLiteral("many-out-%1").arg(signalNumber));

    QProcess process;
    process.start(QStringLiteral(LUMO_CLI_BINARY), {"--json", "--jobs", "2", "--flat", "--dest", out, input});
    QVERIFY(process.waitForStarted());
    // Stop once the first file is in the run folder.
    QTRY_VERIFY_WITH_TIMEOUT(!filesBelow(out).isEmpty(), 60000);
    ::kill(pid_t(process.processId()), signalNumber);
    QVERIFY(process.waitForFinished(120000));
    // The process must end by itself with the code above. Being killed by the signal would show as
    // a crash here and leave no report.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), exitCode);

    const QJsonObject doc = parseJson(process.readAllStandardOutput());
    QCOMPARE(doc.value("stopped").toBool(), true);
    const QString runFolder = doc.value("runFolder").toString();
    const QJsonArray files = doc.value("files").toArray();
    // Files that were not attempted are listed here as well, with an error in place of a written
    // path.
    QCOMPARE(files.size(), 30);
    const QJsonArray notAttempted = doc.value("notAttempted").toArray();
    // Proves that the signal really cut the batch short and did not arrive after its end.
    QVERIFY(!notAttempted.isEmpty());
    // Every file reported as written is there and whole; nothing else is:
    // the files in hand left nothing behind.
    QStringList written;
    for (const QJsonValue &value : files) {
        const QJsonObject file = value.toObject();
        // A null in the report reads as an empty string, which marks the files that were not
        // written.
        const QString path = file.value("written").toString();
        if (!path.isEmpty()) {
            written << path.mid(runFolder.size());
            QVERIFY(!QImage(path).isNull());
        } else {
            QVERIFY(!file.value("error").toString().isEmpty());
            QVERIFY(file.value("kept").isNull());
        }
    }
    // Nothing may fall between the two groups: a file being worked on when the signal came ends up
    // either written or not attempted.
    QCOMPARE(written.size() + notAttempted.size(), 30);
    written.sort();
    QCOMPARE(filesBelow(runFolder), written);
    // The line above looks into the run folder, this one into the whole destination, so a stray
    // file next to the run folder is caught too.
    QCOMPARE(filesBelow(out).size(), written.size());
}

// Runs the command line on ten noise pictures with a 2 MB tmpfs as its
// destination, mounted in a private mount namespace; the script (after the
// mount, with the command line as "$@") leaves in kept whatever the batch
// left on the tmpfs, and its standard output and error in kept.json and
// kept.err. The result holds the script's status and the harness's own
// output: "mounted" once the tmpfs is in place, so that a failure of
// unshare or mount never reads as the command line's status.
TestCli::Result TestCli::runOnSmallTmpfs(const QString &name, const QString &script, const QStringList &arguments)
{
    const QString input = m_dir.filePath(name);
    // Noise compresses badly, so ten pictures of this size do not fit into the 2 MB, while the
    // first ones do.
    for (int i = 0; i < 10; ++i)
        savePng(input + QStringLiteral("/p%1.png").arg(i), 600, 500, i);
    const QString mountPoint = dest(name + "-tmpfs");
    // The results go into this folder, while the two output files lie beside it, named after it
    // with .json and .err appended.
    const QString kept = dest(name + "-kept");
    // The first two parameters are taken off so that "$@" is left as exactly the command line. If
    // the mount fails, the shell exits with mount's status before "mounted" is printed.
    const QString mount = QStringLiteral("mnt=$1; kept=$2; shift 2\n"
                                         "mount -t tmpfs -o size=2m lumo-test \"$mnt\" || exit\n"
                                         "echo mounted\n");
    QProcess process;
    // The arguments after the script fill its parameters: "sh" becomes $0, then come the mount
    // point, the folder for the results and the command line itself. Callers ask
    // smallTmpfsMissing() first, so unshare is known to exist.
    process.start(QStandardPaths::findExecutable("unshare"),
                  QStringList{"-m", "--propagation", "private", "sh", "-c", mount + script, "sh", mountPoint, kept,
                              QStringLiteral(LUMO_CLI_BINARY), "--json", "--flat", "--jobs", "1", "--dest", mountPoint}
                      + arguments + QStringList{input});
    Result result;
    // A crash or a timeout leaves the -1 in place.
    if (process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

void TestCli::fullDestinationStopsWithAClearError()
{
    // The tmpfs lives as long as the namespace: what the batch left there is
    // copied out before it ends.
    const QString missing = smallTmpfsMissing();
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing));
    // The status is saved at once because cp would overwrite $?. Copying "$mnt/." also takes
    // hidden files along, so a leftover with a leading dot would be seen.
    const Result harness = runOnSmallTmpfs("full",
                                           "\"$@\" >\"$kept.json\" 2>\"$kept.err\"; status=$?\n"
                                           "cp -a \"$mnt/.\" \"$kept/\"\n"
                                           "exit $status\n",
                                           {});
    // Checked before the exit code, which belongs to the command line only if the mount succeeded.
    QVERIFY2(harness.out == "mounted\n", qPrintable("the small tmpfs was not set up: " + harness.err));
    QCOMPARE(harness.exitCode, 1);
    const QString mountPoint = m_dir.filePath("full-tmpfs");
    const QString kept = m_dir.filePath("full-kept");

    QFile errFile(kept + ".err");
    QVERIFY(errFile.open(QIODevice::ReadOnly));
    const QString err = QString::fromUtf8(errFile.readAll());
    QVERIFY2(err.startsWith("lumo-png-cli: " + mountPoint + ": not enough free space"), qPrintable(err));
    QVERIFY2(QRegularExpression(" needs \\d+ bytes").match(err).hasMatch(), qPrintable(err));

    QFile jsonFile(kept + ".json");
    QVERIFY(jsonFile.open(QIODevice::ReadOnly));
    const QJsonObject doc = parseJson(jsonFile.readAll());
    // The folder named lies below the mount point, as the space ran out in the run folder and not
    // in the destination as such.
    QVERIFY(doc.value("outOfSpace").toObject().value("folder").toString().startsWith(mountPoint + '/'));
    QVERIFY(doc.value("outOfSpace").toObject().value("bytesNeeded").toDouble() > 0);
    const QJsonArray notAttempted = doc.value("notAttempted").toArray();
    QVERIFY(!notAttempted.isEmpty());
    // Nothing written was removed.
    const QString runFolder = doc.value("runFolder").toString();
    int written = 0;
    for (const QJsonValue &value : doc.value("files").toArray()) {
        const QString path = value.toObject().value("written").toString();
        if (path.isEmpty())
            continue;
        ++written;
        // Turns a path on the vanished tmpfs into its copy: the part after the mount point and its
        // slash is appended to the folder of the results.
        const QString copy = kept + '/' + path.mid(mountPoint.size() + 1);
        QCOMPARE(QFileInfo(copy).size(), qint64(value.toObject().value("bytesAfter").toDouble()));
        QVERIFY(!QImage(copy).isNull());
    }
    QVERIFY(written > 0);
    // The picture that no longer fitted counts as not attempted, so both groups together still
    // make ten.
    QCOMPARE(written + notAttempted.size(), 10);
    // The number of files on disk equals the number reported, so no half-written file was left
    // behind when the space ran out.
    QCOMPARE(filesBelow(kept + '/' + runFolder.mid(mountPoint.size() + 1)).size(), written);
}

void TestCli::waitForSpaceCarriesOnWhenSpaceIsFreed()
{
    // Once the command line says that it waits, the results so far are moved
    // out of the way; the rest follow when the batch ends.
    const QString missing = smallTmpfsMissing();
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing));
    // The batch runs in the background while the shell polls until its error output is no longer
    // empty. The first mv then frees the space, wait takes the batch's exit status through $!, and
    // the status is kept because the second mv would overwrite it.
    const Result harness = runOnSmallTmpfs("wait",
                                           "\"$@\" >\"$kept.json\" 2>\"$kept.err\" &\n"
                                           "until [ -s \"$kept.err\" ]; do sleep 0.1; done\n"
                                           "mv \"$mnt\"/*/*.png \"$kept/\"\n"
                                           "wait $!; status=$?\n"
                                           "mv \"$mnt\"/*/*.png \"$kept/\"\n"
                                           "exit $status\n",
                                           {"--wait-for-space"});
    QVERIFY2(harness.out == "mounted\n", qPrintable("the small tmpfs was not set up: " + harness.err));
    QCOMPARE(harness.exitCode, 0);
    const QString kept = m_dir.filePath("wait-kept");
    QFile errFile(kept + ".err");
    QVERIFY(errFile.open(QIODevice::ReadOnly));
    const QString err = QString::fromUtf8(errFile.readAll());
    // Anchored at both ends: the waiting message must be the entire error output, printed once and
    // not repeated while the batch waits.
    QVERIFY2(QRegularExpression("^Waiting for free space in the destination [^\n]*wait-tmpfs/? \\.\\.\\.\n$")
                 .match(err)
                 .hasMatch(),
             qPrintable(err));
    QFile jsonFile(kept + ".json");
    QVERIFY(jsonFile.open(QIODevice::ReadOnly));
    const QJsonObject doc = parseJson(jsonFile.readAll());
    QCOMPARE(doc.value("totals").toObject().value("converted").toInt(), 10);
    // Space did run out for a while, but a wait that ended well must not be reported as a
    // shortage.
    QVERIFY(doc.value("outOfSpace").isNull());
    const QStringList results = QDir(kept).entryList({"*.png"}, QDir::Files);
    // The results of both moves meet here. Ten files mean that none was lost, cut off or skipped
    // around the pause.
    QCOMPARE(results.size(), 10);
    for (const QString &name : results)
        QVERIFY(!QImage(kept + '/' + name).isNull());
}

void TestCli::minFidelityKeepsTheSourceOfADamagedFile()
{
    const QString input = m_dir.filePath("fidelity");
    // QImage::save() does not create folders, so this one has to exist before the glow is saved.
    QDir().mkpath(input);
    saveGlow(input + "/glow.png");
    // Four colours scattered in a truecolour file: the palette result is
    // close and smaller.
    const QRgb colours[] = {qRgb(200, 30, 30), qRgb(20, 90, 240), qRgb(60, 200, 90), qRgb(250, 250, 250)};
    QImage squares(128, 128, QImage::Format_RGB32);
    // A small generator with a fixed start value, so the picture is the same in each run. Unsigned
    // 32-bit arithmetic wraps around in a defined way.
    quint32 state = 7;
    for (int y = 0; y < squares.height(); ++y)
        for (int x = 0; x < squares.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            // The two highest bits give an index from 0 to 3, and they vary better than the low
            // ones in this kind of generator. The first step gives 1025555898, which is below 2 to
            // the power of 30, so the first pixel gets colour 0.
            squares.setPixel(x, y, colours[state >> 30]);
        }
    QVERIFY(squares.save(input + "/squares.png"));
    // With "write" a result that looks different would be written all the same, see the row "glow,
    // written" of ifDifferent_data(). So it is --min-fidelity alone that keeps the source here.
    const QJsonObject doc =
        runJson({"--defaults", "--classic", "--if-different", "write", "--flat", "--min-fidelity", "60", "--dest",
                 dest("fidelity-out"), input},
                0);
    const QJsonArray files = doc.value("files").toArray();
    QCOMPARE(files.size(), 2);
    // The files are reported in the order of their names, the glow before the squares.
    const QJsonObject glow = files.at(0).toObject();
    QVERIFY2(glow.value("fidelity").toDouble() < 60, qPrintable(QString::number(glow.value("fidelity").toDouble())));
    // A source kept is no result that looks different.
    QCOMPARE(glow.value("flagged").toBool(), false);
    QCOMPARE(glow.value("kept").toString(), QStringLiteral("source"));
    QCOMPARE(glow.value("reason").toString(), QStringLiteral("fidelity"));
    // The kept source is still written to the run folder, as a copy of the same size.
    QCOMPARE(QFileInfo(glow.value("written").toString()).size(), QFileInfo(input + "/glow.png").size());
    QCOMPARE(doc.value("totals").toObject().value("flagged").toInt(), 0);
    const QJsonObject squaresResult = files.at(1).toObject();
    QCOMPARE(squaresResult.value("kept").toString(), QStringLiteral("result"));
    QVERIFY(squaresResult.value("fidelity").toDouble() >= 60);
    QCOMPARE(squaresResult.value("flagged").toBool(), false);
}

void TestCli::namesThatAreNotUtf8_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("C") << "C";
    QTest::newRow("C.UTF-8") << "C.UTF-8";
    QTest::newRow("POSIX") << "POSIX";
}

void TestCli::namesThatAreNotUtf8()
{
    // Names as bytes: found in a folder, named on the line and in a list.
    QFETCH(QString, locale);
    // QFile::decodeName() depends on the codec in force, so the codec is installed before the
    // first name is made from bytes.
    PathCodec::installForLocale();
    const QString input = m_dir.filePath("raw-" + locale);
    // The byte ff does not occur in valid UTF-8, so each file found below this folder has a path
    // that is not UTF-8, whatever its own name is.
    const QString folder = input + QFile::decodeName("/in-\xff");
    // e9 would start a sequence of three bytes in UTF-8, but a plain dot follows. The next file
    // has a valid UTF-8 name, so both kinds stand side by side.
    savePng(folder + QFile::decodeName("/caf\xe9.png"), 40, 30, 1);
    savePng(folder + QString::fromUtf8("/\xc3\xa9t\xc3\xa9.png"), 40, 30, 2);
    // This name also holds a real backslash. It has to be doubled in the error line, otherwise it
    // could be taken for the start of an escape.
    writeFile(folder + QFile::decodeName("/bad-\xfe\\.png"), "not a png");
    const QString named = input + QFile::decodeName("/named-\xe9.png");
    savePng(named, 40, 30, 3);
    // c0 af is an overlong form of the slash, which UTF-8 forbids. It must be kept as two bytes of
    // the name and not become a path separator.
    const QString listed = input + QFile::decodeName("/listed-\xc0\xaf.png");
    savePng(listed, 40, 30, 4);
    const QString list = m_dir.filePath("raw-list-" + locale);
    // The name goes into the list as its raw bytes and ends with a NUL, to match the -0 below.
    writeFile(list, QFile::encodeName(listed) + '\0');

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LC_ALL overrules the other locale variables, so the row's locale applies whatever the
    // machine has set.
    environment.insert("LC_ALL", locale);
    const Result result = run({"--json", "--dest", dest("raw-out-" + locale), "--files-from", list, "-0", folder, named},
                              QByteArray(), environment);
    QCOMPARE(result.exitCode, 1);
    // The one broken file, escaped so that a script can map it back.
    QCOMPARE(result.err, "lumo-png-cli: " + PathCodec::shown(folder) + "/bad-\\xfe\\\\.png: not a readable PNG image\n");

    const QJsonObject doc = parseJson(result.out.toUtf8());
    const QJsonObject totals = doc.value("totals").toObject();
    // Four good pictures: two in the folder, one named on the line and one from the list.
    QCOMPARE(totals.value("converted").toInt() + totals.value("keptSource").toInt(), 4);
    QStringList sources;
    for (const QJsonValue &value : doc.value("files").toArray()) {
        const QJsonObject file = value.toObject();
        // A name that JSON text cannot carry exactly comes with its raw bytes in base64 under a
        // second key. Where that key is absent, the plain text is the exact name.
        const QString source = file.contains("sourceBytes")
                                   ? QFile::decodeName(QByteArray::fromBase64(file.value("sourceBytes").toString().toLatin1()))
                                   : file.value("source").toString();
        // The decoded path has to name a file that exists, which proves that no byte was lost on
        // the way through the report.
        QVERIFY2(QFileInfo(source).isFile(), qPrintable(file.value("source").toString()));
        sources << source;
        if (file.value("kept").isNull())
            continue;
        const QString written =
            file.contains("writtenBytes")
                ? QFile::decodeName(QByteArray::fromBase64(file.value("writtenBytes").toString().toLatin1()))
                : file.value("written").toString();
        // The result keeps the name of its source byte for byte, in each of the locales.
        QCOMPARE(QFileInfo(written).fileName(), QFileInfo(source).fileName());
        QVERIFY(!QImage(written).isNull());
    }
    sources.sort();
    QStringList expected{folder + QFile::decodeName("/bad-\xfe\\.png"), folder + QFile::decodeName("/caf\xe9.png"),
                         folder + QString::fromUtf8("/\xc3\xa9t\xc3\xa9.png"), named, listed};
    expected.sort();
    QCOMPARE(sources, expected);
}

void TestCli::sameFileGivenTwiceIsConvertedOnce()
{
    const QString input = m_dir.filePath("twice");
    savePng(input + "/a.png", 40, 30, 1);
    savePng(input + "/sub/b.png", 40, 30, 2);
    writeFile(input + "/notes.txt", "notes");
    // A symbolic link to the whole folder gives a.png one more path that only resolving links can
    // recognise.
    QVERIFY(QFile::link(input, m_dir.filePath("twice-link")));
    const QString list = m_dir.filePath("twice-list");
    writeFile(list, (input + "/sub/b.png\n" + input + "/sub/b.png\n").toUtf8());

    const QString out = dest("twice-out");
    // b.png comes twice from the list and once with each of the two mentions of the folder; a.png
    // comes with both mentions and from three spellings of its path. That makes nine pictures for
    // two files, seven too many, and the text file is found twice, once too many: eight left out.
    const Result result = run({"--json", "--flat", "--copy-text", "--dest", out, "--files-from", list, input, input + "/a.png",
                               input + "/./sub/../a.png", m_dir.filePath("twice-link") + "/a.png", input});
    // Repeated paths are mentioned but are not an error.
    QCOMPARE(result.exitCode, 0);
    const QJsonObject doc = parseJson(result.out.toUtf8());
    QCOMPARE(doc.value("files").toArray().size(), 2);
    QCOMPARE(doc.value("copies").toArray().size(), 1);
    const QString runFolder = doc.value("runFolder").toString();
    QCOMPARE(filesBelow(runFolder), QStringList({"a.png", "b.png", "notes.txt"}));
    // Seven more PNG files and one more text file than there are.
    QVERIFY2(result.err.contains("Left out 8 file"), qPrintable(result.err));
}

void TestCli::brokenOutputLetsTheBatchGoOn_data()
{
    // Standard error or output as a pipe nobody reads any more, or closed.
    QTest::addColumn<int>("stream");
    QTest::addColumn<bool>("closed");
    QTest::newRow("error, reader gone") << int(STDERR_FILENO) << false;
    QTest::newRow("output, reader gone") << int(STDOUT_FILENO) << false;
    QTest::newRow("error closed") << int(STDERR_FILENO) << true;
    QTest::newRow("output closed") << int(STDOUT_FILENO) << true;
}

void TestCli::brokenOutputLetsTheBatchGoOn()
{
    QFETCH(int, stream);
    QFETCH(bool, closed);
    const QString input = m_dir.filePath(QStringLiteral("broken-%1-%2").arg(stream).arg(closed));
    // The broken files come first: their error lines are written before any result.
    for (int i = 0; i < 2; ++i)
        writeFile(input + QStringLiteral("/0-broken%1.png").arg(i), "not a png");
    for (int i = 0; i < 7; ++i)
        savePng(input + QStringLiteral("/p%1.png").arg(i), 300, 200, i);
    const QString out = dest(QStringLiteral("broken-out-%1-%2").arg(stream).arg(closed));
    // Takes the stream that still works, so its contents can be checked after the run.
    const QString other = m_dir.filePath(QStringLiteral("broken-other-%1-%2").arg(stream).arg(closed));

    int pipeEnds[2];
    // The reading end is closed right after this, before the child starts, so each write to the
    // pipe fails at once and does not depend on timing.
    QCOMPARE(::pipe(pipeEnds), 0);
    ::close(pipeEnds[0]);
    // QProcess sets up the streams of its child itself, so the process is spawned by hand. The
    // actions are carried out in the child, in the order in which they are added.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (closed)
        posix_spawn_file_actions_addclose(&actions, stream);
    else
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], stream);
    const QByteArray otherPath = QFile::encodeName(other);
    posix_spawn_file_actions_addopen(&actions, stream == STDERR_FILENO ? STDOUT_FILENO : STDERR_FILENO,
                                     otherPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // argv only points into these arrays, so the list has to live and stay unchanged until the
    // process is spawned.
    QList<QByteArray> arguments{LUMO_CLI_BINARY, "--json", "--jobs", "1", "--flat", "--dest", QFile::encodeName(out),
                                QFile::encodeName(input)};
    QVector<char *> argv;
    for (QByteArray &argument : arguments)
        argv << argument.data();
    // posix_spawn finds the end of the arguments by this null pointer.
    argv << nullptr;
    // SIGPIPE as a shell gives it, whatever this process does with it.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &pipeSignal);
    // Without the flag the signal set given above would be ignored.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    // posix_spawn returns the error number itself and does not set errno, so 0 is the only good
    // value.
    QCOMPARE(posix_spawn(&pid, LUMO_CLI_BINARY, &actions, &attributes, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(pipeEnds[1]);
    int status = 0;
    QCOMPARE(::waitpid(pid, &status, 0), pid);

    // Death by SIGPIPE, the default for a write to a pipe without a reader, would show here and
    // name the signal.
    QVERIFY2(WIFEXITED(status), qPrintable(QStringLiteral("ended by signal %1").arg(WTERMSIG(status))));
    // The 1 comes from the two broken files; both a lost and an intact output have to lead to the
    // same code.
    QCOMPARE(WEXITSTATUS(status), 1);
    const QStringList results = filesBelow(out);
    QCOMPARE(results.size(), 7);
    for (const QString &name : results)
        QVERIFY(!QImage(out + name).isNull());
    QFile kept(other);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    const QByteArray text = kept.readAll();
    // The stream that still works must be complete: the whole report on standard output, or one
    // line for each of the two broken files on standard error.
    if (stream == STDERR_FILENO)
        QCOMPARE(parseJson(text).value("totals").toObject().value("converted").toInt(), 7);
    else
        QCOMPARE(text.count("lumo-png-cli: "), 2);
}

// Each fixture alone under each mode: a classic result that looks different
// is rescued, kept as its source or written; one that does not is written as
// the classic road writes it, byte for byte.
void TestCli::ifDifferent_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("colors");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("road");
    QTest::addColumn<bool>("rescued");
    const QString hifi = QStringLiteral("high-fidelity");
    // The glow is the fixture that the classic road damages. With 256 colours the rescue succeeds,
    // and the result then carries the other road.
    QTest::newRow("glow, rescued") << "glow.png" << hifi << "256" << "result" << "" << hifi << true;
    QTest::newRow("glow, source kept") << "glow.png" << "source" << "256" << "source" << "fidelity" << "classic" << false;
    QTest::newRow("glow, written") << "glow.png" << "write" << "256" << "result" << "" << "classic" << false;
    // Two colours are too few for the rescue as well, so the source is kept and the entry names
    // the classic road again.
    QTest::newRow("glow, rescue fails at 2 colours")
        << "glow.png" << hifi << "2" << "source" << "fidelity" << "classic" << false;
    // Photo and logo survive the classic road well enough, so the mode must make no difference:
    // the same expectations apply three times.
    for (const QString &mode : {hifi, QStringLiteral("source"), QStringLiteral("write")}) {
        QTest::addRow("photo, %s", qPrintable(mode)) << "photo.png" << mode << "256" << "result" << "" << "classic" << false;
        QTest::addRow("logo, %s", qPrintable(mode)) << "logo.png" << mode << "256" << "result" << "" << "classic" << false;
    }
}

void TestCli::ifDifferent()
{
    QFETCH(QString, fixture);
    QFETCH(QString, mode);
    QFETCH(QString, colors);
    QFETCH(QString, kept);
    QFETCH(QString, reason);
    QFETCH(QString, road);
    QFETCH(bool, rescued);
    const QString input = m_dir.filePath(QStringLiteral("different/%1/").arg(QTest::currentDataTag()) + fixture);
    // Needed before any of the three ways to fill the path, since neither saving an image nor
    // copying a file creates folders.
    QDir().mkpath(QFileInfo(input).path());
    if (fixture == "glow.png")
        saveGlow(input);
    else if (fixture == "logo.png")
        saveLogo(input);
    else
        QVERIFY(QFile::copy(QStringLiteral(LUMO_TEST_DATA "/engine/photo.png"), input));
    // Shared by both runs below, so that they differ only in the mode, the road and the
    // destination.
    const QStringList common{"--defaults", "--flat", "--colors", colors, input};

    const QJsonObject doc = runJson(QStringList{"--if-different", mode, "--dest", dest("different-" + mode)} + common, 0);
    // One input file, so the first entry is the only one.
    const QJsonObject file = doc.value("files").toArray().at(0).toObject();
    const double fidelity = file.value("fidelity").toDouble();
    QCOMPARE(file.value("kept").toString(), kept);
    QCOMPARE(file.value("reason").toString(), reason);
    QCOMPARE(file.value("road").toString(), road);
    QCOMPARE(file.value("rescued").toBool(), rescued);
    QCOMPARE(doc.value("totals").toObject().value("rescued").toInt(), int(rescued));
    // Only a result written may be flagged.
    QCOMPARE(file.value("flagged").toBool(), kept == "result" && fidelity < 50);
    // A rescue is only right if the classic result was below the threshold of 50 and the new one
    // reaches it while still being smaller than the source.
    if (rescued) {
        QVERIFY2(fidelity >= 50, qPrintable(QString::number(fidelity)));
        QVERIFY(file.value("classicFidelity").toDouble() < 50);
        QVERIFY(file.value("bytesAfter").toDouble() < file.value("bytesBefore").toDouble());
        QVERIFY(file.value("targetReached").isBool());
    }
    // Kept means copied without change, so the contents are compared and not just the size.
    if (kept == "source")
        QCOMPARE(readFile(file.value("written").toString()), readFile(input));
    // The reference is a second run with --classic and "write", where no rescue can step in. Equal
    // bytes show that checking the fidelity does not alter a classic result.
    if (road == "classic" && kept == "result") {
        const QJsonObject classic =
            runJson(QStringList{"--if-different", "write", "--classic", "--dest", dest("different-classic")} + common, 0);
        const QString classicFile = classic.value("files").toArray().at(0).toObject().value("written").toString();
        QCOMPARE(readFile(file.value("written").toString()), readFile(classicFile));
    }
}

// The moc file is included after this because the Q_OBJECT class is defined in a source file and
// not in a header.
LUMO_TEST_MAIN(TestCli)
#include "tst_cli.moc"
