// Measures the per-file road of the batch (decode, reduce, encode) on a folder
// of PNG files, one thread, and runs pngquant on the same files for comparison.
// Prints megapixels per second per road and stage, where the reducer spends its
// time, and the peak memory of a reduction per image size.

#include "ColorReducer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QCoreApplication>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThreadPool>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <malloc.h>

namespace {

// Repetitions of each kind of reduction per file; decoding and encoding are timed once.
constexpr int Runs = 3;

// The measurements of one file. Times are wall-clock seconds unless marked as CPU time, and a zero
// stands for a stage that was not measured.
struct Sample
{
    QString name;
    QString road;
    QSize size;
    double decode = 0;       // seconds
    double histogram = 0;    // reducer construction: 32-bit copy and histogram
    double partition = 0;    // median cut, until the last partition pass
    double palette = 0;      // palette, tables and planar posterizing
    double mapping = 0;      // dithering or inverse map, with the indexed numbering
    double reduceMapped = 0; // construction and reduce, dithering off
    double firstDithered = 0; // construction and reduce of the first dithered run
    // Leaves out the construction, unlike reduceMapped; the full dithered time is histogram +
    // reduceDithered.
    double reduceDithered = 0;
    double cpuMapped = 0;    // the same two, in CPU time of this thread
    double cpuDithered = 0;
    // Includes writing the file to disk.
    double encode = 0;
    double pngquant = 0;
    // Growth of resident memory above the level just before the reduction, the largest of the
    // runs.
    qint64 peakBytes = 0;
    double megapixels() const { return double(size.width()) * size.height() / 1e6; }
};

// CPU time of the calling thread: unlike wall time it does not grow while
// other processes hold the cores.
double threadSeconds()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}

