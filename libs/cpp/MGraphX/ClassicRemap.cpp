/*
 * Turns a 32-bit image into palette indices through a ready-made lookup, and renumbers such
 * indices in place so that the colour table follows the order in which colours appear. The lookup
 * step leaves the colour table unset; the renumbering step sets it.
 */
#include "ClassicRemap.h"

#include "ColorHistogram.h"

namespace MGraphX {

QImage ClassicRemap::throughInverseMap(const QImage &rgb32, const QVector<int> &inverse)
{
    QImage out(rgb32.size(), QImage::Format_Indexed8);
    // Read without a range check, so `inverse` must cover every key the pixels can give.
    const int *map = inverse.constData();
    const int width = out.width();
    for (int y = 0; y < out.height(); ++y) {
        const QRgb *in = reinterpret_cast<const QRgb *>(rgb32.constScanLine(y));
        uchar *line = out.scanLine(y);
        for (int x = 0; x < width; ++x)
            line[x] = static_cast<uchar>(map[ColorHistogram::key(in[x])]);
    }
    return out;
}

// Number the colours in order of first appearance, row by row, as an exact
// conversion of a 32-bit image to 8 bits does; entries of equal colour merge.
void ClassicRemap::numberByAppearance(QImage &out, const QVector<QRgb> &table, const QImage &mask)
{
    QVector<int> outIndex(table.size(), -1);
    QVector<QRgb> outTable;
    const int width = out.width();
    int *numbered = outIndex.data();
    for (int y = 0; y < out.height(); ++y) {
        uchar *line = out.scanLine(y);
        const uchar *alpha = mask.isNull() ? nullptr : mask.constScanLine(y);
        for (int x = 0; x < width; ++x) {
            int &o = numbered[line[x]];
            if (o < 0) {
                const QRgb color = table[line[x]];
                // With a table of red, blue, red, the pixels 2, 1, 0 become 0, 1, 0 and the new
                // table is red, blue.
                o = outTable.indexOf(color);
                if (o < 0) {
                    o = outTable.size();
                    outTable.append(color);
                }
            }
            line[x] = static_cast<uchar>(alpha && alpha[x] <= HiddenAlpha ? TransparentIndex : o);
        }
    }
    if (!mask.isNull()) {
        // Full length, so that the entry at TransparentIndex exists however few colours were
        // numbered.
        outTable.resize(256);
        outTable[TransparentIndex] = 0;
    }
    out.setColorTable(outTable);
}

} // namespace MGraphX
