// The run folder and what goes into it, against a hostile file system: the
// bits and owner a written file takes, a run folder or sub-folder that is a
// planted link, a shared run name, a kept source changed while it was
// converted, folder structure by whole path components, and the marker by
// which later searches leave a run folder out.
#include "BatchFixtures.h"
#include "BatchWorker.h"
#include "LumoTest.h"
#include "MediaSearch.h"

#include <QDateTime>
#include <QDirIterator>
#include <QTemporaryDir>

#include <utility>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace BatchFixtures;

// A 1-bit source is tinier than any 8-bit palette result of it: kept as source.
QByteArray monoPng(int phase)
{
    // Diagonal stripes three pixels wide: with phase 0, x + y from 0 to 2 gives index 0 and from 3
    // to 5 gives index 1. The phase shifts the stripes, so sources made with different phases can
    // differ in their bytes.
    QImage image(48, 40, QImage::Format_Mono);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, ((x + y + phase) / 3) % 2);
    return pngBytes(image);
}

FileResult resultOf(const QList<QVariant> &args)
{
    return args.first().value<FileResult>();
}

// Every file and link below folder, relative, sorted.
QStringList entriesUnder(const QString &folder)
{
    QStringList entries;
    // System adds links that point to nothing, which Files alone passes over, and Hidden adds dot
    // files. Folders are entered but not listed, so an empty one leaves no entry, and links to
    // folders are not entered.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << QDir(folder).relativeFilePath(it.next());
    // The iterator gives no fixed order, and callers compare whole lists.
    entries.sort();
    return entries;
}

struct stat statusOf(const QString &path)
{
    // lstat describes a link itself and not its target. If the call fails the fields stay zero, so
    // a file that was not written shows up as mode 0 and owner 0.
    struct stat status = {};
    ::lstat(QFile::encodeName(path).constData(), &status);
    return status;
}

void setMode(const QString &path, mode_t mode)
{
    // chmod sets the bits exactly, without the umask. A failure here marks the test as failed but
    // returns only from this helper, so the caller runs on.
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

// What one batch reported, copied out of the signal spies so that a test can read it after the
// run.
struct Run
{
    // Comes from the finished signal and ends in a slash: the tests append bare file names to it.
    QString runFolder;
    QList<FileResult> files;
    QList<QVariantList> copies;
    bool hasRunFolder = false;
};

// Calls slotDoWork directly and reads the signals when it returns, so the spies have to exist
// before the call. Tests pick results by position and so rely on fileFinished following the order
// of the input, even with two jobs.
Run runBatch(BatchWorker &worker)
{
    QSignalSpy finished(&worker, &BatchWorker::finished);
    QSignalSpy done(&worker, &BatchWorker::fileFinished);
    QSignalSpy copies(&worker, &BatchWorker::copyFinished);
    worker.slotDoWork();
    Run run;
    // value(0) gives an empty list when the signal never came, so the folder is then an empty
    // string and not an access out of range.
    run.runFolder = finished.value(0).value(0).toString();
    for (const QList<QVariant> &args : done)
        run.files << resultOf(args);
    for (const QList<QVariant> &args : copies)
        run.copies << args;
    run.hasRunFolder = worker.hasRunFolder();
    return run;
}

// The source is changed by another program just before its commit: the space
// check is the last thing the batch does before writing.
class ChangingSourceWorker : public BatchWorker
{
public:
    ChangingSourceWorker()
    {
        // The probe captures this, so it reaches whatever change holds when the batch asks for
        // space, and a test can set change after construction.
        setFreeSpaceProbe([this](const QString &) {
            if (change)
                std::exchange(change, nullptr)();
            // 2 to the power of 40, large enough that space does not stop the run. The shift needs
            // the 64-bit type, since an int would overflow.
            return qint64(1) << 40;
        });
    }
    std::function<void()> change;
};

} // namespace

// Tests that run a batch put their sources under in/ or src/, run a worker on them, and compare
// what it reports with what is on disk. Rows share nothing, as each has its own temporary
// directory.
class TestRunFolder : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { m_dir.reset(); }

    void writtenFilesNeverGainPrivilege_data();
    void writtenFilesNeverGainPrivilege();
    void writtenFilesTakeTheSourceOwner();
    void plantedLinksNeverFollowed_data();
    void plantedLinksNeverFollowed();
    void sharedRunNameOnlyForOwnRealFolder_data();
    void sharedRunNameOnlyForOwnRealFolder();
    void keptSourceIsTheMeasuredBytes_data();
    void keptSourceIsTheMeasuredBytes();
    void structureMatchesWholeComponents();
    void runFolderMarkedAndLeftOutLater();
    void timedRunFolderKnownByName_data();
    void timedRunFolderKnownByName();

