#pragma once

#include <QRgb>
#include <QVector>

#include <cstddef>
#include <vector>

// A PNG's pixels exactly as the file stores them, without interlacing: the
// header's colour type and bit depth, one byte per sample up to depth 8 (values
// unscaled) and one native quint16 per sample at depth 16, the palette and the
// tRNS chunk as given.
struct PngSamples
{
    enum ColorType { Gray = 0, Rgb = 2, Palette = 3, GrayAlpha = 4, Rgba = 6 };

    int width = 0;
    int height = 0;
    int depth = 0;
    int colorType = Gray;
    bool interlaced = false;
    QVector<QRgb> palette;       // alpha from tRNS
    bool hasKey = false;         // tRNS colour key of a gray or RGB picture
    quint16 key[3] = {0, 0, 0};  // gray in key[0]
    std::vector<uchar> data;

    int channels() const;
    int bytesPerSample() const;
    size_t rowBytes() const;
    const uchar *row(int y) const;
    uchar *row(int y);
    // Row y as RGBA with every sample scaled exactly to 16 bits, the palette
    // and the colour key resolved: what a viewer shows, at full precision.
    void rgba16(int y, quint16 *out) const;
};
