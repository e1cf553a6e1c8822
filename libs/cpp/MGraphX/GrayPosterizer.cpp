/*
 * Squeezes the gray levels into a few evenly spaced ones through two lookup tables, collects the
 * levels that occur in a sorted 256-entry colour table and writes one index per pixel. With
 * dithering, the diffusion picks the levels from the unposterized picture, and its indices are
 * translated to the output table through their gray value. Pixels hidden by the mask bypass both
 * ways.
 */
#include "GrayPosterizer.h"

#include "ClassicRemap.h"
#include "ErrorDiffusion.h"
#include "ImageProcess.h"

#include <QVector>

#include <algorithm>

namespace MGraphX {

QImage GrayPosterizer::apply(const QImage &rgb32, const QImage &mask, int maxColors, bool dither,
                             const std::function<void(int)> &progress)
{
    // The minimum of 2 keeps c usable as a divisor below. For maxColors 16, c is 8 and b is 247:
    // level 100 compresses to 250 and expands to 3 * 255 / 8 = 95, while 0 and 255 come back
    // unchanged, so at most 9 levels remain.
    const int c = qMax(2, maxColors / 2);
    const int b = 255 - c;
    unsigned char compress[256];
    unsigned char expand[256];
    for (int v = 0; v < 256; ++v) {
        compress[v] = static_cast<unsigned char>(b + v * c / 255.0);
        expand[v] = static_cast<unsigned char>(v < b ? 0 : (v - b) * 255 / c);
    }

    ImageProcess planar(rgb32);
    planar.applyLut(compress);
    planar.applyLut(expand);
    // The posterized picture is read straight from the planes: it is what
    // planar.toImage() would hold, opaque, without another full-size copy.
    const unsigned char *postRed = planar.samples(0);
    const unsigned char *postGreen = planar.samples(1);
    const unsigned char *postBlue = planar.samples(2);
    const int width = planar.width();
    const int height = planar.height();
    const int count = width * height;

    QVector<QRgb> grayTable(256, 0xFFFFFFFFu);
    for (int i = 0; i < count; ++i) {
        const QRgb r = postRed[i];
        grayTable[int(r)] = 0xFF000000u | r << 16 | r << 8 | r;
    }
    // Unused slots hold white, so sorting puts the darker levels first and white last. With
    // maxColors up to 256 at most 129 levels occur, so entry 255 is a repeated white that can give
    // way to the transparent entry without losing a colour.
    std::sort(grayTable.begin(), grayTable.end());

    // With dithering the pixels are the table colours the diffusion chose.
    const QVector<QRgb> ditherTable = grayTable;
    const QImage dithered = dither ? ErrorDiffusion::apply(rgb32, ditherTable, progress) : QImage();

    if (!mask.isNull())
        grayTable[ClassicRemap::TransparentIndex] = 0;
    // First table index of each opaque gray level; the table holds nothing else.
    int firstIndex[256];
    std::fill(std::begin(firstIndex), std::end(firstIndex), -1);
    // Walking down lets the lowest index win, so white resolves to its first entry and not to a
    // later repeat.
    for (int j = 255; j >= 0; --j) {
        const QRgb entry = grayTable[j];
        if (qAlpha(entry) == 255 && qIsGray(entry))
            firstIndex[qRed(entry)] = j;
    }

    QImage out(width, height, QImage::Format_Indexed8);
    out.setColorTable(grayTable);
    for (int y = 0; y < height; ++y) {
        uchar *line = out.scanLine(y);
        const uchar *alpha = mask.isNull() ? nullptr : mask.constScanLine(y);
        const uchar *chosen = dither ? dithered.constScanLine(y) : nullptr;
        const int row = y * width;
        for (int x = 0; x < width; ++x) {
            if (alpha && alpha[x] <= ClassicRemap::HiddenAlpha) {
                line[x] = ClassicRemap::TransparentIndex;
                continue;
            }
            int index = -1;
            if (chosen) {
                const QRgb color = ditherTable[chosen[x]];
                index = firstIndex[qRed(color)];
            } else if (postRed[row + x] == postGreen[row + x] && postGreen[row + x] == postBlue[row + x]) {
                index = firstIndex[postRed[row + x]];
            }
            line[x] = static_cast<uchar>(index < 0 ? ClassicRemap::TransparentIndex : index);
        }
    }
    return out;
}

} // namespace MGraphX
