// Where results go: a run folder, beside the sources, or over the sources
// with the originals in the Trash or a backup folder, and the undo; run with
// the real lumo-png-cli on small trees made here.
#include "LumoTest.h"
#include "TestFiles.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Each test starts the built program as a child process and judges it by its exit code, its output
// and the files on disk. The tests share one temporary folder, so each works in subfolders of its
// own name.
class TestCliOutput : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void modes_data();
    void modes();
    void replaceSkips_data();
    void replaceSkips();
    void killedReplaceLosesNothing_data();
    void killedReplaceLosesNothing();
    void undoPutsBackTheOriginals();
    void undoLeavesAnEditedFileAlone();
    void usageErrors_data();
    void usageErrors();
    void storedReplaceNeedsTheCommandLine();

private:
    // What is left of a finished child process. After a kill exitCode stays -1, which no expected
    // code equals, so a crash cannot pass for a normal end.
    struct Result
    {
        int exitCode = -1;
        bool killed = false;
        QString out;
        QString err;
    };
    // An empty dataHome leaves the inherited data folder in place; killAt names a step and a
    // count, such as "staged:2", at which the program is to die.
    Result run(const QStringList &arguments, const QString &dataHome = QString(),
               const QByteArray &killAt = QByteArray());
    QJsonObject runJson(const QStringList &arguments, int expectedExit, const QString &dataHome = QString());

    // Removed with everything in it when the test object goes, so folders made read-only must be
    // writable again by then.
    QTemporaryDir m_dir;
};

namespace {

// A fixed time in the past, so a source touched by the batch shows.
const timespec PastTime = {1500000000, 123456789};

// A soft glow whose alpha stays below 127: the classic road loses it, so with
// --if-different source its source is kept.
void saveGlow(const QString &path)
{
    QImage image(64, 64, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // The distance from the middle, with 32 pixels as 1. Alpha is 120 in the centre, 60 at
            // half the way out, and at the corner, where d is about 1.41, the product is -49 and
            // is clamped to 0.
            const double d = std::hypot(x - 32.0, y - 32.0) / 32.0;
            image.setPixel(x, y, qRgba(255, 200, 80 + x, qBound(0, int(120 * (1 - d)), 255)));
        }
    QVERIFY(image.save(path, "PNG"));
}

void setPastTime(const QString &path)
{
    // The first entry is the access time, the second the modification time that the tests compare.
    const timespec times[2] = {PastTime, PastTime};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

struct stat statOf(const QString &path)
{
    // Zeroed first, so a path that does not exist gives zeros instead of chance values when
    // lstat() fails. lstat() describes a symbolic link itself, not its target.
    struct stat status = {};
    ::lstat(QFile::encodeName(path).constData(), &status);
    return status;
}

bool isPalettePng(const QString &path)
{
    // A file that is missing or unreadable gives a null image with an invalid format, so it counts
    // as no palette PNG and needs no check of its own.
    return QImage(path).format() == QImage::Format_Indexed8;
}

// The relative path of every entry below folder, hidden ones included.
QStringList entriesBelow(const QString &folder)
{
    QStringList entries;
    // Hidden and system entries are asked for so that temporary files and broken links left by a
    // run show up too.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    // Cuts the folder and the slash after it, so folder must come without a trailing slash:
    // /t/x/a.png below /t/x becomes a.png.
    while (it.hasNext())
        entries << it.next().mid(folder.size() + 1);
    // QDirIterator promises no order; sorting makes the list comparable.
    entries.sort();
    return entries;
}

// Every file below the folders whose bytes are these.
QStringList filesHolding(const QStringList &folders, const QByteArray &bytes)
{
    // Looks at contents and not at names, because a file may be renamed on its way into the Trash.
    // A folder that does not exist adds nothing, so callers can pass places that may not have been
    // made.
    QStringList found;
    for (const QString &folder : folders) {
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (readFile(path) == bytes)
                found << path;
        }
    }
    return found;
}

QJsonObject parseJson(const QString &text)
{
    QJsonParseError error;
    const QJsonObject document = QJsonDocument::fromJson(text.toUtf8(), &error).object();
    // QCOMPARE leaves its function with a plain return, which a function returning a value does
    // not allow; the lambda gives it one to leave. The failure is recorded and the caller gets an
    // empty object.
    [&] { QCOMPARE(error.error, QJsonParseError::NoError); }();
    return document;
}

QJsonObject fileEntry(const QJsonObject &report, const QString &source)
{
    for (const QJsonValue &file : report.value("files").toArray()) {
        if (file.toObject().value("source").toString() == source)
            return file.toObject();
    }
    // A source missing from the report gives an empty object. Its values read as empty strings, so
    // the caller's comparison fails instead of crashing.
    return QJsonObject();
}

// The small tree of the mode table: two results that are kept (one with mode
// 0640), a glow whose source is kept, a text file, and a folder that takes
// the first name beside b.png.
QString makeTree(const QString &root)
{
    savePng(root + "/a.png", 48, 32, 1);
    savePng(root + "/sub/b.png", 40, 40, 2);
    saveGlow(root + "/glow.png");
    writeFile(root + "/notes.txt", "notes");
    QDir().mkpath(root + "/sub/b-lumo.png");
    ::chmod(QFile::encodeName(root + "/a.png").constData(), 0640);
    // The times are set after all files are written, since a later write would replace them.
    for (const QString name : {"a.png", "sub/b.png", "glow.png", "notes.txt"})
        setPastTime(root + '/' + name);
    return root;
}

} // namespace

