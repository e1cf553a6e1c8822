#include "PngEncoder.h"

#include "PngChunkStream.h"
#include "PngDeflate.h"
#include "PngPalette.h"
#include "PngParallel.h"
#include "PngReader.h"
#include "PngScanlines.h"

#include <algorithm>
#include <limits>

namespace {

// Trials rank candidates at a quick level; only the winner gets the slow one.
// Level 10 is libdeflate's first optimal-parsing level (level 9 leaves
// dithered maps a sixth larger). 11 and 12 save more, at up to three times
// its time: on the sample corpus's high-fidelity results, 12 up to 256 KB of
// rows and 11 up to a megapixel save 0.9 % of the bytes for a tenth more time
// of the whole road; spent on larger pictures too, they would make deflate
// most of a batch's time.
constexpr int TrialLevel = 5;
constexpr int TrialBytes = 1 << 18;
constexpr int TrialBand = 16;
constexpr qsizetype StrongestLevelBytes = qsizetype(1) << 18;
constexpr qsizetype StrongLevelBytes = qsizetype(1) << 20;

int finalLevel(qsizetype rows)
{
    return rows < StrongestLevelBytes ? 12 : rows < StrongLevelBytes ? 11 : 10;
}

QByteArray paletteChunks(const QVector<QRgb> &colors)
{
    QByteArray plte;
    QByteArray trns;
    for (QRgb c : colors) {
        const char rgb[3] = {char(qRed(c)), char(qGreen(c)), char(qBlue(c))};
        plte.append(rgb, 3);
        trns.append(char(qAlpha(c)));
    }
    // Entries past the last translucent one are opaque by default.
    while (!trns.isEmpty() && uchar(trns.back()) == 255)
        trns.chop(1);
    QByteArray out = PngChunkStream::make("PLTE", plte);
    if (!trns.isEmpty())
        out.append(PngChunkStream::make("tRNS", trns));
    return out;
}

// Gray levels that fit depth bits exactly: v = k * 255 / (2^depth - 1).
int grayDepthFor(const QVector<QRgb> &colors)
{
    for (int depth : {1, 2, 4}) {
        const int step = 255 / ((1 << depth) - 1);
        if (std::all_of(colors.begin(), colors.end(), [step](QRgb c) { return qRed(c) % step == 0; }))
            return depth;
    }
    return 8;
}

bool opaqueGray(const QVector<QRgb> &colors)
{
    return std::all_of(colors.begin(), colors.end(),
                       [](QRgb c) { return qAlpha(c) == 255 && qRed(c) == qGreen(c) && qRed(c) == qBlue(c); });
}

// Candidate rows (each packed the same way) with every filter choice, ranked
// by a quick deflate of a sample; the winner alone gets the slow one, whole,
// since pieces would cost bytes. Returns the image data and the index of the
// winning candidate, or -1.
QByteArray bestImageData(const QVector<QByteArray> &candidates, int rowBytes, int threads, int &winner)
{
    const PngScanlines::Filter filters[] = {PngScanlines::Filter::None, PngScanlines::Filter::Adaptive};
    const int trials = candidates.size() * 2;
    std::vector<int> sizes(size_t(trials), 0);
    PngParallel::run(trials, threads, [&](int t) {
        const QByteArray sample = PngDeflate::trialRows(candidates.at(t / 2), rowBytes, TrialBytes, TrialBand);
        sizes[size_t(t)] = PngDeflate::zlib(PngScanlines::filter(sample, rowBytes, filters[t % 2]), TrialLevel).size();
    });
    int best = -1;
    for (int t = 0; t < trials; ++t) {
        if (sizes[size_t(t)] > 0 && (best < 0 || sizes[size_t(t)] < sizes[size_t(best)]))
            best = t;
    }
    winner = best < 0 ? -1 : best / 2;
    if (best < 0)
        return {};
    const QByteArray &rows = candidates.at(winner);
    return PngDeflate::zlib(PngScanlines::filter(rows, rowBytes, filters[best % 2]), finalLevel(rows.size()));
}

bool rowsFit(const QImage &image, int depth)
{
    const qint64 rowBytes = (qint64(image.width()) * depth + 7) / 8;
    return (rowBytes + 1) * image.height() <= std::numeric_limits<int>::max() / 2;
}

// An opaque gray picture as a gray PNG: what a gray ICC profile may describe.
QByteArray encodeGray(const QImage &indexed, const QVector<QRgb> &colors, const PngChunks &chunks, int threads)
{
    const int depth = grayDepthFor(colors);
    if (!rowsFit(indexed, depth))
        return {};
    const int step = 255 / ((1 << depth) - 1);
    QVector<uchar> levels(256, 0);
    const QVector<QRgb> table = indexed.colorTable();
    for (int i = 0; i < table.size(); ++i)
        levels[i] = uchar(qRed(table.at(i)) / step);
    const int rowBytes = (indexed.width() * depth + 7) / 8;
    int winner = -1;
    const QByteArray idat = bestImageData({PngScanlines::pack(indexed, levels, depth)}, rowBytes, threads, winner);
    if (idat.isEmpty())
        return {};
    return PngChunkStream::file(PngChunkStream::header(indexed.width(), indexed.height(), depth, 0), chunks.bytes(), idat);
}

QByteArray encodePalette(const QImage &indexed, const QVector<PngPalette::Order> &orders, const PngChunks &chunks,
                         int threads)
{
    const int depth = PngScanlines::bitDepthFor(orders.first().colors.size());
    if (!rowsFit(indexed, depth))
        return {};
    const int rowBytes = (indexed.width() * depth + 7) / 8;
    QVector<QByteArray> candidates;
    for (const PngPalette::Order &order : orders)
        candidates.append(PngScanlines::pack(indexed, order.remap, depth));
    int winner = -1;
    const QByteArray idat = bestImageData(candidates, rowBytes, threads, winner);
    if (idat.isEmpty())
        return {};
    const QByteArray ihdr = PngChunkStream::header(indexed.width(), indexed.height(), depth, 3);
    return PngChunkStream::file(ihdr, chunks.bytes() + paletteChunks(orders.at(winner).colors), idat);
}

} // namespace

