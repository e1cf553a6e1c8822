#pragma once

#include <QByteArray>
#include <QImage>
#include <QVector>

// The image data of a palette PNG before deflate: each row packed to the bit
// depth and preceded by its filter type.
class PngScanlines
{
public:
    enum class Filter { None, Adaptive };

    static int bitDepthFor(int paletteSize);
    // Rows of palette indexes (remap: image index -> palette index) packed to
    // depth bits per pixel, without filter bytes.
    static QByteArray pack(const QImage &indexed, const QVector<uchar> &remap, int depth);
    // Packed rows with their filter bytes. Adaptive picks per row the filter
    // with the smallest sum of absolute differences.
    static QByteArray filter(const QByteArray &packed, int rowBytes, Filter filter);
};
