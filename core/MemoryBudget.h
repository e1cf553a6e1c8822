#pragma once

#include <QtGlobal>

// How many pixels a batch may hold decoded at once.
class MemoryBudget
{
public:
    // Half of the physical memory, at about 16 bytes per pixel in hand
    // (decoded, prepared, reduced and encoded copies together).
    static qint64 defaultPixels();
    static constexpr qint64 BytesPerPixel = 16;
};