void TestCliOutput::init()
{
    // Runs before each test and each table row, so the replace mode that
    // storedReplaceNeedsTheCommandLine() stores cannot leak into another run.
    resetCliSettings();
}

TestCliOutput::Result TestCliOutput::run(const QStringList &arguments, const QString &dataHome,
                                         const QByteArray &killAt)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The program's Trash lives below this folder, so a test can look into it and the user's own
    // Trash stays out of the way.
    if (!dataHome.isEmpty())
        environment.insert("XDG_DATA_HOME", dataHome);
    if (!killAt.isEmpty())
        environment.insert("LUMO_TEST_KILL_AT", QString::fromLatin1(killAt));
    QProcess process;
    process.setWorkingDirectory(m_dir.path());
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(LUMO_CLI_BINARY), arguments);
    // Closes the child's standard input, so a read from it would meet the end at once instead of
    // waiting.
    process.closeWriteChannel();
    process.waitForFinished(120000);
    Result result;
    // QProcess reports death by a signal as CrashExit, and the exit code is not meaningful then.
    result.killed = process.exitStatus() == QProcess::CrashExit;
    result.exitCode = result.killed ? -1 : process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

QJsonObject TestCliOutput::runJson(const QStringList &arguments, int expectedExit, const QString &dataHome)
{
    const Result result = run(QStringList{"--json"} + arguments, dataHome);
    // The comparison below shows two numbers and no more; the program's own messages tell why it
    // ended that way.
    if (result.exitCode != expectedExit)
        qWarning() << result.err;
    [&] { QCOMPARE(result.exitCode, expectedExit); }();
    return parseJson(result.out);
}

void TestCliOutput::modes_data()
{
    QTest::addColumn<QStringList>("options");
    // Paths below the tree: byte for byte the source with its time; palette
    // results; paths that must not exist.
    QTest::addColumn<QStringList>("sources");
    QTest::addColumn<QStringList>("results");
    QTest::addColumn<QStringList>("absent");
    QTest::addColumn<bool>("runFolder");

    const QStringList all = {"a.png", "sub/b.png", "glow.png", "notes.txt"};
    // Sources stay as they are and nothing appears beside them; the results belong in a run folder
    // below the destination.
    QTest::newRow("run-folder") << QStringList{} << all << QStringList{}
                                << QStringList{"a-lumo.png", "glow-lumo.png"} << true;
    // The name sub/b-lumo.png is taken by a folder, so the result moves on to "b-lumo 2.png". The
    // glow keeps its source and gets no file, and the text is not copied beside itself in spite of
    // --copy-text.
    QTest::newRow("beside") << QStringList{"--output", "beside"} << all
                            << QStringList{"a-lumo.png", "sub/b-lumo 2.png"}
                            << QStringList{"glow-lumo.png", "notes-lumo.txt"} << false;
    // With its own suffix b.small.png is free, so no number is added.
    QTest::newRow("beside, own suffix") << QStringList{"--output", "beside", "--suffix", ".small"} << all
                                        << QStringList{"a.small.png", "sub/b.small.png"}
                                        << QStringList{"a-lumo.png", "glow.small.png"} << false;
    // Results take the names of their sources, so a.png and sub/b.png are no longer among the
    // unchanged files.
    QTest::newRow("replace") << QStringList{"--output", "replace"} << QStringList{"glow.png", "notes.txt"}
                             << QStringList{"a.png", "sub/b.png"} << QStringList{"a-lumo.png"} << false;
}

