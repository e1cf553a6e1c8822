/*
 * Drives BatchWorker against real files in a temporary folder, then checks the run folder, the
 * signals and the per-file results. A test writes settings to the application's store, hands the
 * worker its source lists, runs it, and reads back what landed on disk. Most tests run the batch
 * in the calling thread, so signals arrive in order during the call; the two pausing tests put the
 * worker on a thread of its own. The settings store is shared by the tests, so what one test
 * changes is written back before the next begins.
 */
#include "BatchThread.h"
#include "BatchFixtures.h"
#include "BatchWorker.h"
#include "ColorReducer.h"
#include "ConversionSettings.h"
#include "LumoTest.h"
#include "MediaSearch.h"
#include "OptionsSnapshot.h"
#include "PngEncoder.h"

#include <QAtomicInt>
#include <QBuffer>
#include <QDirIterator>
#include <QFile>
#include <QImageReader>
#include <QRandomGenerator>
#include <QTemporaryDir>

using namespace ConversionSettings;

namespace {

void setSetting(const char *key, const QVariant &value)
{
    // QLatin1String reads the key byte by byte as Latin-1, so a key has to stay within that
    // character set.
    QMWidgets::App::instance()->setValue(QLatin1String(key), value);
}

using namespace BatchFixtures;

// A 1-bit source is tinier than any 8-bit palette result of it.
QImage monoImage(int width, int height, int phase)
{
    // The pixels form diagonal stripes three wide. In row 0 with phase 0, x = 0 to 2 gives index
    // 0, 3 to 5 gives 1, and 6 to 8 gives 0 again. Phase 1 shifts the first change to x = 2, so
    // two phases give different pictures of the same size.
    QImage image(width, height, QImage::Format_Mono);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, ((x + y + phase) / 3) % 2);
    return image;
}

// The worker reads the settings the window's way: a snapshot kept current on this thread.
void useAppSettings(BatchWorker &worker)
{
    // Static, so one snapshot serves the workers of all tests and outlives each of them. It is
    // built at the first call rather than at program start.
    static OptionsSnapshot snapshot;
    worker.setOptionsProvider(snapshot.provider());
}

FileResult resultOf(const QList<QVariant> &args)
{
    // The result is the first argument of a recorded signal. The argument list must not be empty,
    // and a variant holding another type would yield a default-constructed result instead of an
    // error.
    return args.first().value<FileResult>();
}

QUrl urlOf(const QString &path)
{
    return QUrl::fromLocalFile(path);
}

// Every file below folder but the run folder's marker, as relative paths, sorted.
QStringList filesUnder(const QString &folder)
{
    QStringList files;
    // QDir::Hidden is needed to see names that start with a dot. Only files are listed, so a
    // folder without files leaves no trace in the result, and a folder that does not exist gives
    // an empty list.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (it.fileName() != RAVedavUvudo::MediaSearch::runFolderMarker())
            files << QDir(folder).relativeFilePath(path);
    }
    // Iteration order depends on the file system, so expected lists are compared in sorted order.
    // A space sorts before a dot and capitals before small letters: "photo 2.png" comes before
    // "photo.png", and "README" before "archive.".
    files.sort();
    return files;
}

QVector<QString> vec(const QStringList &list)
{
    return list.toVector();
}

// Runs the batch in the calling thread and returns its run folder.
QString runBatch(BatchWorker &worker)
{
    // The spy has to exist before slotDoWork is called, because finished is emitted while that
    // call is still running. An empty return value means the signal came not at all or more than
    // once.
    QSignalSpy finished(&worker, &BatchWorker::finished);
    worker.slotDoWork();
    return finished.count() == 1 ? finished.first().first().toString() : QString();
}

// A volume that is full until the test says otherwise.
class FullDiskWorker : public BatchWorker
{
public:
    FullDiskWorker()
    {
        // Reports 0 bytes free while full is set, otherwise 2 to the power of 40 bytes. The cast
        // comes before the shift because a plain int is too narrow for a shift by 40.
        setFreeSpaceProbe([this](const QString &) { return full.loadRelaxed() ? 0 : (qint64(1) << 40); });
    }
    // Written by the test's thread while the worker's thread reads it through the probe, hence
    // atomic. Relaxed access is enough, since no other data is handed over with it. It starts at
    // 1, so the disk is full from the first check.
    QAtomicInt full{1};
};

} // namespace

// Qt Test runs the private slots in the order they are declared, calls init and cleanup around
// each data row, and takes the rows of a test from the slot of the same name ending in _data.
class TestBatchWorker : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // Has to stay the first test: cleanup writes explicit values for many of these keys, after
    // which their defaults can no longer be observed.
    void settingsDefaultsAndFreshReads();
    void destinationFolderRule_data();
    void destinationFolderRule();
    void freeNameRule_data();
    void freeNameRule();

    void twoPhotosInSubFolders_data();
    void twoPhotosInSubFolders();
    void twoDroppedPhotosLandFlat_data();
    void twoDroppedPhotosLandFlat();
    void upperCaseSuffixWrittenLowerCase();
    void emptyFoldersRecreatedOnlyWithStructure_data();
    void emptyFoldersRecreatedOnlyWithStructure();
    void copyPhasesKeepNamesAndNeverOverwrite();
    void stepCountAndSignalOrder_data();
    void stepCountAndSignalOrder();

    void largerResultKeepsSource_data();
    void largerResultKeepsSource();
    void keptSourceNeverLost();
    void writtenPixelsAsReduced();
    void scaling_data();
    void scaling();
    void grayOnPaletteSource();

    void stopDuringPngPhase_data();
    void stopDuringPngPhase();
    void stopBeforeStart();
    void pauseBeforeFile_data();
    void pauseBeforeFile();
    void fullDiskPausesUntilResumed();

    void badInputReportedAndGoodFilesConverted();
    void unwritableDestination();
    void fileOutsideDropsLandsInRunFolder();

private:
    // Valid only between init and cleanup, while m_dir holds a folder. A trailing slash in the
    // argument is kept, which the folder paths below rely on.
    QString tempPath(const QString &relative) const { return m_dir->path() + '/' + relative; }
    QString m_strDestination;
    // Destroying the QTemporaryDir deletes the folder with its contents, so resetting this pointer
    // gives each row a clean start.
    QScopedPointer<QTemporaryDir> m_dir;
};

