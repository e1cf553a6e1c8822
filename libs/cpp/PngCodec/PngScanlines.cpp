#include "PngScanlines.h"

#include <array>
#include <cstdlib>

namespace {

enum FilterType { None, Sub, Up, Average, Paeth, FilterCount };

int paeth(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return a;
    return pb <= pc ? b : c;
}

// One row through one filter; palette data has one byte per pixel step.
void applyFilter(int type, const uchar *row, const uchar *prior, uchar *out, int n)
{
    for (int i = 0; i < n; ++i) {
        const int a = i > 0 ? row[i - 1] : 0;
        const int b = prior ? prior[i] : 0;
        const int c = i > 0 && prior ? prior[i - 1] : 0;
        int predicted = 0;
        switch (type) {
        case Sub: predicted = a; break;
        case Up: predicted = b; break;
        case Average: predicted = (a + b) / 2; break;
        case Paeth: predicted = paeth(a, b, c); break;
        default: break;
        }
        out[i] = uchar(row[i] - predicted);
    }
}

qint64 cost(const uchar *filtered, int n)
{
    qint64 sum = 0;
    for (int i = 0; i < n; ++i)
        sum += filtered[i] < 128 ? filtered[i] : 256 - filtered[i];
    return sum;
}

} // namespace

int PngScanlines::bitDepthFor(int paletteSize)
{
    if (paletteSize <= 2)
        return 1;
    if (paletteSize <= 4)
        return 2;
    return paletteSize <= 16 ? 4 : 8;
}

QByteArray PngScanlines::pack(const QImage &indexed, const QVector<uchar> &remap, int depth)
{
    const int width = indexed.width();
    const int rowBytes = (width * depth + 7) / 8;
    const int perByte = 8 / depth;
    QByteArray packed(qsizetype(rowBytes) * indexed.height(), '\0');
    for (int y = 0; y < indexed.height(); ++y) {
        const uchar *in = indexed.constScanLine(y);
        auto *out = reinterpret_cast<uchar *>(packed.data()) + qsizetype(y) * rowBytes;
        if (depth == 8) {
            for (int x = 0; x < width; ++x)
                out[x] = remap[in[x]];
            continue;
        }
        for (int x = 0; x < width; ++x) {
            const int shift = 8 - depth * (x % perByte + 1);
            out[x / perByte] |= uchar(remap[in[x]] << shift);
        }
    }
    return packed;
}

QByteArray PngScanlines::filter(const QByteArray &packed, int rowBytes, Filter filter)
{
    const int height = rowBytes ? int(packed.size() / rowBytes) : 0;
    QByteArray out(qsizetype(rowBytes + 1) * height, '\0');
    const auto *in = reinterpret_cast<const uchar *>(packed.constData());
    auto *dest = reinterpret_cast<uchar *>(out.data());
    std::array<QByteArray, FilterCount> trial;
    for (QByteArray &t : trial)
        t.resize(rowBytes);
    for (int y = 0; y < height; ++y) {
        const uchar *row = in + qsizetype(y) * rowBytes;
        const uchar *prior = y > 0 ? row - rowBytes : nullptr;
        uchar *line = dest + qsizetype(y) * (rowBytes + 1);
        if (filter == Filter::None) {
            std::copy(row, row + rowBytes, line + 1);
            continue;
        }
        int best = None;
        qint64 bestCost = -1;
        for (int type = None; type < FilterCount; ++type) {
            auto *t = reinterpret_cast<uchar *>(trial[type].data());
            applyFilter(type, row, prior, t, rowBytes);
            const qint64 c = cost(t, rowBytes);
            if (bestCost < 0 || c < bestCost) {
                best = type;
                bestCost = c;
            }
        }
        line[0] = uchar(best);
        std::copy(trial[best].constData(), trial[best].constData() + rowBytes, line + 1);
    }
    return out;
}