private:
    // Joins with one slash and cleans nothing, so a slash at the end of relative survives, as the
    // destination needs.
    QString tempPath(const QString &relative) const { return m_dir->path() + '/' + relative; }
    ConversionOptions options() const;

    // Made anew by init before each row and removed with its contents by cleanup, so no run name
    // or planted link is left over for the next row.
    QScopedPointer<QTemporaryDir> m_dir;
};

void TestRunFolder::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    // Only the destination is made up front. Whether a run folder below it is created, shared or
    // refused is left to the batch.
    QDir().mkpath(tempPath("dest"));
}

ConversionOptions TestRunFolder::options() const
{
    ConversionOptions options;
    options.destination = tempPath("dest/");
    options.jobs = 2;
    // Results then lie directly in the run folder, where the tests look for them. Tests about
    // sub-folders switch this on.
    options.folderStructure = false;
    options.copyOther = true;
    // The classic road's own output: noise reduced to a palette looks different from its source.
    options.ifDifferent = ConversionOptions::IfDifferent::Write;
    return options;
}

void TestRunFolder::writtenFilesNeverGainPrivilege_data()
{
    QTest::addColumn<int>("sourceMode");
    QTest::addColumn<int>("resultMode");
    QTest::addColumn<int>("copyMode");

    // A result is a new picture: no execute bits; copies keep the source's.
    QTest::newRow("set-user-ID") << 04755 << 0644 << 0755;
    // Worked through: 02750 loses the leading 2 in both cases. The copy keeps 0750, and the result
    // also loses its execute bits, 0750 & 0666 = 0640.
    QTest::newRow("set-group-ID") << 02750 << 0640 << 0750;
    // Under a common umask of 022 a newly created file would end as 0644. Expecting 0666 means the
    // mode is set outright and not left to file creation.
    QTest::newRow("sticky, open to all") << 01777 << 0666 << 0777;
    QTest::newRow("private") << 0600 << 0600 << 0600;
    // The finished file has no write bit even for its owner, so the content has to get in although
    // the final mode forbids writing.
    QTest::newRow("read only") << 0444 << 0444 << 0444;
}

void TestRunFolder::writtenFilesNeverGainPrivilege()
{
    QFETCH(int, sourceMode);
    QFETCH(int, resultMode);
    QFETCH(int, copyMode);
    // One file for each way into the run folder: a picture that is converted, a 1-bit picture
    // whose source is kept, and another file that is copied.
    writeFile(tempPath("in/result.png"), pngBytes(colorImage(60, 40, 1)));
    writeFile(tempPath("in/kept.png"), monoPng(0));
    writeFile(tempPath("in/side.bin"), "#!/bin/sh\n");
    for (const char *name : {"in/result.png", "in/kept.png", "in/side.bin"})
        setMode(tempPath(name), mode_t(sourceMode));

    BatchWorker worker;
    const ConversionOptions o = options();
    worker.setOptionsProvider([o] { return o; });
    worker.setPngFiles({tempPath("in/result.png"), tempPath("in/kept.png")});
    worker.setOtherFiles({tempPath("in/side.bin")});
    const Run run = runBatch(worker);

    QCOMPARE(run.files.size(), 2);
    QCOMPARE(run.files.at(0).outcome, FileResult::Outcome::Converted);
    QCOMPARE(run.files.at(1).outcome, FileResult::Outcome::KeptSource);
    // The mask 07777 drops the file type but keeps the set-ID and sticky bits, so a surviving
    // 04000 fails the comparison.
    QCOMPARE(int(statusOf(run.runFolder + "result.png").st_mode & 07777), resultMode);
    QCOMPARE(int(statusOf(run.runFolder + "kept.png").st_mode & 07777), copyMode);
    QCOMPARE(int(statusOf(run.runFolder + "side.bin").st_mode & 07777), copyMode);
}