// Returns the number after a field name: for "VmRSS:" the line "VmRSS:   12345 kB" gives 12345.
// The name must include its colon, or the colon would end up in the number. An unreadable file or
// a missing field gives 0.
qint64 statusKilobytes(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// Resets the peak resident size of this process (Linux 4.0 and later).
void resetPeak()
{
    // Hand freed memory back first, so that reuse does not hide a reduction's needs.
    malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// The two tests differ in kind: gray is decided by the colours, alpha by the image format. A fully
// opaque picture in a format with alpha therefore still counts as "+alpha".
QString roadOf(const QImage &image)
{
    QString road = image.allGray() ? QStringLiteral("gray") : QStringLiteral("colour");
    if (image.hasAlphaChannel())
        road += QStringLiteral("+alpha");
    return road;
}

// One dithered reduction with its stages taken from the progress values: the
// partition reports 0…9 per pass, the diffusion 10…99 per column.
QImage reduceWithStages(const QImage &image, Sample &s)
{
    QElapsedTimer timer;
    timer.start();
    MGraphX::ColorReducer reducer(image);
    s.histogram = timer.nsecsElapsed() / 1e9;
    qint64 start = 0, lastPartition = -1, firstColumn = -1;
    // The handler runs inside reduce(), on this thread. It overwrites lastPartition with each
    // value below 10 but keeps only the first time a value of 10 or more arrives, so the gap
    // between the two is the palette stage.
    QObject::connect(&reducer, &MGraphX::ColorReducer::progress, [&](int value) {
        const qint64 now = timer.nsecsElapsed();
        if (value < 10)
            lastPartition = now;
        else if (firstColumn < 0)
            firstColumn = now;
    });
    // Restarting the count here keeps the construction out of the stages. With start at 20 ms, the
    // last partition report at 50, the first column at 80 and the end at 200, the stages are 30,
    // 30 and 120 ms, which add up to the 180 ms of reduceDithered.
    start = timer.nsecsElapsed();
    const QImage result = reducer.reduce(256);
    const qint64 end = timer.nsecsElapsed();
    s.reduceDithered = (end - start) / 1e9;
    s.partition = (lastPartition - start) / 1e9;
    s.palette = (firstColumn - lastPartition) / 1e9;
    s.mapping = (end - firstColumn) / 1e9;
    return result;
}

// Takes a copy because it sorts. An even count averages the middle two: 4, 1, 3, 2 gives 2.5.
double median(QVector<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const int n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Wall time of a whole pngquant process, so its start-up, decoding and writing are included.
double runPngquant(const QString &program, const QString &source, const QString &target)
{
    QProcess process;
    QElapsedTimer timer;
    timer.start();
    // The "--" ends the options, so a source name that begins with a dash is still taken as a
    // file.
    process.start(program, {QStringLiteral("256"), QStringLiteral("--force"), QStringLiteral("--output"), target,
                            QStringLiteral("--"), source});
    // -1 waits without a time limit; the default would give up on a slow file after 30 seconds.
    process.waitForFinished(-1);
    return timer.nsecsElapsed() / 1e9;
}

// Takes one file down the whole road: decode, the mapped runs, the dithered runs, then encoding
// the last dithered result. An empty pngquant path skips the comparison and leaves its time at 0.
Sample measure(const QString &path, const QString &outFolder, const QString &pngquant)
{
    Sample s;
    s.name = QFileInfo(path).fileName();
    QElapsedTimer timer;
    timer.start();
    const QImage image(path);
    s.decode = timer.nsecsElapsed() / 1e9;
    s.size = image.size();
    s.road = roadOf(image);

    // Reductions are timed as the fastest of a few runs; the whole road below
    // counts the first dithered run, as a batch meets it.
    for (int run = 0; run < Runs; ++run) {
        const double cpu = threadSeconds();
        timer.restart();
        MGraphX::ColorReducer reducer(image);
        reducer.setDither(false);
        reducer.reduce(256);
        const double wall = timer.nsecsElapsed() / 1e9;
        // The first run is taken unconditionally, because the field starts at 0 and no time is
        // below that.
        if (run == 0 || wall < s.reduceMapped) {
            s.reduceMapped = wall;
            // The CPU time belongs to the run with the best wall time; it is not a minimum of its
            // own.
            s.cpuMapped = threadSeconds() - cpu;
        }
    }

    QImage result;
    for (int run = 0; run < Runs; ++run) {
        Sample stages;
        // The order matters: reset the peak, note the current level, reduce, then read the peak.
        // The decoded image and the previous run's result are already in the baseline and so are
        // not charged to this reduction.
        resetPeak();
        const qint64 baseline = statusKilobytes("VmRSS:");
        const double cpu = threadSeconds();
        result = reduceWithStages(image, stages);
        stages.cpuDithered = threadSeconds() - cpu;
        stages.peakBytes = (statusKilobytes("VmHWM:") - baseline) * 1024;
        if (run == 0)
            s.firstDithered = stages.histogram + stages.reduceDithered;
        // Construction and reduction together decide which run is fastest. All its stage times are
        // taken over as a set, so that they still add up to its total.
        if (run == 0 || stages.histogram + stages.reduceDithered < s.histogram + s.reduceDithered) {
            s.histogram = stages.histogram;
            s.partition = stages.partition;
            s.palette = stages.palette;
            s.mapping = stages.mapping;
            s.reduceDithered = stages.reduceDithered;
            s.cpuDithered = stages.cpuDithered;
        }
        // Unlike the times, memory keeps the worst run.
        s.peakBytes = qMax(s.peakBytes, stages.peakBytes);
    }

    // The prefixes keep this file and pngquant's apart, since both go to the same folder under the
    // source's name.
    const QString target = outFolder + QStringLiteral("/lumo-") + s.name;
    timer.restart();
    // Quality 0 asks Qt's PNG writer for its strongest compression.
    result.save(target, "PNG", 0);
    s.encode = timer.nsecsElapsed() / 1e9;

    if (!pngquant.isEmpty())
        s.pngquant = runPngquant(pngquant, path, outFolder + QStringLiteral("/pq-") + s.name);
    return s;
}

void printRoads(const QVector<Sample> &samples)
{
    // Holds pointers into samples, which must not change while the table is built.
    QMap<QString, QVector<const Sample *>> roads;
    for (const Sample &s : samples) {
        roads[s.road].append(&s);
        // Each file counts twice, once under its own road and once under "all".
        roads[QStringLiteral("all")].append(&s);
    }
    std::printf("\nMedian megapixels per second per road (one thread)\n");
    std::printf("%-13s %5s %8s %10s %10s %8s | %8s %8s | %9s %9s %9s %9s\n", "road", "files", "decode", "reduce+d",
                "reduce-d", "encode", "cpu +d", "cpu -d", "histogram", "partition", "palette", "mapping");
    for (auto it = roads.cbegin(); it != roads.cend(); ++it) {
        QVector<double> decode, dithered, mapped, encode, cpuDithered, cpuMapped;
        // These are sums, so slow files weigh more in the stage shares, whereas the speed columns
        // are medians in which each file counts once.
        double histogram = 0, partition = 0, palette = 0, mapping = 0;
        for (const Sample *s : it.value()) {
            // A rate per file: 3 megapixels decoded in 0.05 s gives 60.
            decode.append(s->megapixels() / s->decode);
            dithered.append(s->megapixels() / (s->histogram + s->reduceDithered));
            mapped.append(s->megapixels() / (s->reduceMapped));
            encode.append(s->megapixels() / s->encode);
            cpuDithered.append(s->megapixels() / s->cpuDithered);
            cpuMapped.append(s->megapixels() / s->cpuMapped);
            histogram += s->histogram;
            partition += s->partition;
            palette += s->palette;
            mapping += s->mapping;
        }
        // The four stages make up the full dithered time, so their shares add up to 100 percent
        // before rounding.
        const double total = histogram + partition + palette + mapping;
        std::printf("%-13s %5d %8.1f %10.1f %10.1f %8.1f | %8.1f %8.1f | %8.0f%% %8.0f%% %8.0f%% %8.0f%%\n",
                    qPrintable(it.key()), int(it.value().size()), median(decode), median(dithered), median(mapped),
                    median(encode), median(cpuDithered), median(cpuMapped), 100 * histogram / total, 100 * partition / total, 100 * palette / total, 100 * mapping / total);
    }
    std::printf("(reduce+d / reduce-d: reducer construction and reduce(256) with / without dithering, wall time;\n"
                " cpu +d / cpu -d: the same in CPU time of the thread; the last four columns split the\n"
                " dithered reduction's wall time, summed over the road)\n");
}

void printWholeRoad(const QVector<Sample> &samples, bool withPngquant)
{
    double decode = 0, reduce = 0, encode = 0, pngquant = 0;
    for (const Sample &s : samples) {
        decode += s.decode;
        // Uses the first dithered run, not the fastest, since a batch reduces each file once.
        reduce += s.firstDithered;
        encode += s.encode;
        pngquant += s.pngquant;
    }
    // The mapped runs are left out, as they are an alternative to the dithered ones. In the ratio
    // below, a value under 1 means this road took less time than pngquant.
    const double road = decode + reduce + encode;
    std::printf("\nWhole road over %d files: %.2f s (decode %.2f s, reduce %.2f s, encode %.2f s)\n",
                int(samples.size()), road, decode, reduce, encode);
    if (withPngquant)
        std::printf("pngquant 256 on the same files: %.2f s; ratio lumo / pngquant = %.2f\n", pngquant, road / pngquant);
    else
        std::printf("pngquant not found: no comparison\n");
}

void printMemory(const QVector<Sample> &samples)
{
    std::printf("\nPeak memory of one dithered reduction (above the decoded image)\n");
    std::printf("%-36s %12s %10s %14s\n", "file", "size", "peak MB", "32-bit copies");
    QVector<const Sample *> sorted;
    for (const Sample &s : samples)
        sorted.append(&s);
    // Sorts pointers by pixel count, which leaves the caller's samples in file order.
    std::sort(sorted.begin(), sorted.end(), [](const Sample *a, const Sample *b) { return a->megapixels() < b->megapixels(); });
    for (const Sample *s : sorted) {
        // Four bytes per pixel: 2000x1000 makes a copy of 8,000,000 bytes, so a peak of 20,000,000
        // prints as 19.1 MB and 2.50 copies.
        const double copy = double(s->size.width()) * s->size.height() * 4;
        std::printf("%-36s %5dx%-6d %10.1f %14.2f\n", qPrintable(s->name), s->size.width(), s->size.height(),
                    s->peakBytes / 1048576.0, s->peakBytes / copy);
    }
}

// A 20-megapixel picture made from the largest file of the folder.
void measureLarge(const QVector<Sample> &samples, const QString &folder, const QString &outFolder)
{
    // Stays null when the folder has only gray pictures, and the measurement is then skipped. The
    // prefix test also admits "colour+alpha".
    const Sample *largest = nullptr;
    for (const Sample &s : samples)
        if (s.road.startsWith(QLatin1String("colour")) && (!largest || s.megapixels() > largest->megapixels()))
            largest = &s;
    if (!largest)
        return;
    // Loaded again because a Sample keeps no pixels. The size is forced without regard to the
    // aspect ratio: 5477 * 3652 = 20,002,004 pixels.
    const QImage large = QImage(folder + QLatin1Char('/') + largest->name).scaled(5477, 3652);
    const QString path = outFolder + QStringLiteral("/large.png");
    large.save(path, "PNG", 0);
    // The empty program path turns pngquant off for this picture.
    const Sample s = measure(path, outFolder, QString());
    std::printf("\n20-megapixel picture (%s scaled to %dx%d): reduce %.2f s dithered (%.1f MP/s), %.2f s mapped "
                "(%.1f MP/s), peak %.0f MB = %.2f 32-bit copies\n",
                qPrintable(largest->name), s.size.width(), s.size.height(), s.histogram + s.reduceDithered,
                s.megapixels() / (s.histogram + s.reduceDithered), s.reduceMapped,
                s.megapixels() / (s.reduceMapped), s.peakBytes / 1048576.0,
                s.peakBytes / (s.megapixels() * 4e6));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER_OF_PNG_FILES\n", argv[0]);
        return 2;
    }
    // Set before the first reduction, so that work handed to the global pool runs on one thread at
    // a time.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    if (files.isEmpty()) {
        std::fprintf(stderr, "no PNG files in %s\n", argv[1]);
        return 1;
    }
    // Empty when the program is not on the search path; measure() and the summary both take that
    // as the sign to leave the comparison out.
    const QString pngquant = QStandardPaths::findExecutable(QStringLiteral("pngquant"));
    // Receives the encoded files and is deleted with its content when main returns.
    QTemporaryDir out;

    QVector<Sample> samples;
    std::printf("%-36s %-13s %11s %8s %9s %9s %8s %9s\n", "file", "road", "size", "decode", "reduce+d", "reduce-d",
                "encode", "pngquant");
    for (const QString &file : files) {
        const Sample s = measure(folder + QLatin1Char('/') + file, out.path(), pngquant);
        // A file that could not be decoded has an empty size. It is dropped here, before its zero
        // pixel count can enter the medians and memory ratios.
        if (s.size.isEmpty())
            continue;
        samples.append(s);
        std::printf("%-36s %-13s %5dx%-5d %7.3fs %8.3fs %8.3fs %7.3fs %8.3fs\n", qPrintable(s.name), qPrintable(s.road),
                    s.size.width(), s.size.height(), s.decode, s.histogram + s.reduceDithered,
                    s.reduceMapped, s.encode, s.pngquant);
        // Shows each row as soon as its file is done, even when the output goes to a pipe.
        std::fflush(stdout);
    }
    printRoads(samples);
    printWholeRoad(samples, !pngquant.isEmpty());
    printMemory(samples);
    measureLarge(samples, folder, out.path());
    return 0;
}
