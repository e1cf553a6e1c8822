#pragma once

#include "PngSamples.h"

#include <QByteArray>

// The smallest PNG we can find whose pixels are exactly a source's: the
// smallest exact representation (palette, gray, no alpha, a colour key, 8
// instead of 16 bits, never interlaced), the filter strategy that compresses
// smallest, then the strongest deflate of the effort. Deterministic: the same
// samples and options give the same bytes everywhere.
class PngLossless
{
public:
    struct Options
    {
        // 1: quick; 2: every filter strategy, the brute one too, and a strong
        // libdeflate level; 3: Zopfli as well.
        int effort = 2;
        // Colours under fully transparent pixels may change (they cannot be seen).
        bool cleanTransparent = false;
        // The source carries a gray ICC profile: gray pixels stay a gray PNG,
        // the only kind that profile may describe.
        bool grayProfile = false;
        // The source carries an ICC profile of colour, which a gray PNG may not:
        // gray pixels stay in a colour type.
        bool colourProfile = false;
        // Threads for the independent trials and final deflates of this one
        // picture; the bytes are the same for any number.
        int threads = 1;
    };

    // The chosen layout of the result, for tests and reports.
    struct Layout
    {
        int colorType = 0;
        int depth = 8;
    };

    // chunks: whole chunks placed after IHDR (colour, size, metadata).
    // Empty when nothing could be written.
    static QByteArray encode(const PngSamples &samples, const QByteArray &chunks, const Options &options,
                             Layout *layout = nullptr);
    // Whether png decodes to exactly the samples' pixels, every channel at full
    // precision; with cleanTransparent, fully transparent pixels need only stay so.
    static bool verify(const QByteArray &png, const PngSamples &samples, bool cleanTransparent);
};
