#pragma once

// While one exists, memory freed by the C library's allocator stays in the
// process for the next file instead of going back to the system.
//
// A batch allocates and frees picture buffers of up to tens of megabytes for
// every file. By default each is mapped afresh and unmapped when freed, so
// every file pays again for faulting its pages in (several percent of a
// batch). The memory is given back when the batch ends. Without glibc it does
// nothing.
class HeapReuse
{
public:
    HeapReuse();
    ~HeapReuse();

    HeapReuse(const HeapReuse &) = delete;
    HeapReuse &operator=(const HeapReuse &) = delete;
};
