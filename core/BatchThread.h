#pragma once

#include <QThread>

class BatchWorker;

// The thread of one batch. It only runs its event loop; the worker moved into
// it does the work when the thread's started() reaches slotDoWork().
class BatchThread : public QThread
{
    Q_OBJECT
public:
    explicit BatchThread(QObject *parent = nullptr);

    void setWorker(BatchWorker *worker);
    BatchWorker *worker() const;

protected:
    void run() override;

private:
    BatchWorker *m_pWorker = nullptr; // not owned
};
