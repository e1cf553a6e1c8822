#pragma once

#include <memory>

class BatchThread;
class BatchWorker;

// One batch without a window: a worker moved into a thread of its own, whose
// started() runs slotDoWork(). Owns both. The caller hands the worker its
// lists and connects to its signals before start().
class BatchLaunch
{
public:
    BatchLaunch();
    // A batch still running is stopped and waited for.
    ~BatchLaunch();
    BatchLaunch(const BatchLaunch &) = delete;
    BatchLaunch &operator=(const BatchLaunch &) = delete;

    BatchWorker &worker() const;
    void start();
    // Ends the thread's event loop and waits for it; called once finished() came.
    void finish();

    // From the window's start of a batch to its worker's begin, so that the
    // batch dialog is on screen first (1500 ms); tests shorten it.
    static int windowStartDelay();
    static void setWindowStartDelay(int milliseconds);

private:
    std::unique_ptr<BatchThread> m_thread;
    std::unique_ptr<BatchWorker> m_worker;
};
