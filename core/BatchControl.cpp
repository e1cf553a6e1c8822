/*
 * Holds three independent atomic flags that are set in one thread and polled in another; no member
 * function clears a stop.
 */
#include "BatchControl.h"

#include <QThread>

void BatchControl::setPaused(bool paused)
{
    m_paused.storeRelaxed(paused ? 1 : 0);
}

bool BatchControl::isPaused() const
{
    return m_paused.loadRelaxed() != 0;
}

void BatchControl::stop()
{
    m_stopped.storeRelaxed(1);
}

bool BatchControl::isStopped() const
{
    return m_stopped.loadRelaxed() != 0;
}

void BatchControl::waitWhilePaused() const
{
    // Polls every 100 ms, and a stop ends the wait even while still paused.
    while (isPaused() && !isStopped())
        QThread::msleep(100);
}

void BatchControl::cancelJobs(bool cancel)
{
    m_cancel.storeRelaxed(cancel ? 1 : 0);
}

const QAtomicInt *BatchControl::jobsCancelled() const
{
    return &m_cancel;
}
