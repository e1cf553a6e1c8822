// Tuning aid for the high-fidelity road: reduces every PNG file of a folder
// with HighFidelityReducer at the product's defaults, encodes the result with
// PngEncoder and writes it into an output folder, ready for
// ../shared/measure/quality.py. Like a batch, a result that is larger than its
// source or scores below Fidelity::LooksDifferentBelow gives way to the ordered
// map beside a dithered one, else to the source. Prints per file the
// colours, the fidelity, the bytes and the time.
//
// usage: lumo-hifi-bench INPUT_FOLDER OUTPUT_FOLDER [TARGET] [COLORS] [--no-dither]

#include "Fidelity.h"
#include "HighFidelityReducer.h"
#include "PngEncoder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool dither = !args.removeAll(QStringLiteral("--no-dither"));
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: lumo-hifi-bench INPUT_FOLDER OUTPUT_FOLDER [TARGET] [COLORS] [--no-dither]\n");
        return 2;
    }
    const QDir input(args[0]);
    const QDir output(args[1]);
    QDir().mkpath(output.path());
    const int target = args.size() > 2 ? args[2].toInt() : 98;
    const int colors = args.size() > 3 ? args[3].toInt() : 256;

    qint64 before = 0, after = 0;
    double seconds = 0;
    const QStringList names = input.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    std::printf("%-34s %6s %8s %10s %10s %8s\n", "file", "colors", "fidelity", "in", "out", "ms");
    for (const QString &name : names) {
        QFile file(input.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray source = file.readAll();
        QElapsedTimer timer;
        timer.start();
        const QImage image = QImage::fromData(source);
        MGraphX::HighFidelityReducer reducer(image);
        reducer.setDither(dither);
        reducer.setTarget(target);
        const QImage reduced = reducer.reduce(colors);
        const auto written = [&source](const QByteArray &bytes, double fidelity) {
            return !bytes.isEmpty() && bytes.size() < source.size() && fidelity >= MGraphX::Fidelity::LooksDifferentBelow;
        };
        QByteArray bytes = PngEncoder::encode(reduced, PngChunks::fromPng(source));
        double fidelity = reducer.fidelity();
        int colors = reduced.colorCount();
        // A dithered map the source would replace gives way to the ordered one, as in a batch.
        if (!written(bytes, fidelity) && !reducer.orderedMap().isNull()) {
            const QByteArray ordered = PngEncoder::encode(reducer.orderedMap(), PngChunks::fromPng(source));
            if (written(ordered, reducer.orderedFidelity())) {
                bytes = ordered;
                fidelity = reducer.orderedFidelity();
                colors = reducer.orderedMap().colorCount();
            }
        }
        const double ms = timer.nsecsElapsed() / 1e6;
        if (!written(bytes, fidelity))
            bytes = source;
        QFile out(output.filePath(name));
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(out.fileName()));
            return 1;
        }
        before += source.size();
        after += bytes.size();
        seconds += ms / 1000;
        std::printf("%-34s %6d %8.2f %10lld %10lld %8.0f\n", qPrintable(name), colors, fidelity,
                    qint64(source.size()), qint64(bytes.size()), ms);
    }
    std::printf("total %lld -> %lld bytes (%.1f %% reduced), %.2f s\n", before, after,
                before ? 100.0 - 100.0 * after / before : 0.0, seconds);
    return 0;
}