void TestRunFolder::writtenFilesTakeTheSourceOwner()
{
    if (::geteuid() != 0)
        QSKIP("only a privileged batch can make a file another user owns");
    // Serves as user and group alike. chown takes plain numbers, so no such account has to exist.
    const uid_t nobody = 65534;
    writeFile(tempPath("in/result.png"), pngBytes(colorImage(60, 40, 2)));
    writeFile(tempPath("in/kept.png"), monoPng(1));
    writeFile(tempPath("in/side.bin"), "#!/bin/sh\n");
    for (const char *name : {"in/result.png", "in/kept.png", "in/side.bin"}) {
        QCOMPARE(::chown(QFile::encodeName(tempPath(name)).constData(), nobody, nobody), 0);
        // The mode goes on after the owner, because chown may clear the set-ID bits and the source
        // would then have nothing to lose.
        setMode(tempPath(name), 06755);
    }

    BatchWorker worker;
    const ConversionOptions o = options();
    worker.setOptionsProvider([o] { return o; });
    worker.setPngFiles({tempPath("in/result.png"), tempPath("in/kept.png")});
    worker.setOtherFiles({tempPath("in/side.bin")});
    const Run run = runBatch(worker);

    for (const char *name : {"result.png", "kept.png", "side.bin"}) {
        const struct stat status = statusOf(run.runFolder + name);
        QVERIFY2(status.st_uid == nobody && status.st_gid == nobody, name);
        // A set-ID bit left on a file given to another user would let it run with that user's
        // rights, so all three special bits have to be gone.
        QCOMPARE(int(status.st_mode & 07000), 0);
    }
}

void TestRunFolder::plantedLinksNeverFollowed_data()
{
    QTest::addColumn<QString>("runName");
    // Relative to the destination. Empty stands for the date names, which the test can only build
    // when it runs.
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("dangling");
    QTest::addColumn<bool>("hasRunFolder");

    QTest::newRow("run name is a link to a folder") << "run" << "run" << false << false;
    // A check that follows links finds nothing at this name, because the target is missing, so the
    // name looks free although the link is there.
    QTest::newRow("run name is a link to nothing") << "run" << "run" << true << false;
    QTest::newRow("date name is a link") << "" << "" << false << false;
    // Here the run folder itself is real and accepted. What is refused is the sub-folder, so
    // hasRunFolder is true although both files fail.
    QTest::newRow("sub-folder in the run folder is a link") << "run" << "run/in" << false << true;
}

void TestRunFolder::plantedLinksNeverFollowed()
{
    QFETCH(QString, runName);
    QFETCH(QString, link);
    QFETCH(bool, dangling);
    QFETCH(bool, hasRunFolder);
    writeFile(tempPath("in/a.png"), pngBytes(colorImage(60, 40, 3)));
    writeFile(tempPath("in/b.png"), monoPng(2));
    QDir().mkpath(tempPath("victim"));
    const QString target = dangling ? tempPath("victim/nothing") : tempPath("victim");
    QStringList links;
    if (link.isEmpty()) {
        // The names of this second and the next few: the batch starts within them.
        const QDateTime now = QDateTime::currentDateTime();
        // Four names, for now and the three seconds after it: at 14-03-58 they run up to 14-04-01,
        // as addSecs carries into the minute.
        for (int s = 0; s < 4; ++s)
            links << now.addSecs(s).toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss"));
    } else {
        links << link;
    }
    for (const QString &name : links) {
        // For "run/in" this creates a real dest/run to hold the link. For the other names the
        // parent is the destination, which exists.
        QDir().mkpath(QFileInfo(tempPath("dest/" + name)).path());
        QVERIFY(QFile::link(target, tempPath("dest/" + name)));
    }

    BatchWorker worker;
    ConversionOptions o = options();
    // Files from the source folder "in" then belong in run/in, the very name that the last row
    // turns into a link.
    o.folderStructure = true;
    worker.setOptionsProvider([o] { return o; });
    worker.setRunName(runName);
    worker.setSourceUrls({QUrl::fromLocalFile(tempPath("in"))});
    worker.setPngFiles({tempPath("in/a.png"), tempPath("in/b.png")});
    const Run run = runBatch(worker);

    // The folder behind the link has to stay empty in all rows, for the converted picture and for
    // the kept source.
    QCOMPARE(entriesUnder(tempPath("victim")), QStringList());
    QCOMPARE(run.hasRunFolder, hasRunFolder);
    QCOMPARE(run.files.size(), 2);
    // The refusal is reported for each file, so neither is missing from the results.
    for (const FileResult &file : run.files) {
        QCOMPARE(file.outcome, FileResult::Outcome::Failed);
        QVERIFY2(file.error.contains("is a link or not a folder; links are not followed"), qPrintable(file.error));
        // The destination ends in a slash, so joining a name with another one would put a doubled
        // separator into the message.
        QVERIFY2(!file.error.contains("//"), qPrintable(file.error));
    }
}

