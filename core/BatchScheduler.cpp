#include "BatchScheduler.h"

#include "MemoryBudget.h"

#include <utility>

namespace {

// Files started ahead of the oldest uncommitted one, per job: a slow file
// must not leave the other cores idle while the results behind it wait for
// their turn to be committed, and the further ahead the largest waiting
// picture is seen, the less it runs alone at the end. A finished file waiting
// for its turn holds only its encoded bytes.
constexpr int LookaheadPerJob = 16;

// The end game: once every file has entered the window and the pixels left
// to start add up to at most the largest waiting picture times this many
// times the number of jobs, the largest goes first even before the oldest.
// Taken in list order there, a big picture started last runs alone on one
// core while the others idle.
constexpr int EndgameShare = 2;

} // namespace

bool BatchScheduler::InHand::isFinished() const
{
    return started && (!output || output->finished.loadAcquire());
}

BatchScheduler::BatchScheduler(int jobs, qint64 budgetPixels)
    : m_jobs(qMax(1, jobs))
    , m_budgetPixels(budgetPixels)
{
}

int BatchScheduler::jobs() const
{
    return m_jobs;
}

bool BatchScheduler::hasRoom() const
{
    return int(m_inHand.size()) < m_jobs * LookaheadPerJob;
}

void BatchScheduler::enter(int index, const QString &path)
{
    InHand entry;
    entry.index = index;
    entry.headerError = DecodeGuard::readSize(path, entry.size);
    if (entry.size.isValid())
        entry.pixels = qint64(entry.size.width()) * entry.size.height();
    m_inHand.push_back(entry);
}

// The oldest file not yet written goes first, so results are written as
// they come and a Stop loses little. Behind it, with several jobs, the largest
// waiting picture goes next, so that no big one is left running alone at the
// end; in the end game it goes even before the oldest. When it has to wait
// for memory, so do the others. One job takes the files in order.
BatchScheduler::InHand *BatchScheduler::next(bool allEntered)
{
    InHand *largest = nullptr;
    qint64 waiting = 0;
    for (InHand &entry : m_inHand) {
        if (entry.started)
            continue;
        waiting += entry.pixels;
        if (!largest || (m_jobs > 1 && entry.pixels > largest->pixels))
            largest = &entry;
    }
    if (!largest)
        return nullptr;
    const bool endgame = m_jobs > 1 && allEntered && waiting <= qint64(EndgameShare) * m_jobs * largest->pixels;
    if (!m_inHand.front().started && !endgame)
        return &m_inHand.front();
    return largest;
}

DecodeGuard BatchScheduler::plan(InHand &entry, const ConversionOptions &options) const
{
    entry.options = options;
    entry.charge = MemoryBudget::charge(entry.pixels, options);
    entry.huge = entry.charge * 2 > m_budgetPixels;
    const DecodeGuard guard = DecodeGuard::forOptions(options, m_budgetPixels);
    entry.refusal = entry.headerError.isEmpty() ? guard.refusal(entry.size) : entry.headerError;
    return guard;
}

bool BatchScheduler::mayStart(const InHand &next) const
{
    // Only running files hold decoded pixels; finished ones wait for their
    // commit with nothing but their encoded bytes.
    int running = 0;
    qint64 pixels = next.charge;
    for (const InHand &entry : m_inHand) {
        if (!entry.started || entry.isFinished())
            continue;
        // A huge picture runs alone.
        if (entry.huge || next.huge)
            return false;
        ++running;
        pixels += entry.charge;
    }
    return running == 0 || (running < m_jobs && pixels <= m_budgetPixels);
}

const BatchScheduler::InHand *BatchScheduler::committable() const
{
    return !m_inHand.empty() && m_inHand.front().isFinished() ? &m_inHand.front() : nullptr;
}

void BatchScheduler::dropOldest()
{
    m_inHand.pop_front();
}

std::deque<BatchScheduler::InHand> BatchScheduler::takeAll()
{
    return std::exchange(m_inHand, {});
}

bool BatchScheduler::isEmpty() const
{
    return m_inHand.empty();
}
