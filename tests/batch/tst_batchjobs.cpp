// The batch with several files in hand: same results as one at a time, Stop,
// Pause, names committed exclusively, the decode guard, sources that are not
// regular files, dates kept, shards and a full destination.
#include "BatchThread.h"
#include "BatchFixtures.h"
#include "BatchWorker.h"
#include "DecodeGuard.h"
#include "LumoTest.h"
#include "MediaSearch.h"

#include <QBuffer>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace BatchFixtures;

// A 1-bit source is tinier than any 8-bit palette result of it: kept as source.
QByteArray monoPng(int phase)
{
    // Diagonal bands three pixels wide: with phase 0, sums x + y of 0 to 2 give index 0 and 3 to 5
    // give index 1. Another phase shifts the bands, so two such files differ in content.
    QImage image(48, 40, QImage::Format_Mono);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, ((x + y + phase) / 3) % 2);
    return pngBytes(image);
}

// Every file below folder (hidden ones too, but the run folder's marker) as
// relative path -> content.
QMap<QString, QByteArray> tree(const QString &folder)
{
    // QMap keeps its keys sorted, so the trees of two runs can be compared directly, whatever
    // order the iterator finds the files in.
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (it.fileName() != RAVedavUvudo::MediaSearch::runFolderMarker())
            files.insert(QDir(folder).relativeFilePath(path), readFile(path));
    }
    return files;
}

FileResult resultOf(const QList<QVariant> &args)
{
    // The result is the first argument of a recorded fileFinished signal.
    return args.first().value<FileResult>();
}

// One FileResult as text, with the run folder taken out of the written path.
QString describe(FileResult result, const QString &runFolder)
{
    // The parameter is a copy, so the caller's result keeps its full path. Without the run folder,
    // runs into different destinations give equal texts.
    result.written.replace(runFolder, QString());
    // The source path has to stay first, followed by the separator: startOrder() recognises a
    // result by that beginning.
    return QStringList{result.source, result.written, QString::number(result.bytesBefore),
                       QString::number(result.bytesAfter), QString::number(int(result.outcome)), result.reason,
                       QString::number(int(result.road)), QString::number(result.fidelity, 'f', 6),
                       QString::number(result.flagged), result.error}
        .join('|');
}

// What one batch reported, in a form that can be compared with another run.
struct Run
{
    // Tests append relative names straight to this path, so it has to end in a slash.
    QString runFolder;
    QStringList results;
    // The text of the first errorsLog signal; empty when there was none.
    QString errors;
};

// Runs the batch in the calling thread.
Run runBatch(BatchWorker &worker)
{
    // The spies must exist before slotDoWork() runs. It returns when the batch is over, so they
    // can be read right after it. A signal that did not come yields an empty string through
    // value(), not an access out of range.
    QSignalSpy finished(&worker, &BatchWorker::finished);
    QSignalSpy done(&worker, &BatchWorker::fileFinished);
    QSignalSpy errors(&worker, &BatchWorker::errorsLog);
    worker.slotDoWork();
    Run run;
    run.runFolder = finished.value(0).value(0).toString();
    for (const QList<QVariant> &args : done)
        run.results << describe(resultOf(args), run.runFolder);
    run.errors = errors.value(0).value(0).toString();
    return run;
}

void useOptions(BatchWorker &worker, const ConversionOptions &options)
{
    // The lambda holds its own copy: changing the caller's options afterwards has no effect on the
    // worker.
    worker.setOptionsProvider([options] { return options; });
}

QVector<QString> vec(const QStringList &list)
{
    return list.toVector();
}

// A volume with room until the first file is committed, then none.
class FillingDiskWorker : public BatchWorker
{
public:
    FillingDiskWorker()
    {
        // Reports 2^40 bytes free while room is set and 0 afterwards, so a full disk can be played
        // without filling one.
        setFreeSpaceProbe([this](const QString &) { return room.loadRelaxed() ? (qint64(1) << 40) : 0; });
    }
    // Atomic, so the probe may read it from a thread other than the one that clears it.
    QAtomicInt room{1};
};

quint32 crc32(const QByteArray &bytes)
{
    // The checksum PNG uses, computed bit by bit. The register starts with all bits set and is
    // inverted at the end; without either step a decoder would reject the chunk.
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        // 0 - (crc & 1) is all ones when the lowest bit is set and 0 otherwise, so the polynomial
        // is applied exactly when a one is shifted out.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Builds a PNG chunk as length, type, data and checksum. QDataStream writes big-endian by default,
// which is the byte order PNG wants.
QByteArray chunk(const char *type, const QByteArray &data)
{
    QByteArray out;
    QDataStream stream(&out, QIODevice::WriteOnly);
    // The length counts the data alone, while the checksum below covers type and data. An empty
    // IEND thus declares 0 and takes 4 + 4 + 0 + 4 = 12 bytes.
    stream << quint32(data.size());
    const QByteArray body = QByteArray(type) + data;
    out += body;
    QByteArray crc;
    QDataStream crcStream(&crc, QIODevice::WriteOnly);
    crcStream << crc32(body);
    return out + crc;
}

// About 100 KB that declares 30000 x 30000 RGBA pixels of zeros.
QByteArray bombPng()
{
    QByteArray header;
    QDataStream stream(&header, QIODevice::WriteOnly);
    // Width, height, 8 bits a channel and colour type 6, which is RGBA; the remaining bytes select
    // the standard compression, the standard filters and no interlace.
    stream << quint32(30000) << quint32(30000) << quint8(8) << quint8(6) << quint8(0) << quint8(0) << quint8(0);
    // qCompress() puts four bytes of length before the zlib stream, and PNG has no place for them.
    // The 100 MB of zeros are far fewer than the 30000 x 120001 bytes the header declares, so the
    // file suits a test that refuses it by its header.
    const QByteArray zlib = qCompress(QByteArray(100 * 1000 * 1000, '\0'), 9).mid(4);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", zlib) + chunk("IEND", {});
}

// A gray picture of zeros, a few hundred KB, whose pixels take width x height bytes.
QByteArray grayPng(quint32 width, quint32 height)
{
    QByteArray header;
    QDataStream stream(&header, QIODevice::WriteOnly);
    // Colour type 0 with 8 bits is gray, one byte a pixel.
    stream << width << height << quint8(8) << quint8(0) << quint8(0) << quint8(0) << quint8(0);
    // Every row starts with a filter byte, hence width + 1: 20000 x 10000 needs 10000 x 20001 =
    // 200010000 bytes, which still fits an int.
    const QByteArray zlib = qCompress(QByteArray(int(height * (width + 1)), '\0'), 9).mid(4);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", zlib) + chunk("IEND", {});
}

// png with extra chunks placed right after its IHDR.
QByteArray withChunks(const QByteArray &png, const QByteArray &chunks)
{
    // Signature 8, length and type 8, header data 13, checksum 4: the chunks go in at byte 33.
    // That is before the pixel data, where gAMA, pHYs and acTL have to stand.
    const int afterHeader = 8 + 8 + 13 + 4;
    return png.left(afterHeader) + chunks + png.mid(afterHeader);
}

} // namespace