void TestBatchWorker::init()
{
    // A fresh folder for each data row, so names taken by an earlier row cannot push a later one
    // to " 2". The destination path is derived from it and has to be set afterwards.
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    m_strDestination = tempPath(QStringLiteral("dest/"));
    QDir().mkpath(m_strDestination);
    setSetting(DestinationPath, m_strDestination);
    // These tests pin the classic road's own output, and noise reduced to a
    // palette looks different from its source.
    setSetting(KeyIfDifferent, "write");
}

void TestBatchWorker::cleanup()
{
    // Runs after a failed test too, so a setting changed before the failure does not leak into the
    // next one. DestinationPath and KeyIfDifferent are absent from this list because init writes
    // both before each row.
    m_dir.reset();
    setSetting(KeyQuality, 256);
    setSetting(KeyResize, 100);
    setSetting(KeyDithering, true);
    setSetting(KeyDoGray, false);
    setSetting(KeyFolderStructureActive, true);
    setSetting(KeyCopyTextssActive, false);
    setSetting(KeyCopyEntireContentActive, false);
    setSetting(KeyJobs, 0);
    setSetting(KeyKeepDates, false);
    setSetting(KeyMaxMegapixels, 256);
}

void TestBatchWorker::settingsDefaultsAndFreshReads()
{
    // Runs first, on the empty store of a fresh home folder.
    QCOMPARE(quality(), 256);
    // These are read through the accessor functions, which have to supply the default themselves
    // when the store holds no value.
    QCOMPARE(resize(), 100);
    QCOMPARE(dithering(), true);
    QCOMPARE(doGray(), false);
    QCOMPARE(folderStructureActive(), true);
    QCOMPARE(copyTextsActive(), false);
    QCOMPARE(copyEntireContentActive(), false);
    QCOMPARE(playSoundAfter(), true);
    QCOMPARE(openFolderAfter(), true);
    QCOMPARE(bits(), 8);
    QCOMPARE(clearListAfter(), false);

    // Nothing is cached: a written value shows at the next read.
    setSetting(KeyQuality, 17);
    QCOMPARE(quality(), 17);
    setSetting(KeyCopyTextssActive, true);
    QCOMPARE(copyTextsActive(), true);
    // The stored name is spelled out as a literal, double s included. Changing the text of the key
    // would make values already in a user's store unreachable, and this line would then fail.
    QCOMPARE(QMWidgets::App::instance()->value(QStringLiteral("KeyCopyTextssActive")).toBool(), true);
    // The default of this key could not be checked with the others above, because init has already
    // written "write" to it.
    setSetting(KeyIfDifferent, "source");
    QCOMPARE(options().ifDifferent, ConversionOptions::IfDifferent::Source);
    // A value this version does not know leaves the default.
    setSetting(KeyIfDifferent, "ask");
    QCOMPARE(options().ifDifferent, ConversionOptions::IfDifferent::HighFidelity);
}

void TestBatchWorker::destinationFolderRule_data()
{
    // Expected values are what follows the run folder: the name of the matching drop, a slash, the
    // path below that drop, and a slash. For trip/a.png the path below is empty, giving "trip//";
    // for trip/sub/b.png it is "/sub", giving "trip//sub/".
    QTest::addColumn<QStringList>("drops");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("isFolderEntry");
    QTest::addColumn<QString>("expected");

    QTest::newRow("file in dropped folder") << QStringList{"photos/trip"} << "photos/trip/a.png" << false << "trip//";
    QTest::newRow("file in sub-folder, doubled separator kept")
        << QStringList{"photos/trip"} << "photos/trip/sub/b.png" << false << "trip//sub/";
    // A file dropped by itself has no folder to rebuild and gets a lone slash, so it lands
    // directly in the run folder. A file outside the drops, further down, gets an empty string and
    // lands in the same place.
    QTest::newRow("dropped file") << QStringList{"pics/c.png"} << "pics/c.png" << false << "/";
    // When several drops contain the file, the later one in the list wins. With a, then a/b, the
    // file counts as belonging to b; in the reverse order it belongs to a and keeps b as a
    // sub-folder.
    QTest::newRow("nested drops, outer first") << QStringList{"a", "a/b"} << "a/b/x.png" << false << "b//";
    QTest::newRow("nested drops, inner first") << QStringList{"a/b", "a"} << "a/b/x.png" << false << "a//b/";
    QTest::newRow("empty folder to recreate")
        << QStringList{"photos/trip"} << "photos/trip/empty" << true << "trip//empty/";
    // For a folder entry the path itself is the folder to create, so its own name stays in the
    // result. When it is also the drop, nothing is left below it and only "empty//" remains.
    QTest::newRow("dropped empty folder itself") << QStringList{"photos/trip/empty"} << "photos/trip/empty" << true
                                                 << "empty//";
    QTest::newRow("outside every drop") << QStringList{"photos/trip"} << "pics/c.png" << false << "";
    // Whole path components: src/a is no prefix of src/ab.
    QTest::newRow("sibling drop with a shorter name") << QStringList{"src/ab", "src/a"} << "src/ab/f.png" << false
                                                      << "ab//";
    QTest::newRow("dropped file in a folder with a shorter name")
        << QStringList{"src/ab", "src/a/x.png"} << "src/ab/f.png" << false << "ab//";
}

void TestBatchWorker::destinationFolderRule()
{
    QFETCH(QStringList, drops);
    QFETCH(QString, path);
    QFETCH(bool, isFolderEntry);
    QFETCH(QString, expected);

    for (const char *file :
         {"photos/trip/a.png", "photos/trip/sub/b.png", "pics/c.png", "a/b/x.png", "src/ab/f.png", "src/a/x.png"})
        writeFile(tempPath(file), "x");
    // The drops exist on disk before the worker is asked, as a path string alone does not tell a
    // folder from a file.
    QDir().mkpath(tempPath("photos/trip/empty"));

    BatchWorker worker;
    useAppSettings(worker);
    QList<QUrl> urls;
    for (const QString &drop : drops)
        urls << urlOf(tempPath(drop));
    worker.setSourceUrls(urls);
    // A made-up prefix: only the returned string is compared, doubled slashes included, so tidying
    // the path would fail the test although it named the same folder.
    const QString runFolder = QStringLiteral("/R/");
    QCOMPARE(worker.destinationFolder(tempPath(path), runFolder, isFolderEntry), runFolder + expected);
}

