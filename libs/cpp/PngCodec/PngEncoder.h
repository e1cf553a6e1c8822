#pragma once

#include "PngChunks.h"

#include <QByteArray>
#include <QImage>

// Palette images as the smallest PNG we can make without changing a pixel.
class PngEncoder
{
public:
    // A Format_Indexed8 image (ARGB colour table) as PNG bytes: the smallest
    // bit depth (1/2/4/8), PLTE + tRNS trimmed to its last translucent entry
    // (translucent entries first), the palette order and filters that deflate
    // smallest in trials, then an optimal-parsing deflate; carries `chunks` and
    // writes no other ancillary chunk. Empty when the image is not indexed,
    // is empty, or has a pixel without a colour. Up to threads threads share
    // the trials; the bytes are the same for any number.
    static QByteArray encode(const QImage &indexed, const PngChunks &chunks, int threads = 1);
    // Decodes png again and checks it gives exactly the pixels (colours
    // including alpha) of indexed.
    static bool verify(const QByteArray &png, const QImage &indexed);
};
