/*
 * exec() keeps the thread alive until quit() or exit() is called; the worker pointer is only
 * stored and handed back.
 */
#include "BatchThread.h"

BatchThread::BatchThread(QObject *parent)
    : QThread(parent)
{
}

void BatchThread::setWorker(BatchWorker *worker)
{
    m_pWorker = worker;
}

BatchWorker *BatchThread::worker() const
{
    return m_pWorker;
}

void BatchThread::run()
{
    exec();
}