void TestBatchWorker::freeNameRule_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("baseName");
    QTest::addColumn<QString>("ext");
    QTest::addColumn<QString>("expected");

    // The number goes between base name and suffix after one space, starts at 2, and counts up
    // until the name is free. With photo.png and photo 2.png present the answer is photo 3.png.
    QTest::newRow("free") << QStringList{} << "photo" << ".png" << "photo.png";
    QTest::newRow("taken once") << QStringList{"photo.png"} << "photo" << ".png" << "photo 2.png";
    QTest::newRow("taken twice") << QStringList{"photo.png", "photo 2.png"} << "photo" << ".png" << "photo 3.png";
    // The trailing slash tells the test to create a folder instead of a file. A folder blocks the
    // name just as a file does.
    QTest::newRow("a folder takes the name too") << QStringList{"photo.png/"} << "photo" << ".png" << "photo 2.png";
    // The caller splits the name before the last dot, so the number lands in front of .gz and not
    // in front of .tar.gz.
    QTest::newRow("last suffix only") << QStringList{"notes.tar.gz"} << "notes.tar" << ".gz" << "notes.tar 2.gz";
    QTest::newRow("no suffix") << QStringList{"README"} << "README" << "" << "README 2";
}

void TestBatchWorker::freeNameRule()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, baseName);
    QFETCH(QString, ext);
    QFETCH(QString, expected);

    const QString folder = tempPath("names/");
    QDir().mkpath(folder);
    for (const QString &name : existing) {
        // The slash is part of the test data's notation, not of the name being tested.
        if (name.endsWith('/'))
            QDir().mkpath(folder + name);
        else
            writeFile(folder + name, "taken");
    }
    QCOMPARE(BatchWorker::freeTargetPath(folder, baseName, ext), folder + expected);
    // Looking for a free name must leave the files already there unchanged. Folder entries are
    // skipped because they have no content to read.
    for (const QString &name : existing) {
        if (!name.endsWith('/'))
            QCOMPARE(readFile(folder + name), QByteArray("taken"));
    }
}

void TestBatchWorker::twoPhotosInSubFolders_data()
{
    QTest::addColumn<bool>("structure");
    QTest::addColumn<QStringList>("expected");
    // With structure the two equal names stay apart in s1 and s2. Without it both go to the top of
    // the run folder, where the second one has to take a number.
    QTest::newRow("with structure") << true << QStringList{"F/s1/photo.png", "F/s2/photo.png"};
    QTest::newRow("without structure") << false << QStringList{"photo 2.png", "photo.png"};
}

void TestBatchWorker::twoPhotosInSubFolders()
{
    QFETCH(bool, structure);
    QFETCH(QStringList, expected);
    setSetting(KeyFolderStructureActive, structure);

    writeFile(tempPath("F/s1/photo.png"), pngBytes(colorImage(64, 48, 1)));
    writeFile(tempPath("F/s2/photo.png"), pngBytes(colorImage(64, 48, 2)));
    BatchWorker worker;
    useAppSettings(worker);
    worker.setSourceUrls({urlOf(tempPath("F"))});
    worker.setPngFiles({tempPath("F/s1/photo.png"), tempPath("F/s2/photo.png")});
    const QString runFolder = runBatch(worker);
    // An empty path would mean the batch did not finish exactly once, and the listing below would
    // then say nothing about the result.
    QVERIFY(!runFolder.isEmpty());
    QCOMPARE(filesUnder(runFolder), expected);
}

void TestBatchWorker::twoDroppedPhotosLandFlat_data()
{
    QTest::addColumn<bool>("structure");
    // Both rows expect the same files: the structure setting has no effect on files dropped by
    // themselves, since no dropped folder encloses them.
    QTest::newRow("with structure") << true;
    QTest::newRow("without structure") << false;
}

void TestBatchWorker::twoDroppedPhotosLandFlat()
{
    QFETCH(bool, structure);
    setSetting(KeyFolderStructureActive, structure);

    writeFile(tempPath("one/photo.png"), pngBytes(colorImage(64, 48, 1)));
    writeFile(tempPath("two/photo.png"), pngBytes(colorImage(64, 48, 2)));
    BatchWorker worker;
    useAppSettings(worker);
    worker.setSourceUrls({urlOf(tempPath("one/photo.png")), urlOf(tempPath("two/photo.png"))});
    worker.setPngFiles({tempPath("one/photo.png"), tempPath("two/photo.png")});
    const QString runFolder = runBatch(worker);
    QCOMPARE(filesUnder(runFolder), QStringList({"photo 2.png", "photo.png"}));
}

void TestBatchWorker::upperCaseSuffixWrittenLowerCase()
{
    writeFile(tempPath("in/Photo.PNG"), pngBytes(colorImage(64, 48, 3)));
    BatchWorker worker;
    useAppSettings(worker);
    worker.setSourceUrls({urlOf(tempPath("in"))});
    worker.setPngFiles({tempPath("in/Photo.PNG")});
    // Only the suffix is lowered; the capital P of the base name survives.
    QCOMPARE(filesUnder(runBatch(worker)), QStringList{"in/Photo.png"});
}

void TestBatchWorker::emptyFoldersRecreatedOnlyWithStructure_data()
{
    QTest::addColumn<bool>("structure");
    QTest::newRow("with structure") << true;
    QTest::newRow("without structure") << false;
}

void TestBatchWorker::emptyFoldersRecreatedOnlyWithStructure()
{
    QFETCH(bool, structure);
    setSetting(KeyFolderStructureActive, structure);
    // Empty folders travel in the list of other files, so they are handled only while this copy
    // phase is switched on.
    setSetting(KeyCopyEntireContentActive, true);

    QDir().mkpath(tempPath("F/empty"));
    writeFile(tempPath("F/x.png"), pngBytes(colorImage(32, 32, 4)));
    BatchWorker worker;
    useAppSettings(worker);
    worker.setSourceUrls({urlOf(tempPath("F"))});
    worker.setPngFiles({tempPath("F/x.png")});
    worker.setOtherFiles({tempPath("F/empty")});
    QSignalSpy errors(&worker, &BatchWorker::errorsLog);
    const QString runFolder = runBatch(worker);
    // Without structure the folder must appear neither under F nor at the top level. Leaving it
    // out is not a failure, so no error may be logged either.
    QCOMPARE(QFileInfo(runFolder + "F/empty").isDir(), structure);
    QVERIFY(!QFileInfo::exists(runFolder + "empty"));
    QCOMPARE(errors.count(), 0);
}

