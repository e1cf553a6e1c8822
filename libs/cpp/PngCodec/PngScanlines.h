#pragma once

#include <QByteArray>
#include <QImage>
#include <QVector>

// The image data of a palette PNG before deflate: each row packed to the bit
// depth and preceded by its filter type.
class PngScanlines
{
public:
    // The five PNG filter types, then two choices per row: the smallest sum
    // of absolute differences (Adaptive) and the lowest entropy of the bytes.
    enum class Filter { None, Sub, Up, Average, Paeth, Adaptive, Entropy };

    static int bitDepthFor(int paletteSize);
    // Rows of palette indexes (remap: image index -> palette index) packed to
    // depth bits per pixel, without filter bytes.
    static QByteArray pack(const QImage &indexed, const QVector<uchar> &remap, int depth);
    // Packed rows with their filter bytes; bpp bytes make one pixel step.
    static QByteArray filter(const QByteArray &packed, int rowBytes, Filter filter, int bpp = 1);
};
