#pragma once

#include <functional>

// Independent tasks of one encoder call on a few threads, started and joined
// inside the call. Each task writes only its own result slot, so what the
// caller makes of the results never depends on the number of threads.
class PngParallel
{
public:
    // Runs task(0) .. task(count - 1), taken in index order (put the longest
    // first), on at most threads threads, the calling one included. The first
    // exception a task throws is thrown again once every thread has ended.
    static void run(int count, int threads, const std::function<void(int)> &task);
};