void TestBatchWorker::copyPhasesKeepNamesAndNeverOverwrite()
{
    setSetting(KeyFolderStructureActive, false);
    setSetting(KeyCopyTextssActive, true);
    setSetting(KeyCopyEntireContentActive, true);

    // Two files of the same name in different folders collide once the structure is off. The
    // remaining names cover a leading dot, a trailing dot and no dot at all.
    writeFile(tempPath("a/notes.tar.gz"), "first");
    writeFile(tempPath("b/notes.tar.gz"), "second");
    writeFile(tempPath("a/readme.txt"), "text");
    writeFile(tempPath("a/.hidden"), "hidden");
    writeFile(tempPath("a/archive."), "dot");
    writeFile(tempPath("a/README"), "plain");
    BatchWorker worker;
    useAppSettings(worker);
    worker.setSourceUrls({urlOf(tempPath("a")), urlOf(tempPath("b"))});
    worker.setTextFiles({tempPath("a/readme.txt")});
    worker.setOtherFiles({tempPath("a/notes.tar.gz"), tempPath("b/notes.tar.gz"), tempPath("a/.hidden"),
                          tempPath("a/archive."), tempPath("a/README")});
    const QString runFolder = runBatch(worker);
    // A name ending in a dot keeps it; a name without any dot gets none.
    QCOMPARE(filesUnder(runFolder),
             QStringList({".hidden", "README", "archive.", "notes.tar 2.gz", "notes.tar.gz", "readme.txt"}));
    // List order decides who keeps the plain name: a's file is copied first, so b's becomes
    // "notes.tar 2.gz". Comparing contents shows that nothing was overwritten or swapped.
    QCOMPARE(readFile(runFolder + "notes.tar.gz"), QByteArray("first"));
    QCOMPARE(readFile(runFolder + "notes.tar 2.gz"), QByteArray("second"));
    QCOMPARE(readFile(runFolder + ".hidden"), QByteArray("hidden"));
}

void TestBatchWorker::stepCountAndSignalOrder_data()
{
    QTest::addColumn<bool>("copyText");
    QTest::addColumn<bool>("copyOther");
    QTest::addColumn<bool>("haveText");
    QTest::addColumn<QList<int>>("totals");
    QTest::addColumn<QStringList>("statuses");

    const QString c = QStringLiteral("COMPRESSING");
    // Each PNG is one step, and each copy phase that is switched on and has files is one more.
    // Here 2 steps give 50 and 100; the extra 100 at the end is sent when the batch closes. Text
    // is available in this row but its phase is off, so it adds nothing.
    QTest::newRow("png only") << false << false << true << QList<int>{50, 100, 100} << QStringList{c, c};
    QTest::newRow("both copy phases") << true << true << true << QList<int>{25, 50, 75, 100, 100}
                                      << QStringList{c, c, "COPYING TEXT FILES", "COPYING NON PNG CONTENT"};
    // Two PNGs and one copy phase make 3 steps: 33, 66, 100. Percentages are cut, not rounded,
    // since two thirds would otherwise show as 67. A phase without files neither takes a step nor
    // announces a status.
    QTest::newRow("text copy on, no text found") << true << true << false << QList<int>{33, 66, 100, 100}
                                                 << QStringList{c, c, "COPYING NON PNG CONTENT"};
}

void TestBatchWorker::stepCountAndSignalOrder()
{
    QFETCH(bool, copyText);
    QFETCH(bool, copyOther);
    QFETCH(bool, haveText);
    QFETCH(QList<int>, totals);
    QFETCH(QStringList, statuses);
    setSetting(KeyCopyTextssActive, copyText);
    setSetting(KeyCopyEntireContentActive, copyOther);

    writeFile(tempPath("F/a.png"), pngBytes(colorImage(40, 30, 5)));
    writeFile(tempPath("F/b.png"), pngBytes(colorImage(40, 30, 6)));
    writeFile(tempPath("F/t.txt"), "t");
    writeFile(tempPath("F/o.bin"), "o");
    BatchWorker worker;
    useAppSettings(worker);
    worker.setSourceUrls({urlOf(tempPath("F"))});
    worker.setPngFiles({tempPath("F/a.png"), tempPath("F/b.png")});
    if (haveText)
        worker.setTextFiles({tempPath("F/t.txt")});
    worker.setOtherFiles({tempPath("F/o.bin")});

    // One log of every signal, to check their order for the first file.
    QStringList log;
    // Worker and test share one thread, so these handlers run inside each emit and the log shows
    // the true order across different signals. Separate spies could not show that.
    connect(&worker, &BatchWorker::fileProgress, this, [&](int p) { log << QStringLiteral("fileProgress %1").arg(p); });
    connect(&worker, &BatchWorker::currentFile, this, [&](const QString &s) { log << "currentFile " + s; });
    connect(&worker, &BatchWorker::currentFilePathAndName, this, [&](const QString &) { log << "path"; });
    connect(&worker, &BatchWorker::filesCountChanged, this,
            [&](int n, int total) { log << QStringLiteral("count %1/%2").arg(n).arg(total); });
    connect(&worker, &BatchWorker::totalProgressSizes, this, [&](qint64, qint64) { log << "sizes"; });
    connect(&worker, &BatchWorker::totalProgress, this, [&](int p) { log << QStringLiteral("total %1").arg(p); });
    connect(&worker, &BatchWorker::fileFinished, this,
            [&](const FileResult &) { log << "fileFinished"; });
    connect(&worker, &BatchWorker::finished, this, [&](const QString &) { log << "finished"; });
    QSignalSpy total(&worker, &BatchWorker::totalProgress);
    QSignalSpy status(&worker, &BatchWorker::currentFile);
    runBatch(worker);

    QList<int> totalValues;
    for (const QList<QVariant> &args : total)
        totalValues << args.first().toInt();
    QCOMPARE(totalValues, totals);
    QStringList statusValues;
    for (const QList<QVariant> &args : status)
        statusValues << args.first().toString();
    QCOMPARE(statusValues, statuses);

    // The counter starts at 1 and includes the file now beginning. Path and count are announced
    // before the file is converted.
    QCOMPARE(log.mid(0, 4), QStringList({"fileProgress 0", "currentFile COMPRESSING", "path", "count 1/2"}));
    // Finds the first file's sizes. If the signal never came, the index is -1 and the next check
    // compares entry 0, so the test fails on a mismatch instead of reading outside the list.
    const int sizes = log.indexOf("sizes");
    QCOMPARE(log.at(sizes + 1), QStringLiteral("fileFinished"));
    QCOMPARE(log.at(sizes + 2), QStringLiteral("total %1").arg(totals.first()));
    QCOMPARE(log.last(), QStringLiteral("finished"));
    // The closing 100 comes before finished, so a listener sees full progress by the time the
    // batch ends.
    QCOMPARE(log.at(log.size() - 2), QStringLiteral("total 100"));
}