// QtTest runs init() before and cleanup() after every test function, and for every data row of it,
// so tests do not see each other's files.
class TestBatchJobs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    // Destroying the QTemporaryDir removes the folder with everything in it.
    void cleanup() { m_dir.reset(); }

    void parallelGivesTheSequentialResult();
    void stopWithTwoJobsLeavesNoPartialFiles();
    void pauseHoldsNewFiles();
    void startOrder_data();
    void startOrder();
    void twoBatchesRaceForTheSameNames();
    void guardRefusesOverTheCap();
    void budgetRefusesWhatCannotFitAlone();
    void guardOfTheOptions_data();
    void guardOfTheOptions();
    void onlyPngDecoded();
    void capAppliesToTheBytesDecoded_data();
    void capAppliesToTheBytesDecoded();
    void oneFileOverTheAddressLimit_data();
    void oneFileOverTheAddressLimit();
    void notRegularFilesAreErrors_data();
    void notRegularFilesAreErrors();
    void keepDates_data();
    void keepDates();
    void shardsTogetherWriteTheUnshardedRun();
    void fullDestinationWithoutWaiting();
    void colourChunksCarried_data();
    void colourChunksCarried();
    void animatedKeptAsSource();
    void totalsCountWhatWasWritten_data();
    void totalsCountWhatWasWritten();
    void classicPaletteHoldsOnlyUsedEntries();
    void exactResults_data();
    void exactResults();

private:
    QString tempPath(const QString &relative) const { return m_dir->path() + '/' + relative; }
    ConversionOptions options(const QString &destination, int jobs) const;
    // Two folders with the same names (clashing when flat), a result larger
    // than its source and a broken file.
    QStringList makeMixedBatch();

    // Null outside a running test. QtTest calls the _data functions before init(), so they must
    // not use tempPath().
    QScopedPointer<QTemporaryDir> m_dir;
};

void TestBatchJobs::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

// Gives a test its starting options and creates the destination folder. Tests change single fields
// of the returned copy before they hand it to the worker.
ConversionOptions TestBatchJobs::options(const QString &destination, int jobs) const
{
    ConversionOptions options;
    // The trailing slash is part of the setting, as it is in batch_run.
    options.destination = tempPath(destination + '/');
    options.jobs = jobs;
    // The classic road's own output: noise reduced to a palette looks different from its source.
    options.ifDifferent = ConversionOptions::IfDifferent::Write;
    QDir().mkpath(options.destination);
    return options;
}

QStringList TestBatchJobs::makeMixedBatch()
{
    QStringList files;
    for (int i = 0; i < 4; ++i) {
        for (const char *folder : {"one", "two"}) {
            const QString path = tempPath(QString("in/%1/p%2.png").arg(folder).arg(i));
            // The first letter of the folder takes part in the seed: p0 gets 111 in "one" and 116
            // in "two". No seed repeats over the eight files, so a mix-up of two equal names shows
            // in the bytes.
            writeFile(path, pngBytes(colorImage(120 + 10 * i, 90, quint32(i * 7 + folder[0]))));
            files << path;
        }
    }
    writeFile(tempPath("in/one/mono.png"), monoPng(0));
    writeFile(tempPath("in/two/mono.png"), monoPng(1));
    writeFile(tempPath("in/one/broken.png"), "not a picture");
    // Eleven files in all: eight coloured, two mono and one broken. The broken one comes last and
    // should leave no file behind.
    files << tempPath("in/one/mono.png") << tempPath("in/two/mono.png") << tempPath("in/one/broken.png");
    return files;
}

void TestBatchJobs::parallelGivesTheSequentialResult()
{
    const QStringList files = makeMixedBatch();
    QMap<QString, QByteArray> trees[2];
    Run runs[2];
    const int jobs[2] = {1, 3};
    for (int k = 0; k < 2; ++k) {
        ConversionOptions o = options(QString("dest%1").arg(k), jobs[k]);
        // Without the folders, one/p0.png and two/p0.png want the same name, which makes the
        // naming depend on the order of commits. That order must not change with the number of
        // jobs.
        o.folderStructure = false;
        BatchWorker worker;
        useOptions(worker, o);
        // The run name is fixed for both passes, so it cannot be a source of differences.
        worker.setRunName("run");
        worker.setSourceUrls({QUrl::fromLocalFile(tempPath("in"))});
        worker.setPngFiles(vec(files));
        runs[k] = runBatch(worker);
        trees[k] = tree(runs[k].runFolder);
    }
    // The names are compared first because QCOMPARE can tell where two lists differ; the next
    // check covers the contents.
    QCOMPARE(trees[1].keys(), trees[0].keys());
    QVERIFY(trees[0] == trees[1]);
    QCOMPARE(runs[1].results, runs[0].results);
    QCOMPARE(runs[1].errors, runs[0].errors);
    // The clash was resolved by the free-name rule, the mono files kept, the broken one listed.
    QVERIFY(trees[0].contains("p0 2.png"));
    QVERIFY(trees[0].contains("mono 2.png"));
    // Eight reduced files and two mono files; the broken one writes nothing.
    QCOMPARE(trees[0].size(), 10);
    QVERIFY(runs[0].errors.contains("broken.png"));
}

