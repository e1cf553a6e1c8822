/*
 * Sizes the budget from physical memory and converts between budget pixels and pixels on the
 * lossless road, which cost 36/16 as much.
 */
#include "MemoryBudget.h"

#include <unistd.h>

qint64 MemoryBudget::defaultPixels()
{
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    // sysconf() gives -1 for a value it cannot tell.
    if (pages <= 0 || pageSize <= 0)
        return qint64(256) * 1000 * 1000;
    return qint64(pages) * pageSize / 2 / BytesPerPixel;
}

namespace {

// A kept source may go through the lossless road too.
bool takesLosslessRoad(const ConversionOptions &options)
{
    return options.road == FileResult::Road::Lossless || options.keptLossless;
}

} // namespace

// 1600 lossless pixels are charged as 3600; forRoad() turns 3600 back into 1600.
qint64 MemoryBudget::charge(qint64 pixels, const ConversionOptions &options)
{
    return takesLosslessRoad(options) ? pixels * LosslessBytesPerPixel / BytesPerPixel : pixels;
}

qint64 MemoryBudget::forRoad(qint64 budgetPixels, const ConversionOptions &options)
{
    return takesLosslessRoad(options) ? budgetPixels * BytesPerPixel / LosslessBytesPerPixel : budgetPixels;
}
