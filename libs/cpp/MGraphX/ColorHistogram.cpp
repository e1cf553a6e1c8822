/*
 * Tallies each pixel of a 32-bit image under its 15-bit colour key in one pass, starting from
 * counts of zero.
 */
#include "ColorHistogram.h"

namespace MGraphX {

ColorHistogram::ColorHistogram(const QImage &rgb32)
    : m_counts(KeyCount, 0)
{
    int *counts = m_counts.data();
    const int width = rgb32.width();
    for (int y = 0; y < rgb32.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(rgb32.constScanLine(y));
        for (int x = 0; x < width; ++x)
            ++counts[key(line[x])];
    }
}

} // namespace MGraphX
