/*
 * Gathers what the smallest exact layout must hold. One pass folds each pixel into flags that
 * never turn back; a second pass runs only while a colour key is still possible, to look for an
 * opaque pixel in the hidden colour.
 */
#include "PngExactAnalysis.h"

#include "PngRgbaRows.h"

#include <algorithm>

namespace {

int grayDepthOf(quint16 v16)
{
    // Gray of 1, 2 or 4 bits expands to multiples of 255, 85 or 17: 21845 / 257 = 85 needs 2 bits,
    // 51 needs 4.
    const int v = v16 / 257;
    if (v % 255 == 0)
        return 1;
    if (v % 85 == 0)
        return 2;
    return v % 17 == 0 ? 4 : 8;
}

} // namespace

void PngExactAnalysis::look(const quint16 *p)
{
    const bool transparent = p[3] == 0;
    // Only multiples of 257 have two equal bytes, so only they survive being cut to 8 bits.
    for (int c = 0; c < 4; ++c)
        need16 = need16 || p[c] % 257 != 0;
    opaque = opaque && p[3] == 65535;
    binaryAlpha = binaryAlpha && (transparent || p[3] == 65535);
    if (gray && (p[0] != p[1] || p[0] != p[2]))
        gray = false;
    if (gray)
        grayDepth = std::max(grayDepth, grayDepthOf(p[0]));
    if (transparent) {
        const quint64 colour = PngRgbaRows::key64(p);
        if (anyTransparent && colour != hidden)
            oneHiddenColour = false;
        hidden = colour;
        anyTransparent = true;
    }
    if (!manyColours) {
        ++colours[PngRgbaRows::rgba8(p)];
        if (colours.size() > 256) {
            manyColours = true;
            colours.clear();
        }
    }
}

PngExactAnalysis PngExactAnalysis::of(const PngSamples &samples, bool clean)
{
    PngExactAnalysis a;
    PngRgbaRows rows(samples, clean);
    for (int y = 0; y < samples.height; ++y) {
        const quint16 *row = rows.row(y);
        for (int x = 0; x < samples.width; ++x)
            a.look(row + 4 * x);
    }
    // The table is keyed by 8-bit colours, which would merge different 16-bit ones.
    if (a.need16)
        a.manyColours = true;
    if (!(a.binaryAlpha && a.anyTransparent && a.oneHiddenColour))
        return a;
    // A colour key needs a colour that no visible pixel has.
    const quint64 hiddenOpaque = a.hidden | 0xffff;
    for (int y = 0; y < samples.height && !a.keyClash; ++y) {
        const quint16 *row = rows.row(y);
        for (int x = 0; x < samples.width && !a.keyClash; ++x)
            a.keyClash = PngRgbaRows::key64(row + 4 * x) == hiddenOpaque;
    }
    return a;
}