void TestBatchJobs::stopWithTwoJobsLeavesNoPartialFiles()
{
    QStringList files;
    for (int i = 0; i < 8; ++i) {
        files << tempPath(QString("in/s%1.png").arg(i));
        writeFile(files.last(), pngBytes(colorImage(400, 300, quint32(i))));
    }
    BatchWorker worker;
    useOptions(worker, options("dest", 2));
    worker.setPngFiles(vec(files));
    int started = 0;
    // Runs inside the worker's emission, in the same thread, so the stop is requested while the
    // third file is being started.
    connect(&worker, &BatchWorker::currentFilePathAndName, &worker, [&] {
        if (++started == 3)
            worker.stop();
    });
    QSignalSpy done(&worker, &BatchWorker::fileFinished);
    const Run run = runBatch(worker);

    const QMap<QString, QByteArray> written = tree(run.runFolder);
    QStringList claimed;
    // A result with a path claims a file on the disk; one without a path has to be NotDone, as no
    // source here is broken.
    for (const QList<QVariant> &args : done) {
        const FileResult result = resultOf(args);
        if (!result.written.isEmpty())
            claimed << QDir(run.runFolder).relativeFilePath(result.written);
        else
            QCOMPARE(result.outcome, FileResult::Outcome::NotDone);
    }
    // Only whole results named by the report; nothing temporary, nothing of the files in hand.
    QCOMPARE(written.keys(), claimed);
    // Two files were started before the third one triggered the stop, so no more than two can be
    // complete.
    QVERIFY(written.size() <= 2);
    for (const QByteArray &bytes : written)
        QVERIFY(!QImage::fromData(bytes).isNull());
    // Files that were not started are reported too.
    QCOMPARE(done.count(), files.size());
}

void TestBatchJobs::pauseHoldsNewFiles()
{
    QStringList files;
    for (int i = 0; i < 4; ++i) {
        files << tempPath(QString("in/p%1.png").arg(i));
        writeFile(files.last(), pngBytes(colorImage(200, 150, quint32(i))));
    }
    // Has no parent, since an object with a parent cannot be moved to another thread. deleteLater,
    // connected to the thread's finished signal, disposes of it.
    auto *worker = new BatchWorker;
    useOptions(*worker, options("dest", 2));
    worker->setPngFiles(vec(files));
    BatchThread thread;
    thread.setWorker(worker);
    worker->moveToThread(&thread);
    connect(&thread, &QThread::started, worker, &BatchWorker::slotDoWork);
    connect(&thread, &QThread::finished, worker, &QObject::deleteLater);
    // The direct connection sets the pause inside the emission, before the worker goes on to look
    // for another file. A queued call would wait for the worker's event loop, which is busy with
    // the batch.
    connect(worker, &BatchWorker::currentFilePathAndName, worker, [worker] { worker->setPaused(true); },
            Qt::DirectConnection);
    QSignalSpy started(worker, &BatchWorker::currentFilePathAndName);
    QSignalSpy done(worker, &BatchWorker::fileFinished);
    QSignalSpy finished(worker, &BatchWorker::finished);
    // Declared after the spies and the thread, so it is destroyed before them: the worker's thread
    // has ended by the time they go, even when a failed check leaves the test early. stop() comes
    // first, because quit() takes effect only once slotDoWork() has returned to the event loop.
    auto joined = qScopeGuard([&] {
        worker->stop();
        thread.quit();
        thread.wait();
    });
    thread.start();

    // The file in hand finishes and stays; no other starts while paused.
    QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 10000);
    // Absence cannot be waited for, so another file gets 800 ms in which it could wrongly start.
    QTest::qWait(800);
    QCOMPARE(started.count(), 1);
    QCOMPARE(finished.count(), 0);
    const QString written = resultOf(done.first()).written;
    QVERIFY(QFileInfo::exists(written));

    // Removes the connections from the worker to itself, which is the pausing lambda. Otherwise
    // the next start would pause the batch again. The spies are other receivers and go on
    // counting.
    worker->disconnect(worker);
    worker->setPaused(false);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
    QCOMPARE(started.count(), 4);
    QVERIFY(QFileInfo::exists(written));
}

// Which file starts first: the oldest unwritten one, except in the end game
// of several jobs, where a picture far larger than the rest goes before it.
void TestBatchJobs::startOrder_data()
{
    QTest::addColumn<int>("jobs");
    QTest::addColumn<QList<int>>("widths");
    // The index in widths of the picture that has to start first.
    QTest::addColumn<int>("first");

    QTest::newRow("equal pictures in list order") << 2 << QList<int>{100, 100, 100, 100} << 0;
    // The heights are equal, so the last picture has 600 x 80 = 48000 pixels against 4800 for each
    // of the others, ten times as many.
    QTest::newRow("a far larger last picture") << 2 << QList<int>{60, 60, 600} << 2;
    QTest::newRow("one job keeps the list order") << 1 << QList<int>{60, 60, 600} << 0;
    // The last picture is only a fifth larger than the others and six are waiting, so the list
    // order holds.
    QTest::newRow("the oldest while much is left") << 2 << QList<int>{100, 100, 100, 100, 100, 120} << 0;
}

void TestBatchJobs::startOrder()
{
    QFETCH(int, jobs);
    QFETCH(QList<int>, widths);
    QFETCH(int, first);
    QStringList files;
    for (int i = 0; i < widths.size(); ++i) {
        files << tempPath(QString("in/f%1.png").arg(i));
        writeFile(files.last(), pngBytes(colorImage(widths[i], 80, quint32(i))));
    }
    BatchWorker worker;
    useOptions(worker, options("dest", jobs));
    worker.setPngFiles(vec(files));
    QSignalSpy started(&worker, &BatchWorker::currentFilePathAndName);
    const Run run = runBatch(worker);
    QCOMPARE(started.count(), files.size());
    // The signal's first argument is the path of the file being started.
    QCOMPARE(started.first().first().toString(), files.at(first));
    // Whatever the order, results come in list order.
    QCOMPARE(run.results.size(), files.size());
    for (int i = 0; i < files.size(); ++i)
        QVERIFY(run.results.at(i).startsWith(files.at(i) + '|'));
}

