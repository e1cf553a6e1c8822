#pragma once

#include "PngSamples.h"

#include <QHash>

// What a source's pixels need: every question of the smallest exact
// representation.
struct PngExactAnalysis
{
    bool need16 = false;
    bool opaque = true;
    bool binaryAlpha = true;
    bool gray = true;
    int grayDepth = 1;              // of the gray values, 8-bit ones
    bool anyTransparent = false;
    bool oneHiddenColour = true;    // every fully transparent pixel has one colour
    quint64 hidden = 0;             // that colour (alpha 0)
    bool keyClash = false;          // an opaque pixel has the hidden colour
    QHash<quint32, qint64> colours; // 8-bit RGBA, while there are at most 256
    bool manyColours = false;

    // With clean, fully transparent pixels count as transparent black.
    static PngExactAnalysis of(const PngSamples &samples, bool clean);

    bool keyed() const { return binaryAlpha && anyTransparent && oneHiddenColour && !keyClash; }
    bool alphaChannel() const { return !opaque && !keyed(); }

private:
    void look(const quint16 *p);
};
