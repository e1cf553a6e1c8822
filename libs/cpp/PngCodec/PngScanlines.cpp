/*
 * Turns palette indexes into the byte rows that a PNG deflates. The bit depth is chosen from the
 * palette size, pack() squeezes the indexes into rows of that depth, and filter() puts a type byte
 * before each row and replaces the row's bytes by differences from its neighbours. The methods
 * share no state: the caller passes the packed bytes and the matching row length from one step to
 * the next.
 */
#include "PngScanlines.h"

#include "PngRowCost.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

// The order must match the first five values of PngScanlines::Filter, because filter() casts that
// enum straight to these numbers and writes them out as type bytes.
enum FilterType { None, Sub, Up, Average, Paeth, FilterCount };

// Picks whichever of left (a), above (b) and upper left (c) lies nearest to a + b - c; ties go to
// a, then b. With a = 10, b = 20, c = 15 the estimate is 15, the distances are 5, 5 and 0, and c
// is returned.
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

// One row through one filter; bpp bytes make one pixel step (at least 1).
// The first pixel (no left neighbour) is done apart, so that each loop is plain.
void applyFilter(int type, const uchar *__restrict row, const uchar *__restrict prior, uchar *__restrict out, int n,
                 int bpp)
{
    // A row shorter than one pixel step is handled by the first-pixel code alone.
    const int first = std::min(bpp, n);
    switch (type) {
    case Sub:
        std::copy(row, row + first, out);
        // The cast wraps modulo 256, so 3 - 5 is stored as 254 and a decoder's addition brings 3
        // back.
        for (int i = first; i < n; ++i)
            out[i] = uchar(row[i] - row[i - bpp]);
        break;
    case Up:
        for (int i = 0; i < n; ++i)
            out[i] = uchar(row[i] - prior[i]);
        break;
    case Average:
        for (int i = 0; i < first; ++i)
            out[i] = uchar(row[i] - prior[i] / 2);
        // The sum is taken as int before halving: 200 and 100 give 150, where a byte sum would
        // have wrapped to 44.
        for (int i = first; i < n; ++i)
            out[i] = uchar(row[i] - (row[i - bpp] + prior[i]) / 2);
        break;
    case Paeth:
        // With left and upper left both zero the Paeth prediction is always the byte above, so no
        // call is needed.
        for (int i = 0; i < first; ++i)
            out[i] = uchar(row[i] - prior[i]);
        for (int i = first; i < n; ++i)
            out[i] = uchar(row[i] - paeth(row[i - bpp], prior[i], prior[i - bpp]));
        break;
    default:
        std::copy(row, row + n, out);
        break;
    }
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
    // Rounded up to whole bytes: 5 pixels at depth 2 are 10 bits, hence 2 bytes. filter() must be
    // given this same row length.
    const int rowBytes = (width * depth + 7) / 8;
    const int perByte = 8 / depth;
    // The zero fill matters, since the sub-byte loop below only ORs bits in; it also leaves the
    // padding bits at zero.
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
            // The leftmost pixel takes the highest bits. At depth 2, x = 5 goes to byte 1 with
            // shift 8 - 2 * 2 = 4. A remapped value must fit in depth bits, or it would spill into
            // its neighbour.
            const int shift = 8 - depth * (x % perByte + 1);
            out[x / perByte] |= uchar(remap[in[x]] << shift);
        }
    }
    return packed;
}

QByteArray PngScanlines::filter(const QByteArray &packed, int rowBytes, Filter filter, int bpp)
{
    const int height = rowBytes ? int(packed.size() / rowBytes) : 0;
    QByteArray out(qsizetype(rowBytes + 1) * height, '\0');
    const auto *in = reinterpret_cast<const uchar *>(packed.constData());
    auto *dest = reinterpret_cast<uchar *>(out.data());
    std::array<QByteArray, FilterCount> trial;
    for (QByteArray &t : trial)
        t.resize(rowBytes);
    // The row above the first is all zeros.
    const QByteArray zeros(rowBytes, '\0');
    const bool adaptive = filter == Filter::Adaptive || filter == Filter::Entropy;
    for (int y = 0; y < height; ++y) {
        const uchar *row = in + qsizetype(y) * rowBytes;
        const uchar *prior = y > 0 ? row - rowBytes : reinterpret_cast<const uchar *>(zeros.constData());
        uchar *line = dest + qsizetype(y) * (rowBytes + 1);
        if (!adaptive) {
            line[0] = uchar(filter);
            applyFilter(int(filter), row, prior, line + 1, rowBytes, bpp);
            continue;
        }
        int best = None;
        double bestCost = -1;
        for (int type = None; type < FilterCount; ++type) {
            auto *t = reinterpret_cast<uchar *>(trial[type].data());
            applyFilter(type, row, prior, t, rowBytes, bpp);
            const double c = filter == Filter::Entropy ? PngRowCost::entropy(t, rowBytes)
                                                       : double(PngRowCost::sum(t, rowBytes));
            // The negative start value lets the first type in; after that only a strictly lower
            // cost wins, so a tie keeps the lower type number.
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