void TestBatchJobs::twoBatchesRaceForTheSameNames()
{
    // Two batches with the same names, different pictures, one run folder.
    QStringList lists[2];
    for (int k = 0; k < 2; ++k) {
        for (int i = 0; i < 12; ++i) {
            lists[k] << tempPath(QString("in%1/n%2.png").arg(k).arg(i));
            // Seeds 0 to 11 for the first batch and 100 to 111 for the second, so no two pictures
            // are equal.
            writeFile(lists[k].last(), pngBytes(colorImage(64, 48, quint32(100 * k + i))));
        }
    }
    BatchThread threads[2];
    QList<FileResult> results;
    int finishedCount = 0;
    for (int k = 0; k < 2; ++k) {
        auto *worker = new BatchWorker;
        useOptions(*worker, options("dest", 2));
        // The shared run name sends both workers into the same folder, where each of the twelve
        // names is wanted twice.
        worker->setRunName("shared");
        worker->setPngFiles(vec(lists[k]));
        worker->moveToThread(&threads[k]);
        threads[k].setWorker(worker);
        connect(&threads[k], &QThread::started, worker, &BatchWorker::slotDoWork);
        connect(&threads[k], &QThread::finished, worker, &QObject::deleteLater);
        // The receiver lives in the main thread, so these lambdas run there one after another and
        // need no lock. Signals from one worker keep their order: once its finished is counted,
        // its results are in the list.
        connect(worker, &BatchWorker::fileFinished, this, [&](const FileResult &r) { results << r; });
        connect(worker, &BatchWorker::finished, this, [&] { ++finishedCount; });
    }
    threads[0].start();
    threads[1].start();
    // Waiting this way keeps the main event loop running, without which the queued results would
    // not arrive.
    QTRY_COMPARE_WITH_TIMEOUT(finishedCount, 2, 30000);
    for (BatchThread &thread : threads) {
        thread.quit();
        thread.wait();
    }

    // Nothing lost: every result has a file of its own holding its own picture.
    QCOMPARE(results.size(), 24);
    QSet<QString> written;
    for (const FileResult &result : results) {
        QVERIFY2(!result.written.isEmpty(), qPrintable(result.error));
        written << result.written;
        const QImage source(result.source);
        QCOMPARE(QImage(result.written).size(), source.size());
    }
    // Two batches of twelve: a name handed out twice would make the set smaller than 24.
    QCOMPARE(written.size(), 24);
    QCOMPARE(tree(tempPath("dest/shared")).size(), 24);
}

void TestBatchJobs::guardRefusesOverTheCap()
{
    writeFile(tempPath("in/big.png"), pngBytes(colorImage(1200, 1000, 1)));
    writeFile(tempPath("in/small.png"), pngBytes(colorImage(100, 80, 2)));
    ConversionOptions o = options("dest", 2);
    // 1200 x 1000 is 1.2 megapixels and over the cap; 100 x 80 is 8000 pixels and passes.
    o.maxMegapixels = 1;
    BatchWorker worker;
    useOptions(worker, o);
    worker.setPngFiles({tempPath("in/big.png"), tempPath("in/small.png")});
    const Run run = runBatch(worker);
    QVERIFY2(run.errors.contains("big.png: is 1200 × 1000 pixels, over the cap of 1 megapixels"), qPrintable(run.errors));
    // The refused picture leaves no file, and the small one is converted all the same.
    QCOMPARE(tree(run.runFolder).keys(), QStringList{"small.png"});
}

// A picture larger than the whole memory budget is refused from its header;
// the rest of the batch goes on under the same budget.
void TestBatchJobs::budgetRefusesWhatCannotFitAlone()
{
    writeFile(tempPath("in/big.png"), pngBytes(colorImage(1500, 1500, 1)));
    writeFile(tempPath("in/small.png"), pngBytes(colorImage(100, 80, 2)));
    BatchWorker worker;
    useOptions(worker, options("dest", 2));
    // 1500 x 1500 = 2250000 pixels exceed this budget even with nothing else in hand, so waiting
    // for other files to finish would not help.
    worker.setMemoryBudget(2 * 1000 * 1000);
    worker.setPngFiles({tempPath("in/big.png"), tempPath("in/small.png")});
    const Run run = runBatch(worker);
    QVERIFY2(run.errors.contains("big.png: is 1500 × 1500 pixels, more than the memory budget of 2 megapixels"),
             qPrintable(run.errors));
    QCOMPARE(tree(run.runFolder).keys(), QStringList{"small.png"});
}

// The cap, and the budget counted in pixels of the file's road.
void TestBatchJobs::guardOfTheOptions_data()
{
    QTest::addColumn<int>("road");
    QTest::addColumn<QSize>("size");
    // Part of the message expected; an empty text means that the size is accepted.
    QTest::addColumn<QString>("refusal");
    const int classic = int(FileResult::Road::Classic);
    const int lossless = int(FileResult::Road::Lossless);
    // 900000 pixels are below both the cap and the budget of one million.
    QTest::newRow("classic within both") << classic << QSize(1000, 900) << QString();
    // One row more than a square megapixel: 1001000 pixels, just over.
    QTest::newRow("over the cap") << classic << QSize(1000, 1001) << "over the cap of 1 megapixels";
    // The size the classic road accepts above is refused here, as a pixel of the lossless road
    // costs more of the budget. The 420000 pixels of the next row fit.
    QTest::newRow("lossless over its share of the budget")
        << lossless << QSize(1000, 900) << "more than the memory budget";
    QTest::newRow("lossless within its share") << lossless << QSize(600, 700) << QString();
}

void TestBatchJobs::guardOfTheOptions()
{
    QFETCH(int, road);
    QFETCH(QSize, size);
    QFETCH(QString, refusal);
    ConversionOptions o;
    o.maxMegapixels = 1;
    o.road = FileResult::Road(road);
    // refusal() answers from the size alone, so no picture has to be made for these rows.
    const QString found = DecodeGuard::forOptions(o, 1000000).refusal(size);
    if (refusal.isEmpty())
        QCOMPARE(found, QString());
    else
        QVERIFY2(found.contains(refusal), qPrintable(found));
}

// An ICO named .png whose directory names a small entry while the PNG inside
// is over the cap: a batch file is decoded only as PNG, by its signature.
void TestBatchJobs::onlyPngDecoded()
{
    const QByteArray png = pngBytes(colorImage(1200, 1000, 1));
    // The length is given because the literal contains zero bytes, at which a plain C string would
    // end.
    QByteArray ico("\0\0\1\0\1\0" "\x10\x10\0\0\1\0\x20\0", 14);
    QDataStream stream(&ico, QIODevice::Append);
    // ICO numbers are little-endian, while QDataStream writes big-endian unless told otherwise.
    stream.setByteOrder(QDataStream::LittleEndian);
    // The size of the embedded PNG and its offset: 6 bytes of header and 16 of the single entry.
    // The 14 bytes above and these 8 make the same 22, so the PNG starts right there.
    stream << quint32(png.size()) << quint32(6 + 16);
    writeFile(tempPath("in/icon.png"), ico + png);
    ConversionOptions o = options("dest", 2);
    o.maxMegapixels = 1;
    BatchWorker worker;
    useOptions(worker, o);
    worker.setPngFiles({tempPath("in/icon.png")});
    const Run run = runBatch(worker);
    // This has to be the whole log. A message about the cap would mean that the picture inside had
    // been looked at.
    QCOMPARE(run.errors.trimmed(), tempPath("in/icon.png") + ": not a readable PNG image");
}

