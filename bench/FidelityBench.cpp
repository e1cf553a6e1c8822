// Scores every result against its source with the fidelity measure and times
// the measure alone (images decoded beforehand, as in the batch).
// usage: lumo-fidelity-bench SOURCE_DIR RESULT_DIR
// Prints "file score seconds" per file found in both folders, then the total
// measure time as "total-seconds S".

#include "Fidelity.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>

#include <cstdio>
#include <ctime>

namespace {

// CPU time of this thread: steady while other processes share the cores.
double threadSeconds()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SOURCE_DIR RESULT_DIR\n", argv[0]);
        return 2;
    }
    const QDir sources(QString::fromLocal8Bit(argv[1]));
    const QDir results(QString::fromLocal8Bit(argv[2]));
    double total = 0;
    for (const QString &name : results.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name)) {
        const QImage source(sources.filePath(name));
        const QImage result(results.filePath(name));
        if (source.isNull() || result.isNull()) {
            std::fprintf(stderr, "%s: not readable in both folders\n", qPrintable(name));
            continue;
        }
        const double start = threadSeconds();
        const double score = MGraphX::Fidelity::score(source, result);
        const double seconds = threadSeconds() - start;
        total += seconds;
        std::printf("%s %.4f %.4f\n", qPrintable(name), score, seconds);
    }
    std::printf("total-seconds %.4f\n", total);
    return 0;
}
