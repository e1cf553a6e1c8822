#include "ResultStaging.h"

#include <QMutexLocker>

namespace {

// Enough writers for the disk to flush many files in one go.
constexpr int Writers = 8;

} // namespace

ResultStaging::ResultStaging()
{
    m_pool.setMaxThreadCount(Writers);
}

ResultStaging::~ResultStaging()
{
    clear();
}

void ResultStaging::clear()
{
    m_pool.clear();
    m_pool.waitForDone();
    const QMutexLocker lock(&m_mutex);
    m_pending.clear();
}

void ResultStaging::stage(const QString &source, const QByteArray &result, const ExclusiveCommit::Stamp &stamp)
{
    const auto pending = std::make_shared<Pending>();
    {
        const QMutexLocker lock(&m_mutex);
        m_pending.insert(source, pending);
    }
    const bool keepTime = stamp.modified != nullptr;
    const timespec modified = keepTime ? *stamp.modified : timespec{};
    m_pool.start(QRunnable::create([this, pending, source, result, stamp, keepTime, modified] {
        ExclusiveCommit::Stamp own = stamp;
        own.modified = keepTime ? &modified : nullptr;
        auto staged = std::make_unique<StagedResult>(source, result, own);
        const QMutexLocker lock(&m_mutex);
        pending->staged = std::move(staged);
        pending->done = true;
        m_written.wakeAll();
    }));
}

std::unique_ptr<StagedResult> ResultStaging::take(const QString &source)
{
    QMutexLocker lock(&m_mutex);
    const std::shared_ptr<Pending> pending = m_pending.take(source);
    if (!pending)
        return nullptr;
    while (!pending->done)
        m_written.wait(&m_mutex);
    return std::move(pending->staged);
}