// The header read when a file enters the batch only plans memory: the file
// is read once, and the bytes decoded are checked again, so a file swapped
// in after its header was read is never decoded past the cap.
void TestBatchJobs::capAppliesToTheBytesDecoded_data()
{
    QTest::addColumn<QByteArray>("png");
    QTest::addColumn<QString>("error");
    QTest::newRow("over the cap") << pngBytes(colorImage(1200, 1000, 1))
                                  << QStringLiteral("is 1200 × 1000 pixels, over the cap of 1 megapixels");
    // This size is below the cap, but it is not the 100 x 80 that the job is told to expect.
    QTest::newRow("another size") << pngBytes(colorImage(120, 90, 1))
                                  << QStringLiteral("changed while the batch ran; it was left as it is");
    QTest::newRow("as examined") << pngBytes(colorImage(100, 80, 1)) << QString();
}

void TestBatchJobs::capAppliesToTheBytesDecoded()
{
    QFETCH(QByteArray, png);
    QFETCH(QString, error);
    writeFile(tempPath("in/a.png"), png);
    ConversionOptions o = options("dest", 1);
    o.maxMegapixels = 1;
    // Stays 0, so the job is not cancelled.
    const QAtomicInt cancel;
    auto output = std::make_shared<ConversionJob::Output>();
    // QSize(100, 80) plays the size read when the file entered the batch. The file on the disk may
    // by now be another one, depending on the row.
    ConversionJob job(tempPath("in/a.png"), o, DecodeGuard(1, qint64(1) << 30), QSize(100, 80), &cancel, output,
                      [](const ConversionJob::Output &) {}, [] {});
    // The job lives on the stack, so it must not be marked for deletion after its run.
    job.setAutoDelete(false);
    // Called directly and not through a pool, so the output is complete when run() returns.
    job.run();
    QCOMPARE(output->error, error);
    // Encoded bytes and an error exclude each other: exactly one of them is present.
    QCOMPARE(output->encoded.isEmpty(), !error.isEmpty());
}

// Under a 1 GiB address space one picture cannot be converted: the bomb is
// refused from its header without allocating, and a picture past the guard
// that still does not fit fails alone, with its reason. The batch goes on.
void TestBatchJobs::oneFileOverTheAddressLimit_data()
{
    QTest::addColumn<QByteArray>("png");
    QTest::addColumn<QString>("error");
    const QByteArray bomb = bombPng();
    // Guards the test itself: the bomb has to be small on the disk for its declared size to be the
    // danger.
    QVERIFY(bomb.size() < 200 * 1000);
    QTest::newRow("bomb refused by the guard")
        << bomb << QStringLiteral("b.png: is 30000 × 30000 pixels, over the cap of 256 megapixels");
    // 200 megapixels: under the cap, but four bytes a pixel are 800 MB.
    QTest::newRow("memory runs out past the guard")
        << grayPng(20000, 10000) << QStringLiteral("b.png: not enough memory to convert it");
}

