// The lossless writer alone, for tuning: every PNG file of a folder read,
// encoded at one effort on some threads and checked, with the process's CPU
// seconds of each step and the encoder's wall seconds. With a reference folder
// (a peer's results under the same names), its bytes stand beside ours. A file
// not made smaller counts with its source's bytes, as a batch keeps it.
// usage: lumo-lossless-bench SOURCE_DIR [EFFORT] [REFERENCE_DIR] [THREADS]

#include "PngChunks.h"
#include "PngLossless.h"
#include "PngReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

// Joins whole seconds and nanoseconds: 2 s and 500,000,000 ns give 2.5. Only differences between
// two readings of the same clock are used.
double seconds(clockid_t clock)
{
    timespec t;
    clock_gettime(clock, &t);
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}

// Adds up the time of all threads in the process, so an encode on several threads can show more
// CPU seconds than wall seconds.
double cpuSeconds()
{
    return seconds(CLOCK_PROCESS_CPUTIME_ID);
}

// A file that cannot be opened gives an empty array, just as an empty file does.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Sums over the files that could be read: sizes in bytes, times in seconds. encodeWall is the only
// one taken from the wall clock.
struct Totals
{
    qint64 source = 0;
    qint64 ours = 0;
    qint64 reference = 0;
    double read = 0;
    double encode = 0;
    double encodeWall = 0;
    double verify = 0;
    int mismatched = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2 || argc > 5) {
        std::fprintf(stderr, "usage: %s SOURCE_DIR [EFFORT] [REFERENCE_DIR] [THREADS]\n", argv[0]);
        return 2;
    }
    const QDir sources(QString::fromLocal8Bit(argv[1]));
    PngLossless::Options options;
    // atoi turns text that is no number into 0, and the value is passed on unchanged.
    options.effort = argc > 2 ? std::atoi(argv[2]) : 2;
    const QString reference = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    options.threads = argc > 4 ? std::atoi(argv[4]) : 1;
    Totals totals;
    std::printf("%-44s %10s %10s %10s %8s %8s %8s %8s\n", "file", "source", "ours", "reference", "read s", "encode s",
                "wall s", "verify s");
    for (const QString &name : sources.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name)) {
        const QByteArray bytes = readFile(sources.filePath(name));
        double t0 = cpuSeconds();
        PngSamples samples;
        QString error;
        const QSize size = PngReader::declaredSize(bytes);
        // The width is widened before the multiplication: 50,000 x 50,000 is 2,500,000,000, more
        // than a 32-bit int holds.
        if (!PngReader(qint64(size.width()) * size.height()).samples(bytes, samples, error)) {
            std::printf("%-44s unreadable: %s\n", qPrintable(name), qPrintable(error));
            // A skipped file enters none of the totals and does not change the exit code.
            continue;
        }
        const PngChunks chunks = PngChunks::fromPng(bytes);
        // options is reused from file to file, so both flags are set anew each time. Parsing the
        // chunks still counts as reading, since t1 is taken afterwards.
        options.grayProfile = chunks.hasGrayProfile();
        options.colourProfile = chunks.hasColourProfile();
        double t1 = cpuSeconds();
        const double w1 = seconds(CLOCK_MONOTONIC);
        const QByteArray encoded = PngLossless::encode(samples, chunks.bytes(), options);
        const double wall = seconds(CLOCK_MONOTONIC) - w1;
        double t2 = cpuSeconds();
        // An empty result is not verified and counts as a mismatch.
        const bool exact = !encoded.isEmpty() && PngLossless::verify(encoded, samples, false);
        double t3 = cpuSeconds();
        totals.mismatched += exact ? 0 : 1;
        // For a source of 1000 bytes, an exact result of 900 counts as 900, one of 1100 as 1000,
        // and a mismatch as 1000.
        const qint64 ours = exact ? std::min<qint64>(encoded.size(), bytes.size()) : bytes.size();
        // Starts at the source size, so a missing or larger reference counts as the source, the
        // same rule as for our own bytes.
        qint64 ref = bytes.size();
        if (!reference.isEmpty() && QFile::exists(reference + QLatin1Char('/') + name))
            ref = std::min<qint64>(ref, QFileInfo(reference + QLatin1Char('/') + name).size());
        totals.source += bytes.size();
        totals.ours += ours;
        totals.reference += ref;
        totals.read += t1 - t0;
        totals.encode += t2 - t1;
        totals.encodeWall += wall;
        totals.verify += t3 - t2;
        std::printf("%-44s %10d %10lld %10lld %8.3f %8.3f %8.3f %8.3f%s\n", qPrintable(name.left(44)),
                    int(bytes.size()), ours, ref, t1 - t0, t2 - t1, wall, t3 - t2, exact ? "" : "  MISMATCH");
    }
    std::printf("%-44s %10lld %10lld %10lld %8.3f %8.3f %8.3f %8.3f\n", "total", totals.source, totals.ours,
                totals.reference, totals.read, totals.encode, totals.encodeWall, totals.verify);
    // Below 1 means our files are smaller in total. The divisor is at least 1, so a folder with no
    // readable file prints 0.
    std::printf("ours / reference: %.4f; files that did not verify: %d\n",
                double(totals.ours) / double(std::max<qint64>(1, totals.reference)), totals.mismatched);
    // A mismatch fails the run, so a script can notice it.
    return totals.mismatched ? 1 : 0;
}