void TestBatchWorker::largerResultKeepsSource_data()
{
    QTest::addColumn<int>("sourceMinusResult");
    QTest::addColumn<bool>("keepsSource");
    // The value is the source size minus the result size in bytes. One byte less is enough to keep
    // the source; on a tie the result is written.
    QTest::newRow("source smaller than result") << -1 << true;
    QTest::newRow("equal sizes keep the result") << 0 << false;
    QTest::newRow("source larger") << 1 << false;
}

void TestBatchWorker::largerResultKeepsSource()
{
    QFETCH(int, sourceMinusResult);
    QFETCH(bool, keepsSource);

    // What the reduction of this picture weighs, its print size carried along.
    const QByteArray plain = pngBytes(monoImage(48, 40, 0));
    // Rebuilds the expected file with the settings in force here, 256 colours and the reducer's
    // own dithering, and passes the source's chunks to the encoder. The comparison below is byte
    // for byte, so a difference in either step would show.
    MGraphX::ColorReducer reducer(QImage::fromData(plain));
    const QByteArray result = PngEncoder::encode(reducer.reduce(256), PngChunks::fromPng(plain));
    // The padding length depends on this. Were the plain file 200 bytes and the result 500, the
    // row with -1 would append 299 zeros to reach 499. A result no larger than the plain file
    // could make that length negative.
    QVERIFY(result.size() > plain.size());

    // The same picture with bytes after its end: the decoder ignores them.
    const QByteArray source = plain + QByteArray(result.size() + sourceMinusResult - plain.size(), '\0');
    writeFile(tempPath("in/photo.png"), source);
    BatchWorker worker;
    useAppSettings(worker);
    worker.setSourceUrls({urlOf(tempPath("in/photo.png"))});
    worker.setPngFiles({tempPath("in/photo.png")});
    QSignalSpy sizes(&worker, &BatchWorker::totalProgressSizes);
    QSignalSpy done(&worker, &BatchWorker::fileFinished);
    const QString runFolder = runBatch(worker);

    QCOMPARE(filesUnder(runFolder), QStringList{"photo.png"});
    // The second total counts what was really written, so for a kept source both totals are equal.
    const qint64 kept = keepsSource ? source.size() : result.size();
    QCOMPARE(readFile(runFolder + "photo.png"), keepsSource ? source : result);
    // The source counts with its full size on disk, including the bytes the decoder ignores.
    QCOMPARE(sizes.last().at(0).toLongLong(), qint64(source.size()));
    QCOMPARE(sizes.last().at(1).toLongLong(), kept);
    QCOMPARE(resultOf(done.last()).outcome == FileResult::Outcome::KeptSource, keepsSource);
    QCOMPARE(resultOf(done.last()).bytesAfter, kept);
    // A result larger than its source still has its reason and its score.
    QCOMPARE(resultOf(done.last()).reason, keepsSource ? QStringLiteral("larger") : QString());
    QVERIFY(resultOf(done.last()).fidelity >= 0);
}

void TestBatchWorker::keptSourceNeverLost()
{
    // Two sources called photo.png whose results are both larger: each must
    // end up in the run folder once, under a name of its own.
    setSetting(KeyFolderStructureActive, false);
    // The two phases give different pictures, so the contents reveal which source ended up under
    // which name.
    const QByteArray first = pngBytes(monoImage(48, 40, 0));
    const QByteArray second = pngBytes(monoImage(48, 40, 1));
    writeFile(tempPath("one/photo.png"), first);
    writeFile(tempPath("two/photo.png"), second);
    BatchWorker worker;
    useAppSettings(worker);
    worker.setSourceUrls({urlOf(tempPath("one/photo.png")), urlOf(tempPath("two/photo.png"))});
    worker.setPngFiles({tempPath("one/photo.png"), tempPath("two/photo.png")});
    QSignalSpy done(&worker, &BatchWorker::fileFinished);
    const QString runFolder = runBatch(worker);

    QCOMPARE(filesUnder(runFolder), QStringList({"photo 2.png", "photo.png"}));
    QCOMPARE(readFile(runFolder + "photo.png"), first);
    QCOMPARE(readFile(runFolder + "photo 2.png"), second);
    // The result has to report the numbered path that was actually written, not the name first
    // aimed for.
    QCOMPARE(resultOf(done.at(1)).written, runFolder + "photo 2.png");
    QCOMPARE(resultOf(done.at(1)).outcome, FileResult::Outcome::KeptSource);
    QCOMPARE(resultOf(done.at(1)).reason, QStringLiteral("larger"));
}