void TestBatchJobs::oneFileOverTheAddressLimit()
{
#ifdef LUMO_SANITIZE_BUILD
    QSKIP("An address-space limit does not fit the sanitizers' shadow memory");
#endif
    QFETCH(QByteArray, png);
    QFETCH(QString, error);
    const QString prlimit = QStandardPaths::findExecutable("prlimit");
    if (prlimit.isEmpty())
        QSKIP("prlimit is not installed");
    // A lower hard limit already in place makes prlimit itself fail.
    QProcess probe;
    // Tries the same limit on a command that does nothing, so a machine that forbids it skips the
    // test and does not fail it.
    probe.start(prlimit, {"--as=1073741824", "true"});
    if (!probe.waitForFinished(30000) || probe.exitCode() != 0)
        QSKIP(qPrintable("a 1 GiB address-space limit cannot be set here: "
                         + QString::fromLocal8Bit(probe.readAllStandardError()).simplified()));
    // Good files stand before and after the difficult one in name, to show that it spoils neither.
    writeFile(tempPath("in/a.png"), pngBytes(colorImage(300, 200, 1)));
    writeFile(tempPath("in/b.png"), png);
    writeFile(tempPath("in/c.png"), pngBytes(colorImage(300, 200, 2)));
    QDir().mkpath(tempPath("dest"));

    QProcess process;
    // The limit applies to the child process alone, and the test keeps its own address space. With
    // one job, b.png does not share the memory with another conversion.
    process.start(prlimit, {"--as=1073741824", QCoreApplication::applicationDirPath() + "/batch_run", tempPath("in"),
                            tempPath("dest"), "1"});
    QVERIFY(process.waitForFinished(120000));
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    // Running out of memory must not end the process; the failure has to come back as the result
    // of one file.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    // batch_run returns 0 even when a file failed, so the count in its output is checked as well.
    QCOMPARE(process.exitCode(), 0);
    QVERIFY2(out.contains("files 3, failed 1"), qPrintable(out));
    QVERIFY2(out.contains(error), qPrintable(out));
    QStringList written;
    QDirIterator it(tempPath("dest"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        written << QFileInfo(it.next()).fileName();
    // QDirIterator promises no order.
    written.sort();
    QCOMPARE(written, QStringList({"a.png", "c.png"}));
}

void TestBatchJobs::notRegularFilesAreErrors_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("error");
    QTest::newRow("FIFO named directly") << "direct.png" << "is not a regular file but a FIFO";
    QTest::newRow("FIFO through a link") << "linked.png" << "is not a regular file but a FIFO";
    QTest::newRow("device through a link") << "zero.png" << "is not a regular file but a device";
}

void TestBatchJobs::notRegularFilesAreErrors()
{
    QFETCH(QString, name);
    QFETCH(QString, error);
    QVERIFY(QDir().mkpath(tempPath("in")));
    // All the special files exist in every row; the row decides which of them enters the batch.
    // Opening a FIFO that nobody writes to would block, and /dev/zero has no end, so the kind of
    // file has to be found out before reading, through links too.
    QVERIFY(::mkfifo(QFile::encodeName(tempPath("in/pipe")).constData(), 0600) == 0);
    QVERIFY(::mkfifo(QFile::encodeName(tempPath("in/direct.png")).constData(), 0600) == 0);
    QVERIFY(QFile::link(tempPath("in/pipe"), tempPath("in/linked.png")));
    QVERIFY(QFile::link("/dev/zero", tempPath("in/zero.png")));
    QVERIFY(QFile::link("/dev/zero", tempPath("in/zeros.bin")));
    writeFile(tempPath("in/good.png"), pngBytes(colorImage(80, 60, 3)));

    ConversionOptions o = options("dest", 2);
    // Lets zeros.bin take part in the copy phase.
    o.copyOther = true;
    BatchWorker worker;
    useOptions(worker, o);
    worker.setSourceUrls({QUrl::fromLocalFile(tempPath("in"))});
    worker.setPngFiles({tempPath("in/" + name), tempPath("in/good.png")});
    worker.setOtherFiles({tempPath("in/zeros.bin")});
    QSignalSpy copies(&worker, &BatchWorker::copyFinished);
    const Run run = runBatch(worker);

    QVERIFY2(run.errors.contains(name + ": " + error), qPrintable(run.errors));
    // The copy phase copies regular files only: no endless /dev/zero.
    QCOMPARE(copies.count(), 1);
    // No destination is reported for the copy, and the reason stands in the argument after it.
    QVERIFY(copies.first().at(1).toString().isEmpty());
    QVERIFY(copies.first().at(2).toString().contains("is not a regular file but a device"));
    // With a source URL set, the written path begins with the name of the source folder; tests
    // without one find the bare file name.
    QCOMPARE(tree(run.runFolder).keys(), QStringList{"in/good.png"});
}

void TestBatchJobs::keepDates_data()
{
    QTest::addColumn<bool>("keep");
    QTest::newRow("dates kept") << true;
    QTest::newRow("dates of now") << false;
}

void TestBatchJobs::keepDates()
{
    QFETCH(bool, keep);
    const QDateTime old(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);
    // Three ways into the destination, each of which has to treat the date alike: a picture to
    // reduce, a mono picture kept as source, and a text file copied.
    const QMap<QString, QByteArray> sources = {{"in/c.png", pngBytes(colorImage(90, 70, 5))},
                                               {"in/m.png", monoPng(2)},
                                               {"in/notes.txt", "text"}};
    for (auto it = sources.cbegin(); it != sources.cend(); ++it) {
        writeFile(tempPath(it.key()), it.value());
        QFile file(tempPath(it.key()));
        QVERIFY(file.open(QIODevice::ReadWrite));
        // setFileTime() needs an open file. The date is set after the content is written, as
        // writing would move it to the present.
        QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
    }
    ConversionOptions o = options("dest", 2);
    o.keepDates = keep;
    o.copyTexts = true;
    BatchWorker worker;
    useOptions(worker, o);
    worker.setSourceUrls({QUrl::fromLocalFile(tempPath("in"))});
    worker.setPngFiles({tempPath("in/c.png"), tempPath("in/m.png")});
    worker.setTextFiles({tempPath("in/notes.txt")});
    const Run run = runBatch(worker);

    const QStringList written = tree(run.runFolder).keys();
    QCOMPARE(written, QStringList({"in/c.png", "in/m.png", "in/notes.txt"}));
    for (const QString &name : written) {
        const QDateTime modified = QFileInfo(run.runFolder + name).lastModified().toUTC();
        // One comparison serves both rows: the times must be equal when dates are kept and must
        // differ when they are not.
        QCOMPARE(modified == old, keep);
    }
}

void TestBatchJobs::shardsTogetherWriteTheUnshardedRun()
{
    const QStringList files = makeMixedBatch();
    writeFile(tempPath("in/one/readme.txt"), "side file");
    // One setup for the whole run and for the shards, so they differ in the destination and the
    // shard number and in nothing else.
    auto configure = [&](BatchWorker &worker, const QString &destination) {
        ConversionOptions o = options(destination, 2);
        o.folderStructure = false;
        o.copyTexts = true;
        useOptions(worker, o);
        worker.setRunName("run");
        worker.setSourceUrls({QUrl::fromLocalFile(tempPath("in"))});
        worker.setPngFiles(vec(files));
        worker.setTextFiles({tempPath("in/one/readme.txt")});
    };
    BatchWorker whole;
    configure(whole, "whole");
    const Run all = runBatch(whole);

    QStringList shardResults;
    for (int k = 0; k < 3; ++k) {
        BatchWorker shard;
        configure(shard, "shards");
        // The shards are numbered 0 to 2. Each gets the full list of files and has to pick its own
        // part and still plan names as the whole run does.
        shard.setShard(k, 3);
        shardResults += runBatch(shard).results;
    }
    // The mixed batch has no failed file among clashing names, so the planned names are the ones written.
    const QMap<QString, QByteArray> expected = tree(all.runFolder);
    QVERIFY(expected.contains("readme.txt"));
    // The three shards write into one folder, one after another, so a name planned differently by
    // one of them would add or replace a file here.
    QCOMPARE(tree(tempPath("shards/run")).keys(), expected.keys());
    QVERIFY(tree(tempPath("shards/run")) == expected);
    // The shards' results follow one another shard by shard, so both lists are sorted before the
    // comparison. Equality also shows that no file was reported twice or left out.
    shardResults.sort();
    QStringList allResults = all.results;
    allResults.sort();
    QCOMPARE(shardResults, allResults);
}

void TestBatchJobs::fullDestinationWithoutWaiting()
{
    QStringList files;
    for (int i = 0; i < 4; ++i) {
        files << tempPath(QString("in/f%1.png").arg(i));
        writeFile(files.last(), pngBytes(colorImage(100, 80, quint32(i))));
    }
    // With a single job, no second file is in hand when the space runs out.
    ConversionOptions o = options("dest", 1);
    FillingDiskWorker worker;
    useOptions(worker, o);
    // Without waiting, the batch has to end by itself. A paused batch would block this test, since
    // the worker runs in its thread.
    worker.setWaitForSpace(false);
    worker.setPngFiles(vec(files));
    // Runs inside the emission for the first file, so the probe reports 0 from then on.
    connect(&worker, &BatchWorker::fileFinished, &worker, [&worker] { worker.room.storeRelaxed(0); });
    QSignalSpy full(&worker, &BatchWorker::spaceExhausted);
    QSignalSpy paused(&worker, &BatchWorker::notEnoughtFreeSpace);
    QSignalSpy done(&worker, &BatchWorker::fileFinished);
    const Run run = runBatch(worker);

    QCOMPARE(paused.count(), 0);
    QCOMPARE(full.count(), 1);
    // The signal carries a path inside the run folder and a positive number of bytes.
    QVERIFY(full.first().at(0).toString().startsWith(run.runFolder));
    QVERIFY(full.first().at(1).toLongLong() > 0);
    // What was written stays; the rest is listed as not done.
    QCOMPARE(tree(run.runFolder).keys(), QStringList{"f0.png"});
    QCOMPARE(done.count(), 4);
    QCOMPARE(resultOf(done.at(0)).outcome, FileResult::Outcome::Converted);
    for (int i = 1; i < 4; ++i)
        QCOMPARE(resultOf(done.at(i)).outcome, FileResult::Outcome::NotDone);
}

void TestBatchJobs::colourChunksCarried_data()
{
    QTest::addColumn<bool>("highFidelity");
    QTest::newRow("classic road") << false;
    QTest::newRow("high-fidelity road") << true;
}

void TestBatchJobs::colourChunksCarried()
{
    QFETCH(bool, highFidelity);
    QByteArray gamma;
    // PNG stores gamma times 100000, so this is a gamma of 1.
    QDataStream(&gamma, QIODevice::WriteOnly) << quint32(100000);
    QByteArray density; // 300 dpi
    // 300 / 0.0254 = 11811 pixels per metre, for both axes; the unit byte 1 stands for the metre.
    QDataStream(&density, QIODevice::WriteOnly) << quint32(11811) << quint32(11811) << quint8(1);
    const QByteArray carried = chunk("gAMA", gamma) + chunk("pHYs", density);
    // Blocks of 180 colours, which both roads reproduce well enough to write a result.
    QImage smooth(120, 90, QImage::Format_RGB32);
    // Blocks of 8 x 8 pixels: x / 8 runs from 0 to 14 and y / 8 from 0 to 11, so 15 x 12 = 180
    // colours, which fit a palette of 256.
    for (int y = 0; y < smooth.height(); ++y)
        for (int x = 0; x < smooth.width(); ++x)
            smooth.setPixel(x, y, qRgb(x / 8 * 16, y / 8 * 16, 128));
    // A long text chunk makes the source larger than any result; it is not carried.
    const QByteArray text = chunk("tEXt", "Comment" + QByteArray(1, '\0') + QByteArray(40000, 'x'));
    writeFile(tempPath("in/tagged.png"), withChunks(pngBytes(smooth), carried + text));
    writeFile(tempPath("in/plain.png"), pngBytes(colorImage(120, 90, 5)));
    ConversionOptions o = options("dest", 2);
    o.road = highFidelity ? FileResult::Road::HighFidelity : FileResult::Road::Classic;
    BatchWorker worker;
    useOptions(worker, o);
    worker.setPngFiles({tempPath("in/tagged.png"), tempPath("in/plain.png")});
    QSignalSpy done(&worker, &BatchWorker::fileFinished);
    const Run run = runBatch(worker);

    QCOMPARE(done.count(), 2);
    // Results come in list order, so index 0 is the tagged picture and index 1 the plain one.
    const FileResult tagged = resultOf(done.at(0));
    QCOMPARE(tagged.outcome, FileResult::Outcome::Converted);
    QCOMPARE(tagged.road, highFidelity ? FileResult::Road::HighFidelity : FileResult::Road::Classic);
    QVERIFY(tagged.fidelity > 0 && tagged.fidelity <= 100);
    const QByteArray result = readFile(tagged.written);
    // The complete chunk is searched for, checksum included, so it has to arrive unchanged.
    QVERIFY(result.contains(chunk("gAMA", gamma)));
    QVERIFY(result.contains(chunk("pHYs", density)));
    QCOMPARE(QImage::fromData(result).dotsPerMeterX(), 11811);
    QVERIFY(!result.contains("tEXt"));
    // Chunks belong to their own file: the plain picture of the same batch must not pick up those
    // of its neighbour.
    QVERIFY(!readFile(resultOf(done.at(1)).written).contains("gAMA"));
}

void TestBatchJobs::animatedKeptAsSource()
{
    QByteArray control;
    // Two frames, repeated without end. The control chunk alone has to mark the file as animated,
    // for no further frames are added.
    QDataStream(&control, QIODevice::WriteOnly) << quint32(2) << quint32(0);
    const QByteArray animated = withChunks(pngBytes(colorImage(100, 80, 6)), chunk("acTL", control));
    writeFile(tempPath("in/moving.png"), animated);
    BatchWorker worker;
    useOptions(worker, options("dest", 2));
    worker.setPngFiles({tempPath("in/moving.png")});
    QSignalSpy done(&worker, &BatchWorker::fileFinished);
    const Run run = runBatch(worker);

    const FileResult result = resultOf(done.first());
    QCOMPARE(result.outcome, FileResult::Outcome::KeptSource);
    QCOMPARE(result.reason, QStringLiteral("animated"));
    // Keeping an animation is a decision and not a failure, so neither the result nor the log
    // holds an error.
    QVERIFY(result.error.isEmpty());
    QVERIFY(run.errors.isEmpty());
    // Byte for byte the source, not a file encoded again.
    QCOMPARE(readFile(result.written), animated);
}

// The sizes shown while the batch runs are those of the files written, never
// of a classic result that was discarded.
void TestBatchJobs::totalsCountWhatWasWritten_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<int>("road");
    // The three rows send the same picture through the three answers to a result that looks
    // different.
    QTest::newRow("rescued") << int(ConversionOptions::IfDifferent::HighFidelity)
                             << int(FileResult::Outcome::Converted) << int(FileResult::Road::HighFidelity);
    QTest::newRow("source kept") << int(ConversionOptions::IfDifferent::Source) << int(FileResult::Outcome::KeptSource)
                                 << int(FileResult::Road::Classic);
    QTest::newRow("written anyway") << int(ConversionOptions::IfDifferent::Write) << int(FileResult::Outcome::Converted)
                                    << int(FileResult::Road::Classic);
}