void TestRunFolder::sharedRunNameOnlyForOwnRealFolder_data()
{
    QTest::addColumn<QString>("existing");
    QTest::addColumn<QString>("error");

    // An empty error means that the run goes ahead inside the folder that is already there.
    QTest::newRow("own folder is shared") << "folder" << "";
    QTest::newRow("plain file at the name") << "file" << "is a link or not a folder";
    QTest::newRow("folder of another user") << "foreign" << "already exists and belongs to another user";
}

void TestRunFolder::sharedRunNameOnlyForOwnRealFolder()
{
    QFETCH(QString, existing);
    QFETCH(QString, error);
    if (existing == "foreign" && ::geteuid() != 0)
        QSKIP("only root can make a folder for another user here");
    const QString runFolder = tempPath("dest/shared");
    if (existing == "file") {
        writeFile(runFolder, "not a folder");
    } else {
        // Writing the file also creates its folder, and leaves a.png taken for the run to come.
        writeFile(runFolder + "/a.png", "earlier");
        // Only the folder changes hands. Root could still write into it, so the refusal has to
        // come from comparing owners and not from a failed write.
        if (existing == "foreign")
            QCOMPARE(::chown(QFile::encodeName(runFolder).constData(), 65534, 65534), 0);
    }
    writeFile(tempPath("in/a.png"), pngBytes(colorImage(60, 40, 4)));

    BatchWorker worker;
    const ConversionOptions o = options();
    worker.setOptionsProvider([o] { return o; });
    worker.setRunName("shared");
    worker.setPngFiles({tempPath("in/a.png")});
    const Run run = runBatch(worker);

    QCOMPARE(run.files.size(), 1);
    if (error.isEmpty()) {
        QVERIFY(run.hasRunFolder);
        // The name a.png is taken, so the new result moves on to "a 2.png" and the earlier file
        // keeps its bytes.
        QCOMPARE(run.files.at(0).written, runFolder + "/a 2.png");
        QCOMPARE(readFile(runFolder + "/a.png"), QByteArray("earlier"));
    } else {
        QVERIFY(!run.hasRunFolder);
        QVERIFY2(run.files.at(0).error.contains(error), qPrintable(run.files.at(0).error));
        // The refused run must not have used the next free name either.
        QCOMPARE(QFileInfo(runFolder + "/a 2.png").exists(), false);
    }
}

void TestRunFolder::keptSourceIsTheMeasuredBytes_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("kept");

    QTest::newRow("unchanged") << "none" << true;
    QTest::newRow("truncated while converted") << "truncate" << false;
    // The size stays the same, so comparing sizes alone would let this one through.
    QTest::newRow("rewritten at the same size") << "rewrite" << false;
    // The measured bytes are all still there, with four more behind them, so reading only the old
    // length would not show the change.
    QTest::newRow("grown") << "append" << false;
}

void TestRunFolder::keptSourceIsTheMeasuredBytes()
{
    QFETCH(QString, change);
    QFETCH(bool, kept);
    const QString source = tempPath("in/kept.png");
    const QByteArray measured = monoPng(3);
    writeFile(source, measured);

    ChangingSourceWorker worker;
    const ConversionOptions o = options();
    worker.setOptionsProvider([o] { return o; });
    worker.setPngFiles({source});
    // Runs inside runBatch, from the space probe, so the locals it refers to are still alive.
    worker.change = [&] {
        QByteArray now = measured;
        if (change == "truncate")
            now.truncate(100);
        else if (change == "rewrite")
            now[now.size() - 5] = char(now.at(now.size() - 5) ^ 1);
        else if (change == "append")
            now += "more";
        writeFile(source, now);
    };
    const Run run = runBatch(worker);

    QCOMPARE(run.files.size(), 1);
    const FileResult &file = run.files.at(0);
    if (kept) {
        QCOMPARE(file.outcome, FileResult::Outcome::KeptSource);
        // The kept copy is checked against the bytes in memory, not against the source as it is on
        // disk by then.
        QCOMPARE(readFile(file.written), measured);
        QCOMPARE(file.bytesAfter, qint64(measured.size()));
    } else {
        QCOMPARE(file.outcome, FileResult::Outcome::Failed);
        QVERIFY2(file.error.startsWith("changed while it was converted"), qPrintable(file.error));
        // The marker is the single entry: the failed file leaves neither a partial copy nor a
        // temporary one, and hidden names would be listed too.
        QCOMPARE(entriesUnder(run.runFolder), QStringList{RAVedavUvudo::MediaSearch::runFolderMarker()});
    }
}