// The classic road's file holds exactly the reduced pixels, and is smaller
// than what Qt's writer makes of them at its strongest.
void TestBatchWorker::writtenPixelsAsReduced()
{
    // Worker and reducer have to run with the same colour count and dithering, or the pixel
    // comparison below would fail for a reason unrelated to writing.
    setSetting(KeyQuality, 64);
    setSetting(KeyDithering, false);
    const QImage image = colorImage(80, 60, 7);
    writeFile(tempPath("in/c.png"), pngBytes(image));

    MGraphX::ColorReducer reducer(image);
    reducer.setDither(false);
    const QImage reduced = reducer.reduce(64);
    const QString qtPath = tempPath("qt.png");
    QVERIFY(reduced.save(qtPath, "PNG", 0));

    BatchWorker worker;
    useAppSettings(worker);
    // No source URLs are set, so the file lies outside the drops and lands directly in the run
    // folder. That is why the path below has no sub-folder.
    worker.setPngFiles({tempPath("in/c.png")});
    const QString runFolder = runBatch(worker);
    const QImage written(runFolder + "c.png");
    // Both sides are converted to ARGB32, since a reloaded picture may come back in another format
    // or with another palette order. What is compared is colours, not indexes.
    QCOMPARE(written.convertToFormat(QImage::Format_ARGB32), reduced.convertToFormat(QImage::Format_ARGB32));
    QVERIFY(readFile(runFolder + "c.png").size() < readFile(qtPath).size());
    // No temporary file is left beside the result.
    QCOMPARE(filesUnder(runFolder), QStringList{"c.png"});
}

void TestBatchWorker::scaling_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("100 keeps the size") << 100 << QSize(101, 51) << QSize(101, 51);
    // 101 x 51 at 50 % is 50.5 x 25.5 and becomes 51 x 26, so both sides round up at the half.
    QTest::newRow("halves round away from zero") << 50 << QSize(101, 51) << QSize(51, 26);
    QTest::newRow("99 scales") << 99 << QSize(200, 100) << QSize(198, 99);
    // One percent of one pixel rounds to 0, which leaves no picture to write. A default QSize is
    // invalid and marks this row as an expected failure.
    QTest::newRow("1 x 1 at 1 % is nothing") << 1 << QSize(1, 1) << QSize();
}

void TestBatchWorker::scaling()
{
    QFETCH(int, percent);
    QFETCH(QSize, source);
    QFETCH(QSize, expected);
    setSetting(KeyResize, percent);

    // Padded, so the reduced result is always the smaller file.
    writeFile(tempPath("in/s.png"), pngBytes(colorImage(source.width(), source.height(), 8)) + QByteArray(200000, '\0'));
    BatchWorker worker;
    useAppSettings(worker);
    worker.setPngFiles({tempPath("in/s.png")});
    QSignalSpy errors(&worker, &BatchWorker::errorsLog);
    QSignalSpy sizes(&worker, &BatchWorker::totalProgressSizes);
    const QString runFolder = runBatch(worker);

    if (expected.isValid()) {
        // The size is taken from the file's header, so the picture need not be decoded for this
        // check.
        QCOMPARE(QImageReader(runFolder + "s.png").size(), expected);
        QCOMPARE(errors.count(), 0);
    } else {
        QCOMPARE(filesUnder(runFolder), QStringList());
        // A picture scaled to nothing is reported once, by name, and leaves no file behind.
        QCOMPARE(errors.count(), 1);
        QVERIFY(errors.first().first().toString().contains("s.png"));
        // A file that failed counts in neither total.
        QCOMPARE(sizes.last().at(0).toLongLong(), 0);
        QCOMPARE(sizes.last().at(1).toLongLong(), 0);
    }
}

void TestBatchWorker::grayOnPaletteSource()
{
    setSetting(KeyDoGray, true);
    QImage palette(60, 40, QImage::Format_Indexed8);
    palette.setColorTable({qRgb(255, 0, 0), qRgb(0, 200, 0), qRgb(0, 0, 255), qRgb(250, 250, 10)});
    // Blocks of 7 by 5 pixels cycle through the four colours. Pixel (0, 0) has index 0, red, and
    // pixel (7, 0) has index 1, green; these are the two points compared at the end.
    for (int y = 0; y < palette.height(); ++y)
        for (int x = 0; x < palette.width(); ++x)
            palette.setPixel(x, y, uint((x / 7 + y / 5) % 4));
    // The padding makes the source much larger than the result. Otherwise the coloured source
    // could be kept in place of the gray picture, and the check for gray would fail.
    writeFile(tempPath("in/p.png"), pngBytes(palette) + QByteArray(50000, '\0'));
    BatchWorker worker;
    useAppSettings(worker);
    worker.setPngFiles({tempPath("in/p.png")});
    const QString runFolder = runBatch(worker);

    const QImage result(runFolder + "p.png");
    QVERIFY(!result.isNull());
    QVERIFY(result.allGray());
    QVERIFY(result.pixel(0, 0) != result.pixel(7, 0)); // gray levels, not one flat colour
}

void TestBatchWorker::stopDuringPngPhase_data()
{
    QTest::addColumn<bool>("afterWrite");
    QTest::newRow("while the file is converted") << false;
    // The result is already on disk when the stop is seen, and must go.
    QTest::newRow("after the result is written") << true;
}

void TestBatchWorker::stopDuringPngPhase()
{
    QFETCH(bool, afterWrite);
    // One file in hand; several in hand are covered by stopWithTwoJobs.
    setSetting(KeyJobs, 1);
    setSetting(KeyCopyTextssActive, true);
    setSetting(KeyCopyEntireContentActive, true);
    writeFile(tempPath("F/a.png"), pngBytes(colorImage(40, 30, 9)));
    writeFile(tempPath("F/b.png"), pngBytes(colorImage(40, 30, 10)));
    writeFile(tempPath("F/t.txt"), "t");
    BatchWorker worker;
    useAppSettings(worker);
    worker.setSourceUrls({urlOf(tempPath("F"))});
    worker.setPngFiles({tempPath("F/a.png"), tempPath("F/b.png")});
    worker.setTextFiles({tempPath("F/t.txt")});
    // The same text file is in both copy lists, so either phase running after the stop would leave
    // a file in the run folder.
    worker.setOtherFiles({tempPath("F/t.txt")});
    // Both signals are emitted in the test's thread, so stop runs inside the emit. The path is
    // announced before the conversion starts; the sizes are sent once the outcome of the file is
    // known.
    if (afterWrite)
        connect(&worker, &BatchWorker::totalProgressSizes, &worker, &BatchWorker::stop);
    else
        connect(&worker, &BatchWorker::currentFilePathAndName, &worker, &BatchWorker::stop);
    QSignalSpy total(&worker, &BatchWorker::totalProgress);
    QSignalSpy status(&worker, &BatchWorker::currentFile);
    QSignalSpy done(&worker, &BatchWorker::fileFinished);
    const QString runFolder = runBatch(worker);

    QVERIFY(!runFolder.isEmpty());
    QCOMPARE(filesUnder(runFolder), QStringList());
    // One status means that b.png was never begun and that neither copy phase announced itself.
    QCOMPARE(status.count(), 1);
    // The stopped file does not count as a step, so the closing 100 is the only progress sent.
    QCOMPARE(total.count(), 1);
    QCOMPARE(total.first().first().toInt(), 100);
    // The file in hand and the one never started, both without a result.
    QCOMPARE(done.count(), 2);
    for (const QList<QVariant> &args : done) {
        QVERIFY(resultOf(args).written.isEmpty());
        QCOMPARE(resultOf(args).outcome, FileResult::Outcome::NotDone);
    }
}

