#pragma once

#include "ComparePair.h"
#include "ConversionOptions.h"

#include <QAtomicInt>
#include <QObject>
#include <QThread>

#include <memory>

// One file reduced in memory with given settings, in a thread of its own,
// for a look before a long batch: the source and the estimated result with
// its size and fidelity. Nothing is written to disk.
class CompareEstimate : public QObject
{
    Q_OBJECT
public:
    CompareEstimate(const QString &path, const ConversionOptions &options, QObject *parent = nullptr);
    // Cancels a reduction still running and waits for its thread.
    ~CompareEstimate() override;

    void start();
    void cancel();
    bool isCancelled() const;
    // finished() has come.
    bool isFinished() const;
    // The pair, once finished() came; its pictures are handed over once.
    ComparePair takePair();

signals:
    void progress(int percent);
    void finished();

private:
    void run();

    QString m_path;
    ConversionOptions m_options;
    QAtomicInt m_cancel;
    ComparePair m_pair;
    bool m_bFinished = false;
    std::unique_ptr<QThread> m_thread;
};
