#pragma once

#include "ConversionOptions.h"

#include <QtGlobal>

// How many pixels a batch may hold decoded at once.
class MemoryBudget
{
public:
    // Half of the physical memory, at about 16 bytes per pixel in hand
    // (decoded, prepared, reduced and encoded copies together).
    static qint64 defaultPixels();
    static constexpr qint64 BytesPerPixel = 16;
    // The lossless road holds the source's rows under every filter type at
    // once: about 36 bytes per pixel at its peak (35 on a 250-megapixel picture).
    static constexpr qint64 LosslessBytesPerPixel = 36;

    // A picture's pixels on the options' road, counted in budget pixels.
    static qint64 charge(qint64 pixels, const ConversionOptions &options);
    // The budget as pixels of the options' road, for a picture alone.
    static qint64 forRoad(qint64 budgetPixels, const ConversionOptions &options);
};
