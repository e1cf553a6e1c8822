#pragma once

#include "PngSamples.h"

#include <vector>

// A source's rows one at a time as 16-bit RGBA; with cleaning, every fully
// transparent pixel becomes transparent black.
class PngRgbaRows
{
public:
    PngRgbaRows(const PngSamples &samples, bool clean);

    // Valid until the next call.
    const quint16 *row(int y);

    // A pixel as one key, every channel at full precision.
    static quint64 key64(const quint16 *p);
    // A pixel of 8-bit values as 0xRRGGBBAA.
    static quint32 rgba8(const quint16 *p);

private:
    const PngSamples &m_samples;
    const bool m_clean;
    std::vector<quint16> m_row;
};