QByteArray PngEncoder::encode(const QImage &indexed, const PngChunks &chunks, int threads)
{
    if (indexed.format() != QImage::Format_Indexed8 || indexed.isNull())
        return {};
    const PngPalette palette(indexed);
    if (!palette.isValid() || palette.size() == 0)
        return {};
    const QVector<PngPalette::Order> orders = palette.orders();
    if (!chunks.hasGrayProfile())
        return encodePalette(indexed, orders, chunks, threads);
    // A gray profile stays only on a gray file; a colour one gets sRGB instead.
    if (opaqueGray(orders.first().colors))
        return encodeGray(indexed, orders.first().colors, chunks, threads);
    return encodePalette(indexed, orders, chunks.forColor(), threads);
}

bool PngEncoder::verify(const QByteArray &png, const QImage &indexed)
{
    if (indexed.format() != QImage::Format_Indexed8 || indexed.isNull())
        return false;
    PngSamples samples;
    QString error;
    if (!PngReader(qint64(indexed.width()) * indexed.height()).samples(png, samples, error)
        || samples.width != indexed.width() || samples.height != indexed.height() || samples.interlaced)
        return false;
    const QVector<QRgb> table = indexed.colorTable();
    std::vector<quint16> row(size_t(samples.width) * 4);
    for (int y = 0; y < samples.height; ++y) {
        samples.rgba16(y, row.data());
        const uchar *expected = indexed.constScanLine(y);
        for (int x = 0; x < samples.width; ++x) {
            if (expected[x] >= table.size())
                return false;
            const QRgb c = table.at(expected[x]);
            const quint16 *got = row.data() + size_t(x) * 4;
            if (got[0] != qRed(c) * 257 || got[1] != qGreen(c) * 257 || got[2] != qBlue(c) * 257
                || got[3] != qAlpha(c) * 257)
                return false;
        }
    }
    return true;
}
