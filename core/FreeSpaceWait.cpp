/*
 * Lets a write go ahead only once the probe reports enough bytes on the volume, and repeats it
 * while the attempt itself still fails for a full destination. When space lacks, the shared batch
 * control is paused until it is resumed, or the batch is marked exhausted and the write given up.
 */
#include "FreeSpaceWait.h"

#include "BatchControl.h"

FreeSpaceWait::FreeSpaceWait(BatchControl &control, Probe probe, const QString &volume, bool wait)
    : m_control(control)
    , m_probe(std::move(probe))
    , m_strVolume(volume)
    , m_bWait(wait)
{
}

bool FreeSpaceWait::isExhausted() const
{
    return m_bExhausted;
}

FreeSpaceWait::Space FreeSpaceWait::withRoom(const QString &folder, qint64 needed,
                                             const std::function<bool(WriteFailure &)> &attempt,
                                             WriteFailure &failure)
{
    for (bool full = false;; full = true) {
        const Space space = waitFor(folder, needed, full);
        if (space != Space::Enough)
            return space;
        failure = WriteFailure();
        if (attempt(failure) || !failure.isFull())
            return Space::Enough;
    }
}

FreeSpaceWait::Space FreeSpaceWait::waitFor(const QString &folder, qint64 needed, bool full)
{
    while (!m_control.isStopped() && (full || m_probe(m_strVolume) < needed)) {
        if (!m_bWait) {
            m_bExhausted = true;
            emit spaceExhausted(folder, needed);
            return Space::Exhausted;
        }
        m_control.setPaused(true);
        emit notEnoughtFreeSpace();
        m_control.waitWhilePaused();
        // The failed write has been answered by one pause; from here the probe's figures decide
        // again, otherwise the loop would pause forever.
        full = false;
    }
    return m_control.isStopped() ? Space::Stopped : Space::Enough;
}
