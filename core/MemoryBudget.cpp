#include "MemoryBudget.h"

#include <unistd.h>

qint64 MemoryBudget::defaultPixels()
{
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return qint64(256) * 1000 * 1000;
    return qint64(pages) * pageSize / 2 / BytesPerPixel;
}
