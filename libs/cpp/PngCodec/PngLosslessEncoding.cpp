#include "PngLosslessEncoding.h"

#include "PngDeflate.h"
#include "PngDeflatePieces.h"
#include "PngParallel.h"
#include "PngScanlines.h"
#include "PngZopfliBudget.h"
#include "PngZopfliFinal.h"

#include <algorithm>

namespace {

// Every strategy is ranked on at most this much packed data (an even spread
// of row bands on larger pictures) at a quick level; only the winner gets the
// effort's final deflate, which costs far more than all the trials, but at
// effort 3 the few best do.
constexpr int TrialBytes = 1 << 18;
constexpr int TrialBand = 16;
// Effort 3 ranks this many of the best trials again at libdeflate's
// strongest level, which judges them most like Zopfli.
constexpr size_t Reranked = 6;

int trialLevel(int effort)
{
    return effort >= 2 ? 6 : 3;
}

// Level 12 takes about half as long again as 11 (twice on large flat
// pictures); it is spent where the time is small.
constexpr qsizetype StrongestLevelBytes = qsizetype(1) << 19;

int finalLevel(int effort, qsizetype bytes)
{
    if (effort < 2)
        return 9;
    return bytes < StrongestLevelBytes ? 12 : 11;
}

// At effort 2 the brute strategy is left out from 512 KB to 1.5 MB of
// filtered rows (large icons): the level-11 final is most of the picture's
// time, and a brute winner would first filter every row before it, for 0.2 %
// of the bytes of large icons and less on photographs.
bool bruteTried(int effort, qsizetype filteredBytes)
{
    if (effort != 2)
        return effort > 2;
    return filteredBytes < StrongestLevelBytes || PngDeflatePieces::countFor(filteredBytes) > 1;
}

} // namespace

PngLosslessEncoding::PngLosslessEncoding(const PngSamples &samples,
                                         const QVector<PngRepresentation> &representations,
                                         std::vector<QByteArray> packed, const PngLossless::Options &options)
    : m_samples(samples)
    , m_representations(representations)
    , m_packed(std::move(packed))
    , m_options(options)
{
}

void PngLosslessEncoding::prepareSamples()
{
    const int count = m_representations.size();
    m_sampled.resize(size_t(count));
    m_rows.resize(size_t(count));
    PngParallel::run(count, m_options.threads, [&](int i) {
        const PngRepresentation &r = m_representations.at(i);
        const int rowBytes = r.rowBytes(m_samples.width);
        m_sampled[size_t(i)] = PngDeflate::trialRows(m_packed.at(size_t(i)), rowBytes, TrialBytes, TrialBand);
        m_rows[size_t(i)] = std::make_unique<PngFilterRows>(m_sampled[size_t(i)], rowBytes, r.bpp());
    });
    for (int i = 0; i < count; ++i) {
        const bool brute = bruteTried(m_options.effort, m_packed.at(size_t(i)).size() + m_samples.height);
        for (PngFilterRows::Strategy strategy : PngFilterRows::Strategies) {
            if (strategy != PngFilterRows::Strategy::Brute || brute)
                m_trials.push_back({i, strategy, 0, QByteArray(), QByteArray()});
        }
    }
}

void PngLosslessEncoding::runTrial(Trial &trial)
{
    const QByteArray &all = m_packed.at(size_t(trial.representation));
    const QByteArray &sample = m_sampled[size_t(trial.representation)];
    const QByteArray filtered = m_rows[size_t(trial.representation)]->filtered(trial.strategy);
    const qint64 size = PngDeflate::zlib(filtered, trialLevel(m_options.effort)).size();
    trial.size = predicted(trial, size);
    if (size > 0 && sample.size() == all.size())
        trial.filtered = filtered;
}

// Samples of different representations differ in size: compared per source
// row, with what PLTE and tRNS add; 0 when the deflate failed.
qint64 PngLosslessEncoding::predicted(const Trial &trial, qint64 sampleDeflated) const
{
    const PngRepresentation &r = m_representations.at(trial.representation);
    const qint64 all = m_packed.at(size_t(trial.representation)).size();
    const qint64 sample = m_sampled[size_t(trial.representation)].size();
    return sampleDeflated > 0 ? sampleDeflated * all / std::max<qint64>(1, sample) + 4 * r.palette.size() : 0;
}

void PngLosslessEncoding::runTrials()
{
    // The brute trials cost most: they start first.
    std::vector<size_t> order(m_trials.size());
    for (size_t t = 0; t < order.size(); ++t)
        order[t] = t;
    std::stable_partition(order.begin(), order.end(), [this](size_t t) { return m_trials[t].brute(); });
    PngParallel::run(int(order.size()), m_options.threads, [&](int k) { runTrial(m_trials[order[size_t(k)]]); });
}

qsizetype PngLosslessEncoding::filteredSize(int i) const
{
    return m_packed.at(size_t(m_trials[size_t(i)].representation)).size() + m_samples.height;
}