void TestCliOutput::modes()
{
    QFETCH(QStringList, options);
    QFETCH(QStringList, sources);
    QFETCH(QStringList, results);
    QFETCH(QStringList, absent);
    QFETCH(bool, runFolder);

    // The row's tag is part of each folder name, which keeps the rows from meeting each other's
    // files.
    const QString tree = makeTree(m_dir.filePath(QTest::currentDataTag()));
    const QString data = m_dir.filePath(QString(QTest::currentDataTag()) + "-data");
    const QString dest = m_dir.filePath(QString(QTest::currentDataTag()) + "-dest");
    // The destination exists in every row, so finding it empty later means that the mode wrote
    // nothing there.
    QDir().mkpath(dest);
    QMap<QString, QByteArray> before;
    for (const QString name : {"a.png", "sub/b.png", "glow.png", "notes.txt"})
        before.insert(name, readFile(tree + '/' + name));

    // --defaults keeps stored settings out, and --if-different source is what makes the glow keep
    // its source. The row's options follow, and the tree comes last.
    const QJsonObject report = runJson(QStringList{"--defaults", "--if-different", "source", "--copy-text", "--dest",
                                                   dest, "--jobs", "2"}
                                           + options + QStringList{tree},
                                       0, data);
    for (const QString &name : sources) {
        QCOMPARE(readFile(tree + '/' + name), before.value(name));
        // A rewrite with the same bytes would pass the comparison above; the odd nanoseconds give
        // it away.
        QCOMPARE(statOf(tree + '/' + name).st_mtim.tv_nsec, PastTime.tv_nsec);
    }
    for (const QString &name : results)
        QVERIFY2(isPalettePng(tree + '/' + name), qPrintable(name));
    for (const QString &name : absent)
        QVERIFY2(!QFileInfo::exists(tree + '/' + name), qPrintable(name));
    QCOMPARE(report.value("runFolder").isString(), runFolder);
    QCOMPARE(entriesBelow(dest).isEmpty(), !runFolder);

    const QJsonObject glow = fileEntry(report, tree + "/glow.png");
    QCOMPARE(glow.value("kept").toString(), QStringLiteral("source"));
    const QJsonObject a = fileEntry(report, tree + "/a.png");
    QCOMPARE(a.value("kept").toString(), QStringLiteral("result"));
    if (options.contains("replace")) {
        // The result takes the source's permission bits; the original is in
        // the Trash, restorable to its own path.
        QCOMPARE(statOf(tree + "/a.png").st_mode & 0777, mode_t(0640));
        QCOMPARE(a.value("written").toString(), tree + "/a.png");
        const QString original = a.value("original").toString();
        QVERIFY2(original.startsWith(data + "/Trash/files/"), qPrintable(original));
        QCOMPARE(readFile(original), before.value("a.png"));
        // The Trash keeps a record for each file in the info folder next to files, under the same
        // name with .trashinfo added.
        const QString info = QFileInfo(original).path() + "/../info/" + QFileInfo(original).fileName() + ".trashinfo";
        // The record names the source itself, escaped as in URLs.
        QVERIFY2(readFile(info).contains("Path=" + QFile::encodeName(tree + "/a.png").toPercentEncoding("/") + "\n"),
                 readFile(info).constData());
        // isNull() is false for a key that is absent, so the report must hold the key with a JSON
        // null. In the other modes, checked below, the key must be missing altogether.
        QVERIFY(glow.value("original").isNull());
        QVERIFY(QFileInfo::exists(report.value("manifest").toString()));
    } else {
        QVERIFY(!a.contains("original"));
        QVERIFY(!QFileInfo::exists(data + "/Trash"));
    }
    if (!runFolder)
        QCOMPARE(report.value("copies").toArray().size(), 0);
}

void TestCliOutput::replaceSkips_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("symbolic link") << "link" << "link";
    QTest::newRow("second hard link") << "hard-link" << "hard-links";
    QTest::newRow("read-only folder") << "read-only" << "read-only-folder";
}

