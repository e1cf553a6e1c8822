#pragma once

#include "ExclusiveCommit.h"
#include "StagedResult.h"

#include <QHash>
#include <QMutex>
#include <QString>
#include <QThreadPool>
#include <QWaitCondition>

#include <memory>

// Writes results beside their sources (StagedResult) on threads of its own as
// soon as they are converted, while the batch still commits earlier files:
// flushing a file to disk is mostly waiting, and waits of many files overlap.
// Results staged but never taken are removed when it goes.
class ResultStaging
{
public:
    ResultStaging();
    ~ResultStaging();

    // Thread-safe; returns at once. modified: set with keep-dates.
    void stage(const QString &source, const QByteArray &result, const ExclusiveCommit::Stamp &stamp);
    // The staged result of source, once written; null when none was staged.
    std::unique_ptr<StagedResult> take(const QString &source);
    // Removes every result staged and not taken; no stage() may run meanwhile.
    void clear();

private:
    struct Pending
    {
        std::unique_ptr<StagedResult> staged;
        bool done = false;
    };

    QMutex m_mutex;
    QWaitCondition m_written;
    QHash<QString, std::shared_ptr<Pending>> m_pending;
    // Last, so that it is ended first.
    QThreadPool m_pool;
};
