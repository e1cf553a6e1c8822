#pragma once

#include "ConversionJob.h"

#include <QMutex>
#include <QThreadPool>
#include <QWaitCondition>

#include <functional>
#include <memory>

// The conversion jobs of one batch on a pool of its own, and the batch
// thread's wake-up when one of them ends. The destructor waits for the jobs.
class JobPool
{
public:
    ~JobPool();

    void setMaxJobs(int jobs);
    // onConverted sees each output before the batch may commit it, on the job's thread.
    void start(const QString &source, const ConversionOptions &options, const DecodeGuard &guard, QSize examined,
               const QAtomicInt *cancel, std::shared_ptr<ConversionJob::Output> output,
               std::function<void(const ConversionJob::Output &)> onConverted);
    // Returns at once when a job ended since the last call; else when one
    // ends, or after a tenth of a second at most.
    void waitForAny();
    // Ends a waitForAny() as a job's end would: something else became ready.
    void wake();
    // The progress of the job started last, when it changed since last asked; else -1.
    int latestProgressChange();
    // Drops the jobs not begun and waits for the others.
    void clearAndWait();

private:
    QThreadPool m_pool;
    QMutex m_mutex;
    QWaitCondition m_jobFinished;
    int m_finishedJobs = 0;
    int m_seenFinishedJobs = 0;
    std::shared_ptr<ConversionJob::Output> m_latest;
    int m_latestProgress = 0;
};
