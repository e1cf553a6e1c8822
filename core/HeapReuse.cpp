#include "HeapReuse.h"

#include <cstdlib> // defines __GLIBC__ where glibc is the C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

#if defined(__GLIBC__)
// glibc's largest threshold for serving blocks from the heap; bigger blocks
// are rare (a 20-megapixel picture) and still mapped on their own.
constexpr int MapAbove = 32 * 1024 * 1024;
constexpr int KeepFree = 512 * 1024 * 1024;
// glibc's default: free memory above this at the top of the heap is returned.
constexpr int DefaultTrim = 128 * 1024;
#endif

} // namespace

HeapReuse::HeapReuse()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, MapAbove);
    mallopt(M_TRIM_THRESHOLD, KeepFree);
#endif
}

HeapReuse::~HeapReuse()
{
#if defined(__GLIBC__)
    mallopt(M_TRIM_THRESHOLD, DefaultTrim);
    malloc_trim(0);
#endif
}