void TestCliOutput::replaceSkips()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString root = m_dir.filePath("skip-" + kind);
    const QString tree = root + "/tree";
    const QString outside = root + "/outside.png";
    savePng(outside, 40, 30, 7);
    savePng(tree + "/plain.png", 40, 30, 8);
    // The path for the read-only case; the two other kinds replace it with a file directly in the
    // tree.
    QString file = tree + "/ro/file.png";
    if (kind == "link") {
        file = tree + "/file.png";
        QVERIFY(QFile::link(outside, file));
    } else if (kind == "hard-link") {
        file = tree + "/file.png";
        // Both names now belong to one inode, so writing into either would change the other.
        QCOMPARE(::link(QFile::encodeName(outside).constData(), QFile::encodeName(file).constData()), 0);
    } else {
        // The file must be written before the folder loses its write permission.
        savePng(file, 40, 30, 9);
        ::chmod(QFile::encodeName(tree + "/ro").constData(), 0555);
    }
    const QByteArray outsideBefore = readFile(outside);
    const QByteArray fileBefore = readFile(file);
    const struct stat statBefore = statOf(file);

    // The folder's mode is put back straight after the run, before a failing check can leave the
    // test, so the temporary folder can be deleted. For the other kinds there is no such folder
    // and that chmod has no effect.
    const Result result = run({"--defaults", "--json", "--output", "replace", tree}, root + "/data");
    ::chmod(QFile::encodeName(tree + "/ro").constData(), 0755);
    // A file that is skipped is no failure: the batch still ends with 0 and gives the reason in
    // the report and on standard error.
    QCOMPARE(result.exitCode, 0);
    const QJsonObject entry = fileEntry(parseJson(result.out), file);
    QCOMPARE(entry.value("kept").toString(), QStringLiteral("source"));
    QCOMPARE(entry.value("reason").toString(), reason);
    QVERIFY(entry.value("written").isNull());
    QVERIFY(entry.value("original").isNull());
    QVERIFY2(result.err.contains(QFileInfo(file).fileName() + ": not replaced: "), qPrintable(result.err));
    // Untouched: the same entry, the same bytes, the same time, and the link's target too.
    const struct stat statAfter = statOf(file);
    // Putting a copy in its place by rename would give another inode even with equal bytes and
    // time.
    QCOMPARE(statAfter.st_ino, statBefore.st_ino);
    QCOMPARE(statAfter.st_mtim.tv_nsec, statBefore.st_mtim.tv_nsec);
    QCOMPARE(readFile(file), fileBefore);
    QCOMPARE(readFile(outside), outsideBefore);
    // The plain file beside it is replaced all the same.
    QVERIFY(isPalettePng(tree + "/plain.png"));
}

void TestCliOutput::killedReplaceLosesNothing_data()
{
    QTest::addColumn<bool>("backup");
    QTest::addColumn<QStringList>("steps");
    // The steps in the order of a replace. The Trash road passes through staged and trashed, where
    // the backup road has the single step backed-up.
    QTest::newRow("to the Trash") << false
                                  << QStringList{"written", "checked", "staged", "trashed", "recorded", "renamed"};
    QTest::newRow("to a backup folder") << true
                                        << QStringList{"written", "checked", "backed-up", "recorded", "renamed"};
}