void TestRunFolder::structureMatchesWholeComponents()
{
    // src/a is no prefix of src/ab: each file keeps its own folder's name.
    writeFile(tempPath("src/ab/f.png"), pngBytes(colorImage(60, 40, 5)));
    writeFile(tempPath("src/a/b/f.png"), pngBytes(colorImage(60, 40, 6)));
    BatchWorker worker;
    ConversionOptions o = options();
    o.folderStructure = true;
    worker.setOptionsProvider([o] { return o; });
    // As plain text, src/ab/f.png begins with src/a as well. Matched by whole components, it
    // belongs to src/ab and becomes ab/f.png, while src/a/b/f.png becomes a/b/f.png.
    worker.setSourceUrls({QUrl::fromLocalFile(tempPath("src/ab")), QUrl::fromLocalFile(tempPath("src/a"))});
    worker.setPngFiles({tempPath("src/ab/f.png"), tempPath("src/a/b/f.png")});
    const Run run = runBatch(worker);

    QCOMPARE(run.files.size(), 2);
    // Both sides are cleaned, so a doubled slash in the reported path makes no difference here.
    QCOMPARE(QDir::cleanPath(run.files.at(0).written), QDir::cleanPath(run.runFolder + "ab/f.png"));
    QCOMPARE(QDir::cleanPath(run.files.at(1).written), QDir::cleanPath(run.runFolder + "a/b/f.png"));
}

void TestRunFolder::runFolderMarkedAndLeftOutLater()
{
    // A named run folder inside the source, then searched again from above.
    writeFile(tempPath("src/a.png"), pngBytes(colorImage(60, 40, 7)));
    BatchWorker worker;
    ConversionOptions o = options();
    // The results land inside the folder that is searched afterwards, so without the marker the
    // search would meet src/results/a.png as a new source.
    o.destination = tempPath("src/");
    worker.setOptionsProvider([o] { return o; });
    worker.setRunName("results");
    worker.setPngFiles({tempPath("src/a.png")});
    const Run run = runBatch(worker);
    QCOMPARE(entriesUnder(run.runFolder), QStringList({RAVedavUvudo::MediaSearch::runFolderMarker(), "a.png"}));

    // No exclusion folder is set and "results" is not a date name, so the marker is what the
    // search has to go by.
    RAVedavUvudo::MediaSearch search;
    search.search({QUrl::fromLocalFile(tempPath("src"))});
    QCOMPARE(search.imageFiles(), QStringList{tempPath("src/a.png")});
    QCOMPARE(search.leftOutRunFolders(), QStringList{tempPath("src/results")});
}

void TestRunFolder::timedRunFolderKnownByName_data()
{
    QTest::addColumn<QDateTime>("startedAt");
    // Single digits have to be padded with zeros to keep the fixed form of the name, as in
    // 2031-01-02_03-04-05.
    QTest::newRow("one-digit fields") << QDateTime(QDate(2031, 1, 2), QTime(3, 4, 5));
    QTest::newRow("last second of a year") << QDateTime(QDate(2030, 12, 31), QTime(23, 59, 59));
}

// A run folder that lost its marker is still left out by the name the batch gave it.
void TestRunFolder::timedRunFolderKnownByName()
{
    QFETCH(QDateTime, startedAt);
    // The name comes from the batch's own function and is not spelled out here, so a change to the
    // naming that the search does not follow fails this test.
    const QString runFolder = tempPath("dest/") + RunFolder::nameAt(startedAt);
    writeFile(runFolder + "/earlier.png", pngBytes(colorImage(8, 8, 1)));
    writeFile(tempPath("dest/new.png"), pngBytes(colorImage(8, 8, 2)));

    RAVedavUvudo::MediaSearch search;
    // With no marker in the folder, the search is told the destination below which date names
    // count as run folders.
    search.setRunFolderExclusion(tempPath("dest"));
    search.search({QUrl::fromLocalFile(tempPath("dest"))});
    // The picture lying next to the run folder has to be found: leaving out a run folder must not
    // leave out the destination around it.
    QCOMPARE(search.imageFiles(), QStringList{tempPath("dest/new.png")});
    QCOMPARE(search.leftOutRunFolders(), QStringList{runFolder});
}

LUMO_TEST_MAIN(TestRunFolder)
#include "tst_runfolder.moc"
