/*
 * Takes each result from being written, through waiting for a flush, to ready, with all of this
 * state under m_mutex. stage() hands the writing to the pool, written() collects the results,
 * flushGroups() flushes them and marks them ready, and take() waits for that mark. A flush starts
 * only when flushStaged() or a waiting take() has asked for one. m_onReady is called with the
 * mutex released, so it may call isReady().
 */
#include "ResultStaging.h"

#include <QMutexLocker>

#include <set>

namespace {

// Writing is quick once flushes are grouped; the flush takes one more thread.
constexpr int Threads = 3;

} // namespace

ResultStaging::ResultStaging(std::function<void()> onReady)
    : m_onReady(std::move(onReady))
{
    m_pool.setMaxThreadCount(Threads);
}

ResultStaging::~ResultStaging()
{
    clear();
}

void ResultStaging::clear()
{
    // Drops tasks not yet started, then waits for the running ones. The mutex is taken only
    // afterwards, because those tasks need it to finish.
    m_pool.clear();
    m_pool.waitForDone();
    const QMutexLocker lock(&m_mutex);
    m_pending.clear();
    m_unflushed.clear();
    // Dropped tasks never reach written(), so their share of the count is cleared here.
    m_writing = 0;
    m_bFlushing = false;
    m_bWanted = false;
}

void ResultStaging::stage(const QString &source, const QByteArray &result, const ExclusiveCommit::Stamp &stamp)
{
    const auto pending = std::make_shared<Pending>();
    {
        // Entered and counted before the task starts, so a take() right after stage() finds the
        // entry and waits for it.
        const QMutexLocker lock(&m_mutex);
        m_pending.insert(source, pending);
        ++m_writing;
    }
    // stamp.modified points to the caller's memory, which may be gone when the task runs; the time
    // is copied and the task points to its own copy.
    const bool keepTime = stamp.modified != nullptr;
    const timespec modified = keepTime ? *stamp.modified : timespec{};
    m_pool.start(QRunnable::create([this, pending, source, result, stamp, keepTime, modified] {
        ExclusiveCommit::Stamp own = stamp;
        own.modified = keepTime ? &modified : nullptr;
        written(pending, std::make_unique<StagedResult>(source, result, own));
    }));
}

// A result that failed is ready at once: its commit reports the failure.
void ResultStaging::written(const std::shared_ptr<Pending> &pending, std::unique_ptr<StagedResult> staged)
{
    QMutexLocker lock(&m_mutex);
    --m_writing;
    const bool failed = staged->failed();
    pending->staged = std::move(staged);
    if (!failed) {
        m_unflushed.push_back(pending);
        if (m_bWanted)
            startFlushing();
        return;
    }
    pending->ready = true;
    m_readyChanged.wakeAll();
    lock.unlock();
    m_onReady();
}

void ResultStaging::flushStaged()
{
    const QMutexLocker lock(&m_mutex);
    // With nothing to flush, a wish left standing would make the next result flush alone.
    if (m_writing == 0 && m_unflushed.empty())
        return;
    m_bWanted = true;
    startFlushing();
}

// Under the lock.
void ResultStaging::startFlushing()
{
    // A running flushGroups() picks up new results in its next round.
    if (m_bFlushing || m_unflushed.empty())
        return;
    m_bFlushing = true;
    m_pool.start(QRunnable::create([this] { flushGroups(); }));
}

// Each round flushes what was written by its start; the wish is met once a
// round starts with nothing left being written.
void ResultStaging::flushGroups()
{
    QMutexLocker lock(&m_mutex);
    while (!m_unflushed.empty()) {
        const Group group = std::exchange(m_unflushed, {});
        // With 5 written and 2 still being written, this round takes the 5 and the wish stays for
        // the 2.
        m_bWanted = m_writing > 0;
        lock.unlock();
        flush(group);
        lock.relock();
        for (const std::shared_ptr<Pending> &pending : group)
            pending->ready = true;
        m_readyChanged.wakeAll();
        lock.unlock();
        m_onReady();
        lock.relock();
    }
    // Cleared under the same lock that saw the list empty, so a result added later can start a new
    // flush.
    m_bFlushing = false;
}

// One flush per file system; where that fails, one per file.
void ResultStaging::flush(const Group &group)
{
    // Three results on one device and two on another need two flushes; if the second device
    // refuses, its two files are flushed one by one.
    std::set<dev_t> flushed;
    std::set<dev_t> unflushable;
    for (const std::shared_ptr<Pending> &pending : group) {
        StagedResult &staged = *pending->staged;
        const dev_t device = staged.device();
        if (flushed.count(device))
            continue;
        if (!unflushable.count(device) && staged.flushFileSystem()) {
            flushed.insert(device);
            continue;
        }
        unflushable.insert(device);
        staged.flush();
    }
}

bool ResultStaging::isReady(const QString &source)
{
    const QMutexLocker lock(&m_mutex);
    const std::shared_ptr<Pending> pending = m_pending.value(source);
    return !pending || pending->ready;
}

std::unique_ptr<StagedResult> ResultStaging::take(const QString &source)
{
    QMutexLocker lock(&m_mutex);
    // Removed before the wait, so a second take() gets null; the shared pointer keeps the entry
    // alive meanwhile.
    const std::shared_ptr<Pending> pending = m_pending.take(source);
    if (!pending)
        return nullptr;
    if (!pending->ready) {
        // If the result is still being written there may be nothing to flush yet; the wish makes
        // written() start the flush.
        m_bWanted = true;
        startFlushing();
    }
    while (!pending->ready)
        m_readyChanged.wait(&m_mutex);
    return std::move(pending->staged);
}
