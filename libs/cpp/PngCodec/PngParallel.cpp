/*
 * Hands out task indexes from one shared atomic counter: every thread, the caller included, takes
 * the next index until count is reached, so a slow task does not leave others idle. The first
 * exception is kept under a mutex and rethrown after the joins.
 */
#include "PngParallel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

void PngParallel::run(int count, int threads, const std::function<void(int)> &task)
{
    std::atomic<int> next{0};
    std::exception_ptr failure;
    std::mutex failureMutex;
    const auto work = [&] {
        for (int i = next++; i < count; i = next++) {
            try {
                task(i);
            } catch (...) {
                const std::lock_guard<std::mutex> lock(failureMutex);
                if (!failure)
                    failure = std::current_exception();
                // The others finish what they hold and take nothing new.
                next = count;
            }
        }
    };
    std::vector<std::thread> helpers;
    // The caller works too, so 8 threads and 3 tasks need 2 helpers; 0 tasks give -1, which starts
    // none.
    const int helperCount = std::min(threads, count) - 1;
    helpers.reserve(size_t(std::max(0, helperCount)));
    for (int i = 0; i < helperCount; ++i) {
        // A thread the system refuses only means fewer hands.
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error &) {
            break;
        }
    }
    work();
    for (std::thread &helper : helpers)
        helper.join();
    if (failure)
        std::rethrow_exception(failure);
}
