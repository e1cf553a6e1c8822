#pragma once

#include <QAtomicInt>

// The flags one batch is steered by: pause and stop come from the GUI
// thread, cancel from the batch thread to its jobs. Each is read at the
// polling points of the batch and its jobs.
class BatchControl
{
public:
    void setPaused(bool paused);
    bool isPaused() const;
    void stop();
    bool isStopped() const;
    // Returns once the batch is resumed or stopped.
    void waitWhilePaused() const;

    // Lets the jobs abandon the files they hold.
    void cancelJobs(bool cancel);
    const QAtomicInt *jobsCancelled() const;

private:
    QAtomicInt m_paused;
    QAtomicInt m_stopped;
    QAtomicInt m_cancel;
};