void TestBatchJobs::totalsCountWhatWasWritten()
{
    QFETCH(int, mode);
    QFETCH(int, outcome);
    QFETCH(int, road);
    // Stored uncompressed, so that a dithered rescue is still smaller.
    writeFile(tempPath("in/glow.png"), pngBytes(glowImage(160), 100));
    ConversionOptions o = options("dest", 1);
    o.ifDifferent = ConversionOptions::IfDifferent(mode);
    BatchWorker worker;
    useOptions(worker, o);
    worker.setPngFiles({tempPath("in/glow.png")});
    QSignalSpy done(&worker, &BatchWorker::fileFinished);
    QSignalSpy sizes(&worker, &BatchWorker::totalProgressSizes);
    runBatch(worker);

    const FileResult result = resultOf(done.first());
    QCOMPARE(int(result.outcome), outcome);
    QCOMPARE(int(result.road), road);
    // Rescued means that the file ended on the high-fidelity road, which only the first row
    // expects.
    QCOMPARE(result.rescued, road == int(FileResult::Road::HighFidelity));
    // A result that differs is flagged when it is written anyway, not when it was rescued or
    // replaced by the source.
    QCOMPARE(result.flagged, mode == int(ConversionOptions::IfDifferent::Write));
    // The last signal holds the final sums. With one file, they have to equal the sizes of the
    // source and of the written file on the disk.
    QCOMPARE(sizes.last().at(0).toLongLong(), QFileInfo(tempPath("in/glow.png")).size());
    QCOMPARE(sizes.last().at(1).toLongLong(), QFileInfo(result.written).size());
    QCOMPARE(result.bytesAfter, QFileInfo(result.written).size());
    if (result.rescued) {
        // The fidelity of the discarded classic result is kept beside that of the rescue: the
        // first has to lie below 50, the second at 50 or above.
        QVERIFY(result.classicFidelity >= 0 && result.classicFidelity < 50);
        QVERIFY(result.fidelity >= 50);
        QCOMPARE(result.target, 98);
        // The target may be missed; what counts is that the flag agrees with the fidelity
        // reported.
        QCOMPARE(result.targetReached, result.fidelity >= 98);
    }
}

