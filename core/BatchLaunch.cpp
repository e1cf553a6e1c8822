/*
 * Ties a worker to its own thread, so that starting the thread starts the batch.
 */
#include "BatchLaunch.h"

#include "BatchThread.h"
#include "BatchWorker.h"

namespace {

int startDelay = 1500;

} // namespace

BatchLaunch::BatchLaunch()
    : m_thread(std::make_unique<BatchThread>())
    , m_worker(std::make_unique<BatchWorker>())
{
    m_thread->setWorker(m_worker.get());
    m_worker->moveToThread(m_thread.get());
    QObject::connect(m_thread.get(), &QThread::started, m_worker.get(), &BatchWorker::slotDoWork);
}

BatchLaunch::~BatchLaunch()
{
    // The stop has to come before finish(): quit() takes effect only once slotDoWork() has
    // returned, so wait() would otherwise last the whole batch.
    if (m_thread->isRunning())
        m_worker->stop();
    finish();
}

BatchWorker &BatchLaunch::worker() const
{
    return *m_worker;
}

void BatchLaunch::start()
{
    m_thread->start();
}

void BatchLaunch::finish()
{
    m_thread->quit();
    m_thread->wait();
}

int BatchLaunch::windowStartDelay()
{
    return startDelay;
}

void BatchLaunch::setWindowStartDelay(int milliseconds)
{
    startDelay = milliseconds;
}
