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
// and flushes them to disk in groups: one flush of the file system for every
// result written while the last one ran, since a flush per file costs a wait
// for the disk each. Results staged but never taken are removed when it goes.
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
    void flushGroups();
    static void flush(const Group &group);

    const std::function<void()> m_onReady;
    QMutex m_mutex;
    QWaitCondition m_readyChanged;
    QHash<QString, std::shared_ptr<Pending>> m_pending;
    // Written and waiting for the next flush; whether a flush runs.
    Group m_unflushed;
    bool m_bFlushing = false;
    // Last, so that it is ended first.
    QThreadPool m_pool;
};