void TestBatchWorker::stopBeforeStart()
{
    writeFile(tempPath("F/a.png"), pngBytes(colorImage(40, 30, 11)));
    BatchWorker worker;
    useAppSettings(worker);
    worker.setPngFiles({tempPath("F/a.png")});
    // Called before the batch starts, so slotDoWork must respect a stop that is already set and
    // not clear it on entry.
    worker.stop();
    QSignalSpy count(&worker, &BatchWorker::filesCountChanged);
    QSignalSpy total(&worker, &BatchWorker::totalProgress);
    const QString runFolder = runBatch(worker);

    QVERIFY(!runFolder.isEmpty());
    QCOMPARE(count.count(), 0);
    QCOMPARE(total.count(), 1);
    QCOMPARE(total.first().first().toInt(), 100);
    // The run folder's path is reported even so, but nothing was created at that path.
    QVERIFY(!QFileInfo::exists(runFolder));
}

void TestBatchWorker::pauseBeforeFile_data()
{
    QTest::addColumn<bool>("beforeStart");
    QTest::addColumn<int>("filesBeforeResume");
    // Pause pressed during the delay before the worker begins: nothing starts.
    QTest::newRow("before the batch starts") << true << 0;
    // Pause pressed while the first file is converted: the second must wait.
    QTest::newRow("during the first file") << false << 1;
}

void TestBatchWorker::pauseBeforeFile()
{
    QFETCH(bool, beforeStart);
    QFETCH(int, filesBeforeResume);
    writeFile(tempPath("F/a.png"), pngBytes(colorImage(40, 30, 12)));
    writeFile(tempPath("F/b.png"), pngBytes(colorImage(40, 30, 13)));
    // On the heap and without a parent, because an object with a parent cannot be moved to another
    // thread. The thread's finished signal deletes it, so it must not be used after the thread has
    // ended.
    auto *worker = new BatchWorker;
    useAppSettings(*worker);
    worker->setPngFiles({tempPath("F/a.png"), tempPath("F/b.png")});
    BatchThread thread;
    thread.setWorker(worker);
    worker->moveToThread(&thread);
    connect(&thread, &QThread::started, worker, &BatchWorker::slotDoWork);
    connect(&thread, &QThread::finished, worker, &QObject::deleteLater);
    // Set before the thread starts, so in the first row the worker already finds the pause when
    // its slot begins.
    worker->setPaused(beforeStart);
    // The direct connection runs the lambda in the worker's thread, inside the emit for a.png. The
    // pause is therefore in place before the worker can turn to b.png; a call from the test's
    // thread could come too late.
    connect(worker, &BatchWorker::currentFilePathAndName, worker,
            [worker, beforeStart](const QString &path) {
                if (!beforeStart && path.endsWith("a.png"))
                    worker->setPaused(true);
            },
            Qt::DirectConnection);
    QSignalSpy status(worker, &BatchWorker::currentFile);
    QSignalSpy finished(worker, &BatchWorker::finished);
    // Runs on every way out, including the early return of a failed check, and before the thread
    // object is destroyed. The stop comes first because a paused batch would hold the thread in
    // slotDoWork, where quit has no effect yet and wait would not return.
    auto joined = qScopeGuard([&] {
        worker->stop();
        thread.quit();
        thread.wait();
    });
    thread.start();

    // In the second row the first file has to be under way before the waiting period starts. In
    // the first row the expected count is 0, so there is nothing to wait for.
    if (filesBeforeResume > 0)
        QTRY_COMPARE_WITH_TIMEOUT(status.count(), filesBeforeResume, 10000);
    // An absence cannot be waited for, so the worker gets 1.2 seconds in which a file that ignored
    // the pause would show itself.
    QTest::qWait(1200);
    QCOMPARE(status.count(), filesBeforeResume);
    QCOMPARE(finished.count(), 0);

    worker->setPaused(false);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
    // Two statuses in total: resuming continues with the file that is due and does not announce
    // a.png a second time.
    QCOMPARE(status.count(), 2);
}

void TestBatchWorker::fullDiskPausesUntilResumed()
{
    writeFile(tempPath("F/a.png"), pngBytes(colorImage(40, 30, 13)));
    auto *worker = new FullDiskWorker;
    useAppSettings(*worker);
    worker->setPngFiles({tempPath("F/a.png")});
    BatchThread thread;
    thread.setWorker(worker);
    worker->moveToThread(&thread);
    connect(&thread, &QThread::started, worker, &BatchWorker::slotDoWork);
    connect(&thread, &QThread::finished, worker, &QObject::deleteLater);
    QSignalSpy full(worker, &BatchWorker::notEnoughtFreeSpace);
    QSignalSpy finished(worker, &BatchWorker::finished);
    auto joined = qScopeGuard([&] {
        worker->stop();
        thread.quit();
        thread.wait();
    });
    thread.start();

    QTRY_COMPARE_WITH_TIMEOUT(full.count(), 1, 10000);
    // Checked as soon as the signal is seen, so the test relies on the worker being paused by the
    // time it reports the full disk.
    QVERIFY(worker->isPaused());
    // Resume while still full: the worker checks again and pauses again.
    worker->setPaused(false);
    QTRY_COMPARE_WITH_TIMEOUT(full.count(), 2, 5000);
    QCOMPARE(finished.count(), 0);

    // The space has to be free before the worker resumes. In the reverse order it could check
    // again while still full, pause a third time, and never finish.
    worker->full.storeRelaxed(0);
    worker->setPaused(false);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
    // The file that was waiting for space is still converted, not skipped.
    QCOMPARE(filesUnder(finished.first().first().toString()), QStringList{"a.png"});
}

