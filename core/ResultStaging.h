#pragma once

#include "ExclusiveCommit.h"
#include "StagedResult.h"

#include <QHash>
#include <QMutex>
#include <QString>
#include <QThreadPool>
#include <QWaitCondition>

#include <functional>
#include <memory>
#include <vector>

// Writes results beside their sources (StagedResult) on threads of its own as
// soon as they are converted, while the batch still commits earlier files,
// and flushes them to disk in groups when the batch asks: one flush of the
// file system for all results written by then, since a flush per file costs
// the disk and the system a round each. Results staged but never taken are
// removed when it goes.
class ResultStaging
{
public:
    // onReady: called on a staging thread whenever results became ready.
    explicit ResultStaging(std::function<void()> onReady);
    ~ResultStaging();

    // Thread-safe; returns at once. modified: set with keep-dates.
    void stage(const QString &source, const QByteArray &result, const ExclusiveCommit::Stamp &stamp);
    // Whether take(source) returns at once: its result is written and flushed, or none was staged.
    bool isReady(const QString &source);
    // Flushes every result staged so far, in as few flushes as they allow.
    void flushStaged();
    // The staged result of source, once written and flushed; null when none was staged.
    std::unique_ptr<StagedResult> take(const QString &source);
    // Removes every result staged and not taken; no stage() may run meanwhile.
    void clear();

private:
    struct Pending
    {
        std::unique_ptr<StagedResult> staged;
        bool ready = false;
    };
    using Group = std::vector<std::shared_ptr<Pending>>;

    void written(const std::shared_ptr<Pending> &pending, std::unique_ptr<StagedResult> staged);
    void startFlushing();
    void flushGroups();
    static void flush(const Group &group);

    const std::function<void()> m_onReady;
    QMutex m_mutex;
    QWaitCondition m_readyChanged;
    QHash<QString, std::shared_ptr<Pending>> m_pending;
    // Written and waiting for a flush; still being written; whether a flush
    // runs; whether one was asked for that has not yet covered every result staged.
    Group m_unflushed;
    int m_writing = 0;
    bool m_bFlushing = false;
    bool m_bWanted = false;
    // Last, so that it is ended first.
    QThreadPool m_pool;
};