std::vector<int> PngLosslessEncoding::rank()
{
    prepareSamples();
    runTrials();
    std::vector<int> ranking;
    for (int i = 0; i < int(m_trials.size()); ++i) {
        if (m_trials[size_t(i)].size > 0)
            ranking.push_back(i);
    }
    std::stable_sort(ranking.begin(), ranking.end(),
                     [this](int l, int r) { return m_trials[size_t(l)].size < m_trials[size_t(r)].size; });
    return ranking;
}

// A trial over the whole picture already filtered it; the brute strategy
// costs as much as the final deflate, so it runs once.
QByteArray PngLosslessEncoding::wholeFiltered(int i) const
{
    const Trial &t = m_trials[size_t(i)];
    if (!t.filtered.isEmpty())
        return t.filtered;
    const PngRepresentation &r = m_representations.at(t.representation);
    const QByteArray &packed = m_packed.at(size_t(t.representation));
    const int rowBytes = r.rowBytes(m_samples.width);
    // One filter type for every row needs only that type's rows.
    if (int(t.strategy) <= int(PngFilterRows::Strategy::Paeth))
        return PngScanlines::filter(packed, rowBytes, PngScanlines::Filter(int(t.strategy)), r.bpp());
    return PngFilterRows(packed, rowBytes, r.bpp()).filtered(t.strategy);
}

// Effort 2 deflates its best trial only (more finals would add a third to
// the time of small icons for 0.02 % of their bytes); effort 3 spends Zopfli
// on the few best, as many as the picture's size allows.
std::vector<int> PngLosslessEncoding::candidates(const std::vector<int> &ranking)
{
    if (m_options.effort >= 3) {
        const qsizetype bytes = filteredSize(ranking.front());
        const bool whole = PngDeflatePieces::countFor(bytes) == 1;
        return PngZopfliBudget::candidates(reranked(ranking, whole), bytes, [this](int i) {
            return m_representations.at(m_trials[size_t(i)].representation).colorType == 3;
        });
    }
    return {ranking.front()};
}

// Trials on a sample of rows at a quick level misjudge flat pictures, where
// matches reach far, and pictures Zopfli sees otherwise: before effort 3
// spends Zopfli, its best few are ranked again at libdeflate's strongest
// level, on the whole picture where it is deflated whole. Their whole
// filtered rows are kept for the final deflate, so that no strategy filters
// the picture twice. Pictures deflated in halves are too long for that: their
// sample is ranked again.
std::vector<int> PngLosslessEncoding::reranked(const std::vector<int> &ranking, bool whole)
{
    const size_t count = std::min(Reranked, ranking.size());
    std::vector<qint64> sizes(count);
    PngParallel::run(int(count), m_options.threads, [&](int k) {
        Trial &t = m_trials[size_t(ranking[size_t(k)])];
        if (!whole) {
            const QByteArray sample = m_rows[size_t(t.representation)]->filtered(t.strategy);
            const qint64 size = predicted(t, PngDeflate::zlib(sample, 12).size());
            sizes[size_t(k)] = size > 0 ? size : t.size;
            return;
        }
        t.filtered = wholeFiltered(ranking[size_t(k)]);
        t.ranked = PngDeflate::zlib(t.filtered, 12);
        const qint64 size = t.ranked.size();
        sizes[size_t(k)] = size > 0 ? size + 4 * m_representations.at(t.representation).palette.size() : t.size;
    });
    std::vector<size_t> order(count);
    for (size_t k = 0; k < count; ++k)
        order[k] = k;
    std::stable_sort(order.begin(), order.end(), [&sizes](size_t l, size_t r) { return sizes[l] < sizes[r]; });
    std::vector<int> reranked;
    for (size_t k : order)
        reranked.push_back(ranking[k]);
    reranked.insert(reranked.end(), ranking.begin() + qsizetype(count), ranking.end());
    return reranked;
}

// Each candidate's final deflate runs in pieces side by side; effort 3 adds
// Zopfli.
std::vector<QByteArray> PngLosslessEncoding::finalData(const std::vector<int> &candidates) const
{
    if (m_options.effort >= 3) {
        std::vector<PngZopfliFinal::Candidate> finals;
        for (int i : candidates) {
            const QByteArray filtered = wholeFiltered(i);
            finals.push_back({filtered, finalLevel(m_options.effort, filtered.size()), m_trials[size_t(i)].ranked});
        }
        return PngZopfliFinal::idat(finals, m_options.threads);
    }
    // libdeflate's second piece is given its window where that pays.
    std::vector<QByteArray> idat;
    for (int i : candidates) {
        const QByteArray filtered = wholeFiltered(i);
        idat.push_back(PngDeflatePieces(filtered, PngDeflatePieces::Cut::Windowed)
                           .zlib(finalLevel(m_options.effort, filtered.size()), m_options.threads));
    }
    return idat;
}