void TestBatchWorker::badInputReportedAndGoodFilesConverted()
{
    setSetting(KeyFolderStructureActive, false);
    // The zeros after the picture make the source larger than its result and stay outside what the
    // decoder reads.
    const QByteArray good = pngBytes(colorImage(40, 30, 14)) + QByteArray(20000, '\0');
    const QStringList goodNames = {"with space.png", "quote's \"x\".png", "ünïcödé.png", "-dash.png"};
    for (const QString &name : goodNames)
        writeFile(tempPath("in/" + name), good);

    QStringList badNames = {"notpng.png", "truncated.png", "zero.png", "folder.png", "dangling.png"};
    writeFile(tempPath("in/notpng.png"), "this is text, not a picture");
    // Keeps the first thirtieth, for example 800 of 24000 bytes. The cut has to fall inside the
    // picture itself; cutting only the padding would leave a readable PNG.
    writeFile(tempPath("in/truncated.png"), good.left(good.size() / 30));
    writeFile(tempPath("in/zero.png"), QByteArray());
    QDir().mkpath(tempPath("in/folder.png"));
    // The link's target is never created, so the name exists in the folder but cannot be opened.
    QVERIFY(QFile::link(tempPath("in/missing.png"), tempPath("in/dangling.png")));
    writeFile(tempPath("in/locked.png"), good);
    QFile::setPermissions(tempPath("in/locked.png"), QFileDevice::Permissions());
    // Permissions do not keep the superuser out: the case only means something otherwise.
    if (QFile(tempPath("in/locked.png")).open(QIODevice::ReadOnly))
        QFile::remove(tempPath("in/locked.png"));
    else
        badNames << "locked.png";

    // Good names come first, then the bad ones in the order of badNames. The error lines are
    // matched to badNames by index further down, so this order matters.
    QStringList all;
    for (const QString &name : goodNames + badNames)
        all << tempPath("in/" + name);
    BatchWorker worker;
    useAppSettings(worker);
    worker.setSourceUrls({urlOf(tempPath("in"))});
    worker.setPngFiles(vec(all));
    QSignalSpy errors(&worker, &BatchWorker::errorsLog);
    QSignalSpy done(&worker, &BatchWorker::fileFinished);
    const QString runFolder = runBatch(worker);

    // The listing is sorted, so the expected names have to be sorted as well.
    QStringList expected = goodNames;
    expected.sort();
    QCOMPARE(filesUnder(runFolder), expected);
    // Failures are collected and sent in one signal at one line per file, rather than one signal
    // each. A bad file does not stop those after it.
    QCOMPARE(errors.count(), 1);
    const QStringList lines = errors.first().first().toString().split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), badNames.size());
    for (int i = 0; i < badNames.size(); ++i)
        QVERIFY2(lines.at(i).contains(badNames.at(i)), qPrintable(lines.at(i)));
    QVERIFY(lines.at(0).contains("not a readable PNG image"));
    QCOMPARE(done.count(), all.size());
    // The two sides are equal only if each file has either a written path or an error, never both
    // and never neither.
    for (const QList<QVariant> &args : done)
        QCOMPARE(resultOf(args).written.isEmpty(), !resultOf(args).error.isEmpty());
    // Sources are untouched.
    QCOMPARE(readFile(tempPath("in/with space.png")), good);
}

void TestBatchWorker::unwritableDestination()
{
    // A destination below a plain file cannot be created, even by root.
    writeFile(tempPath("plainfile"), "x");
    setSetting(DestinationPath, tempPath("plainfile/"));
    // With text copying on, both the conversion and the copy phase meet the destination that
    // cannot be created.
    setSetting(KeyCopyTextssActive, true);
    writeFile(tempPath("F/a.png"), pngBytes(colorImage(40, 30, 15)));
    writeFile(tempPath("F/t.txt"), "t");
    BatchWorker worker;
    useAppSettings(worker);
    worker.setSourceUrls({urlOf(tempPath("F"))});
    worker.setPngFiles({tempPath("F/a.png")});
    worker.setTextFiles({tempPath("F/t.txt")});
    QSignalSpy errors(&worker, &BatchWorker::errorsLog);
    // The batch still ends with its finished signal and a path, so a caller waiting for the end is
    // not left hanging.
    QVERIFY(!runBatch(worker).isEmpty());
    QCOMPARE(errors.count(), 1);
    const QStringList lines = errors.first().first().toString().split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    // The lines follow the order of the phases, PNG files before text files.
    QVERIFY(lines.at(0).contains("a.png"));
    QVERIFY(lines.at(1).contains("t.txt"));
    QCOMPARE(readFile(tempPath("plainfile")), QByteArray("x"));
}

void TestBatchWorker::fileOutsideDropsLandsInRunFolder()
{
    writeFile(tempPath("elsewhere/a.png"), pngBytes(colorImage(40, 30, 16)));
    writeFile(tempPath("F/b.png"), pngBytes(colorImage(40, 30, 17)));
    BatchWorker worker;
    useAppSettings(worker);
    worker.setSourceUrls({urlOf(tempPath("F"))});
    worker.setPngFiles({tempPath("elsewhere/a.png")});
    // The working folder is moved into F for the run. A target path that had lost its run folder
    // would be relative and put a.png there, which the last check would reveal. It is restored
    // before the checks because a failed one returns at once.
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(tempPath("F"));
    const QString runFolder = runBatch(worker);
    QDir::setCurrent(cwd);
    QCOMPARE(filesUnder(runFolder), QStringList{"a.png"});
    QCOMPARE(filesUnder(tempPath("F")), QStringList{"b.png"});
}

// The include below brings in the generated meta-object code. It is needed here because the class
// with Q_OBJECT is declared in this source file and not in a header.
LUMO_TEST_MAIN(TestBatchWorker)
#include "tst_batchworker.moc"