// Killed at every step of the replace order, for each of three files: every
// name holds its original or its complete result, every original replaced is
// in the Trash or the backup folder, and the next batch removes what was left.
void TestCliOutput::killedReplaceLosesNothing()
{
    QFETCH(bool, backup);
    QFETCH(QStringList, steps);
    const QString base = m_dir.filePath(backup ? "kill-backup" : "kill-trash");
    const QStringList names = {"a.png", "b.png", "sub/c.png"};
    // The same arguments are used for each tree, so the pictures made for the reference also serve
    // as the expected bytes of all the others.
    const auto makeFiles = [&](const QString &tree) {
        savePng(tree + "/a.png", 48, 40, 11);
        savePng(tree + "/b.png", 40, 48, 12);
        savePng(tree + "/sub/c.png", 44, 44, 13);
    };
    // The complete results, as written beside a copy of the tree.
    makeFiles(base + "/reference");
    // The reference is made with one job and the killed runs use two, so the results must not
    // depend on the number of jobs.
    QCOMPARE(run({"--defaults", "--output", "beside", "--jobs", "1", base + "/reference"}).exitCode, 0);
    QMap<QString, QByteArray> originals, results;
    for (const QString &name : names) {
        originals.insert(name, readFile(base + "/reference/" + name));
        results.insert(name, readFile(base + "/reference/" + QString(name).replace(".png", "-lumo.png")));
        // An empty reference would let an emptied file pass as a complete result in the loop
        // below.
        QVERIFY(!results.value(name).isEmpty());
    }

    int runs = 0, namesChecked = 0, replaced = 0, recovered = 0, lost = 0;
    for (const QString &step : steps) {
        // n is the count within the step: "written:2" dies when that step is reached for the
        // second time. With two jobs that need not be b.png, so all names are checked after each
        // kill.
        for (int n = 1; n <= names.size(); ++n) {
            const QString tag = QStringLiteral("%1-%2").arg(step).arg(n);
            const QString tree = base + '/' + tag + "/tree";
            const QString data = base + '/' + tag + "/data";
            const QString backupDir = base + '/' + tag + "/backup";
            makeFiles(tree);
            QStringList arguments = {"--defaults", "--output", "replace", "--jobs", "2", tree};
            if (backup)
                arguments << "--backup-dir" << backupDir;
            const Result killed = run(arguments, data, (step + ':' + QString::number(n)).toLatin1());
            // A run that ends normally did not reach the step, and its checks would prove nothing
            // about being killed there.
            QVERIFY2(killed.killed, qPrintable(tag + ": not killed\n" + killed.err));
            ++runs;
            const QStringList keeping = {data + "/Trash/files", backupDir};
            for (const QString &name : names) {
                const QByteArray now = readFile(tree + '/' + name);
                ++namesChecked;
                // Either one whole file or the other: a name that is missing or holds half a
                // result fails here.
                QVERIFY2(now == originals.value(name) || now == results.value(name), qPrintable(tag + ' ' + name));
                if (now != results.value(name))
                    continue;
                ++replaced;
                // Counted instead of failing at once, so the summary after the loop can give the
                // full numbers.
                if (filesHolding(keeping, originals.value(name)).isEmpty())
                    ++lost;
                else
                    ++recovered;
            }
            // The next batch in those folders takes away what the killed one left.
            const Result next = run(arguments, data);
            QCOMPARE(next.exitCode, 0);
            for (const QString &entry : entriesBelow(tree))
                QVERIFY2(!entry.contains(".lumo-replace-"), qPrintable(tag + ": left over " + entry));
            for (const QString &name : names) {
                const bool atName = readFile(tree + '/' + name) == originals.value(name);
                QVERIFY2(atName || !filesHolding(keeping, originals.value(name)).isEmpty(),
                         qPrintable(tag + ": lost " + name));
            }
        }
    }
    // Printed before the final checks, so the numbers appear even when those fail. For the Trash,
    // 6 steps with 3 files make 18 runs and 54 names checked; for the backup folder it is 15 and
    // 45.
    qInfo("kill loop (%s): %d runs, %d kill points, %d names checked, %d replaced when killed, %d originals "
          "recovered, %d lost",
          backup ? "backup folder" : "Trash", runs, int(steps.size()), namesChecked, replaced, recovered, lost);
    QCOMPARE(lost, 0);
    // If no file had been replaced by the time of a kill, a count of 0 lost would say nothing.
    QVERIFY(replaced > 0);
}

void TestCliOutput::undoPutsBackTheOriginals()
{
    const QString tree = makeTree(m_dir.filePath("undo"));
    const QString data = m_dir.filePath("undo-data");
    const QByteArray a = readFile(tree + "/a.png");
    const QByteArray b = readFile(tree + "/sub/b.png");
    const QJsonObject report = runJson({"--defaults", "--if-different", "source", "--output", "replace", tree}, 0, data);
    QVERIFY(isPalettePng(tree + "/a.png"));
    const QString manifest = report.value("manifest").toString();

    // The undo needs nothing but the manifest and the same data folder, where the Trash with the
    // originals is.
    const Result undone = run({"--undo", manifest}, data);
    QCOMPARE(undone.exitCode, 0);
    // Two, not three: the glow kept its source in the batch, so there is nothing to put back for
    // it.
    QVERIFY2(undone.out.contains("Originals put back: 2, left alone: 0"), qPrintable(undone.out));
    QCOMPARE(readFile(tree + "/a.png"), a);
    QCOMPARE(readFile(tree + "/sub/b.png"), b);
    // Undo brings back the original with its permission bits and its old time, not just its bytes.
    QCOMPARE(statOf(tree + "/a.png").st_mode & 0777, mode_t(0640));
    QCOMPARE(statOf(tree + "/a.png").st_mtim.tv_nsec, PastTime.tv_nsec);
    // Out of the Trash, record and all.
    QCOMPARE(entriesBelow(data + "/Trash/files"), QStringList());
    QCOMPARE(entriesBelow(data + "/Trash/info"), QStringList());
}

