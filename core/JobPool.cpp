/*
 * Runs conversion jobs on a thread pool and lets the caller sleep until one reports its end. Jobs
 * call back into wake(), which raises a count under the mutex, and waitForAny() compares it with
 * the count it last saw. The destructor waits for the jobs because that callback uses this object.
 */
#include "JobPool.h"

JobPool::~JobPool()
{
    clearAndWait();
}

void JobPool::setMaxJobs(int jobs)
{
    m_pool.setMaxThreadCount(qMax(1, jobs));
}

void JobPool::start(const QString &source, const ConversionOptions &options, const DecodeGuard &guard,
                    QSize examined, const QAtomicInt *cancel, std::shared_ptr<ConversionJob::Output> output,
                    std::function<void(const ConversionJob::Output &)> onConverted)
{
    m_latest = output;
    m_latestProgress = 0;
    m_pool.start(new ConversionJob(source, options, guard, examined, cancel, std::move(output),
                                   std::move(onConverted), [this] { wake(); }));
}

void JobPool::wake()
{
    const QMutexLocker lock(&m_mutex);
    ++m_finishedJobs;
    m_jobFinished.wakeAll();
}

void JobPool::waitForAny()
{
    QMutexLocker lock(&m_mutex);
    // A job that ended between two calls is already counted, so its signal is not lost; otherwise
    // the wait ends after 100 ms at the latest.
    if (m_finishedJobs == m_seenFinishedJobs)
        m_jobFinished.wait(&m_mutex, 100);
    m_seenFinishedJobs = m_finishedJobs;
}

int JobPool::latestProgressChange()
{
    if (!m_latest || m_latest->progress.loadRelaxed() == m_latestProgress)
        return -1;
    m_latestProgress = m_latest->progress.loadRelaxed();
    return m_latestProgress;
}

void JobPool::clearAndWait()
{
    // Drops the queued jobs first, so that only the running ones are waited for.
    m_pool.clear();
    m_pool.waitForDone();
}
