// The encoder against Qt's PNG writer on the same indexed images: every PNG
// file of a folder reduced by the classic road (256 colours, dithering, as
// the batch does), then written by both. Qt's files go to OUT_DIR for an
// optimiser to work on.
// usage: lumo-encoder-bench SOURCE_DIR OUT_DIR
// Prints per file: bytes by Qt, bytes by PngEncoder, whether ours decodes to
// the same pixels, and the seconds each encoder took; then the totals.

#include "ColorReducer.h"
#include "PngChunks.h"
#include "PngEncoder.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImageWriter>

#include <cstdio>
#include <ctime>

namespace {

double threadSeconds()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}

QByteArray qtPng(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setQuality(0);
    writer.write(image);
    return bytes;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SOURCE_DIR OUT_DIR\n", argv[0]);
        return 2;
    }
    const QDir sources(QString::fromLocal8Bit(argv[1]));
    const QDir out(QString::fromLocal8Bit(argv[2]));
    qint64 qtTotal = 0, oursTotal = 0;
    double qtSeconds = 0, oursSeconds = 0;
    int larger = 0, mismatched = 0;
    std::printf("%-36s %10s %10s %7s %8s %8s %s\n", "file", "qt", "ours", "ours/qt", "qt s", "ours s", "verify");
    for (const QString &name : sources.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name)) {
        const QImage source(sources.filePath(name));
        if (source.isNull())
            continue;
        MGraphX::ColorReducer reducer(source);
        reducer.setDither(true);
        const QImage indexed = reducer.reduce(256);

        double start = threadSeconds();
        const QByteArray qt = qtPng(indexed);
        const double qtTime = threadSeconds() - start;
        start = threadSeconds();
        const QByteArray ours = PngEncoder::encode(indexed, PngChunks());
        const double oursTime = threadSeconds() - start;
        const bool same = PngEncoder::verify(ours, indexed);

        QFile file(out.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(qt) != qt.size())
            std::fprintf(stderr, "%s: cannot write Qt's file\n", qPrintable(name));
        qtTotal += qt.size();
        oursTotal += ours.size();
        qtSeconds += qtTime;
        oursSeconds += oursTime;
        larger += ours.size() > qt.size();
        mismatched += !same;
        std::printf("%-36s %10d %10d %7.3f %8.3f %8.3f %s\n", qPrintable(name), qt.size(), ours.size(),
                    double(ours.size()) / qt.size(), qtTime, oursTime, same ? "ok" : "MISMATCH");
        std::fflush(stdout);
    }
    std::printf("%-36s %10lld %10lld %7.3f %8.3f %8.3f\n", "total", qtTotal, oursTotal, double(oursTotal) / qtTotal,
                qtSeconds, oursSeconds);
    std::printf("files larger than Qt's: %d, pixel mismatches: %d\n", larger, mismatched);
    return larger || mismatched ? 1 : 0;
}