void TestCliOutput::undoLeavesAnEditedFileAlone()
{
    const QString tree = makeTree(m_dir.filePath("undo-edited"));
    const QString backup = m_dir.filePath("undo-edited-backup");
    const QString data = m_dir.filePath("undo-edited-data");
    const QByteArray a = readFile(tree + "/a.png");
    const QJsonObject report = runJson({"--defaults", "--if-different", "source", "--output", "replace",
                                        "--backup-dir", backup, tree},
                                       0, data);
    // Backups keep their path relative to the dropped folder.
    QCOMPARE(readFile(backup + "/undo-edited/a.png"), a);
    QCOMPARE(fileEntry(report, tree + "/a.png").value("original").toString(), backup + "/undo-edited/a.png");
    // Stands for an edit by the user after the batch: the file no longer holds the result that the
    // batch wrote.
    savePng(tree + "/sub/b.png", 10, 10, 99);
    const QByteArray edited = readFile(tree + "/sub/b.png");

    const Result undone = run({"--undo", report.value("manifest").toString()}, data);
    // A file left alone makes the undo end with 1, yet a.png is still put back; one edited file
    // does not stop the rest.
    QCOMPARE(undone.exitCode, 1);
    QVERIFY2(undone.err.contains(tree + "/sub/b.png: changed since the batch; left as it is"), qPrintable(undone.err));
    QCOMPARE(readFile(tree + "/a.png"), a);
    QCOMPARE(readFile(tree + "/sub/b.png"), edited);
}

void TestCliOutput::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown mode") << QStringList{"--output", "sideways"} << "--output needs run-folder, beside";
    QTest::newRow("suffix without beside") << QStringList{"--suffix", "-x"} << "--suffix belongs to --output beside";
    QTest::newRow("suffix with a slash") << QStringList{"--output", "beside", "--suffix", "a/b"}
                                         << "--suffix needs a text without";
    QTest::newRow("backup without replace") << QStringList{"--output", "beside", "--backup-dir", "b"}
                                            << "--backup-dir belongs to --output replace";
}

void TestCliOutput::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const QString tree = m_dir.filePath("usage");
    // The rows share this tree and write the picture anew, so each starts with the same single
    // file.
    savePng(tree + "/a.png", 20, 20, 3);
    const QByteArray before = readFile(tree + "/a.png");
    const Result result = run(QStringList{"--defaults"} + arguments + QStringList{tree});
    // Wrong usage ends with 2, apart from the 1 of an undo that left something alone.
    QCOMPARE(result.exitCode, 2);
    QVERIFY2(result.err.contains(message), qPrintable(result.err));
    // The exact list shows that the program stopped before writing anything into the tree.
    QCOMPARE(entriesBelow(tree), QStringList{"a.png"});
    QCOMPARE(readFile(tree + "/a.png"), before);
}

void TestCliOutput::storedReplaceNeedsTheCommandLine()
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "Tarvell", "lumo PNG");
    settings.setValue("lumo PNG/KeyOutput", "replace");
    // The child process reads the settings from disk, so they must be written out before it
    // starts.
    settings.sync();
    const QString tree = m_dir.filePath("stored");
    const QString dest = m_dir.filePath("stored-dest");
    QDir().mkpath(dest);
    savePng(tree + "/a.png", 20, 20, 4);
    const QByteArray before = readFile(tree + "/a.png");
    // Without --defaults, so the stored replace mode is within the program's reach; it must still
    // not overwrite sources, since the line does not ask for it.
    const QJsonObject report = runJson({"--dest", dest, tree}, 0);
    QCOMPARE(readFile(tree + "/a.png"), before);
    // The batch is not refused but falls back to a run folder.
    QVERIFY(report.value("runFolder").isString());
}

LUMO_TEST_MAIN(TestCliOutput)
#include "tst_clioutput.moc"