// The classic road's file lists only the colours its pixels use, and tRNS
// only up to the last translucent one.
void TestBatchJobs::classicPaletteHoldsOnlyUsedEntries()
{
    QImage image(64, 48, QImage::Format_ARGB32);
    // Four opaque colours and one fully transparent, laid out below in 8 x 8 blocks. There are 8 x
    // 6 = 48 blocks, so all five occur.
    const QRgb colours[5] = {qRgb(200, 0, 0), qRgb(0, 200, 0), qRgb(0, 0, 200), qRgb(250, 250, 0), qRgba(0, 0, 0, 0)};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, colours[(x / 8 + y / 8) % 5]);
    // Decoders stop at the image end, so the zeros change no pixel. They make the source larger
    // than its result, which could otherwise be kept as source.
    writeFile(tempPath("in/five.png"), pngBytes(image) + QByteArray(20000, '\0'));
    ConversionOptions o = options("dest", 1);
    // Up to 256 colours are allowed, so a palette of five entries shows that the unused ones were
    // left out.
    o.colors = 256;
    BatchWorker worker;
    useOptions(worker, o);
    worker.setPngFiles({tempPath("in/five.png")});
    const Run run = runBatch(worker);
    const QByteArray png = readFile(run.runFolder + "five.png");
    QMap<QByteArray, int> lengths;
    // Walks the chunks from behind the 8-byte signature. A chunk takes 12 bytes besides its data:
    // length, type and checksum. The condition keeps the reads of length and type inside the file.
    for (int at = 8; at + 12 <= png.size();) {
        const int length = int(qFromBigEndian<quint32>(png.constData() + at));
        // A type that occurs several times keeps its last length, which does no harm to PLTE and
        // tRNS, as a PNG has at most one of each.
        lengths.insert(png.mid(at + 4, 4), length);
        at += 12 + length;
    }
    // Three bytes an entry, 15 for the five colours. A missing chunk would give 0.
    QCOMPARE(lengths.value("PLTE"), 5 * 3);
    // A single alpha byte suffices only if the transparent colour is the first entry of the
    // palette; entries beyond the chunk count as opaque.
    QCOMPARE(lengths.value("tRNS"), 1);
}

// The lossless road, and a source kept on a lossy road written through it:
// the file holds exactly the source's pixels in fewer bytes.
void TestBatchJobs::exactResults_data()
{
    QTest::addColumn<int>("road");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("reason");
    QTest::newRow("lossless road") << int(FileResult::Road::Lossless) << int(FileResult::Outcome::Converted)
                                   << QString();
    // The reduction is rejected for its fidelity, and the source is then written again without
    // loss, so the outcome is KeptSource although the file has become smaller.
    QTest::newRow("classic, kept losslessly") << int(FileResult::Road::Classic)
                                              << int(FileResult::Outcome::KeptSource) << QStringLiteral("fidelity");
}

void TestBatchJobs::exactResults()
{
    QFETCH(int, road);
    QFETCH(int, outcome);
    QFETCH(QString, reason);
    // Converted to the format used in the last check, because images of different formats do not
    // compare as equal.
    const QImage image = colorImage(90, 70, 3).convertToFormat(QImage::Format_ARGB32);
    // Bytes after the image end: the decoder ignores them, the lossless road drops them.
    const QByteArray source = pngBytes(image) + QByteArray(5000, '\0');
    writeFile(tempPath("in/e.png"), source);
    ConversionOptions o = options("dest", 1);
    o.road = FileResult::Road(road);
    o.minFidelity = 100; // no reduction is kept
    o.keptLossless = true;
    BatchWorker worker;
    useOptions(worker, o);
    worker.setPngFiles({tempPath("in/e.png")});
    QSignalSpy done(&worker, &BatchWorker::fileFinished);
    const Run run = runBatch(worker);
    const FileResult result = resultOf(done.first());
    QCOMPARE(int(result.outcome), outcome);
    QCOMPARE(result.reason, reason);
    // The lossless road itself gives no reason and does not count as a source kept losslessly.
    QCOMPARE(result.keptLossless, !reason.isEmpty());
    // The 5000 bytes added at the end give room for a saving even if the pixels cannot be packed
    // any better.
    QVERIFY(result.bytesAfter < source.size());
    if (o.road == FileResult::Road::Lossless)
        QCOMPARE(result.fidelity, 100.0);
    // Compares the decoded pixels, so any way of storing them is accepted as long as none has
    // changed.
    QCOMPARE(QImage(run.runFolder + "e.png").convertToFormat(QImage::Format_ARGB32), image);
}

LUMO_TEST_MAIN(TestBatchJobs)
#include "tst_batchjobs.moc"
