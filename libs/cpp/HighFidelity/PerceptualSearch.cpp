#include "PerceptualSearch.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace MGraphX {

namespace {

// The grid spans the palette plus the largest error diffusion adds to a
// colour (0.08 per coordinate); a colour outside it is compared with all.
constexpr float Reach = 0.09f;
// Cells about as wide as the typical gap between an entry and its nearest
// neighbour keep the lists short, within a bound on the cell count.
constexpr qint64 MaxCells = 1 << 17;
// Widens each cell and its bound by far more than float rounding, so that an
// entry the rounding might favour is never left out.
constexpr float Margin = 1e-5f;
constexpr float BoundSlack = 1e-4f;
// A cell's list is filtered from that of the coarse cell, Coarse cells a
// side, around it, so building one costs its neighbourhood, not the palette.
constexpr int Coarse = 4;

float medianNeighbourGap(const std::vector<PerceptualColor> &palette)
{
    std::vector<float> gaps = PerceptualColor::neighbourGaps(palette);
    // An entry without a distinct neighbour has no gap.
    gaps.erase(std::remove(gaps.begin(), gaps.end(), 0.0f), gaps.end());
    if (gaps.empty())
        return 1.0f;
    std::nth_element(gaps.begin(), gaps.begin() + gaps.size() / 2, gaps.end());
    return gaps[gaps.size() / 2];
}

} // namespace

PerceptualSearch::PerceptualSearch(const std::vector<PerceptualColor> &palette)
    : m_palette(palette)
    , m_all(palette.size())
{
    for (int i = 0; i < int(palette.size()); ++i)
        m_all[i] = i;
    if (palette.empty())
        return;
    float high[4];
    for (int k = 0; k < 4; ++k) {
        m_low[k] = std::numeric_limits<float>::max();
        high[k] = std::numeric_limits<float>::lowest();
        for (const PerceptualColor &p : palette) {
            m_low[k] = std::min(m_low[k], p.c[k]);
            high[k] = std::max(high[k], p.c[k]);
        }
        m_low[k] -= Reach;
        high[k] += Reach;
    }
    m_side = std::max(medianNeighbourGap(palette), 1e-3f);
    for (;;) {
        qint64 cells = 1;
        for (int k = 0; k < 4; ++k) {
            m_bins[k] = int(std::ceil((high[k] - m_low[k]) / m_side));
            cells *= m_bins[k];
        }
        if (cells <= MaxCells)
            break;
        m_side *= 1.25f;
    }
    m_inverseSide = 1.0f / m_side;
}

int PerceptualSearch::nearest(const PerceptualColor &color)
{
    int bin[4];
    if (!binsOf(color, bin))
        return nearestOf(color, m_all.data(), int(m_all.size()));
    const int at = fineList(bin);
    return nearestOf(color, m_lists.data() + at + 1, m_lists[at]);
}

// Where the list of the fine cell starts in m_lists, built (from its coarse
// cell's list, built first when needed) on first use.
int PerceptualSearch::fineList(const int bin[4])
{
    if (m_fineStart.empty()) {
        m_fineStart.assign(size_t(m_bins[0]) * m_bins[1] * m_bins[2] * m_bins[3], -1);
        m_coarseStart.assign(size_t(coarseBins(0)) * coarseBins(1) * coarseBins(2) * coarseBins(3), -1);
    }
    int fine = 0, coarse = 0, coarseBin[4];
    for (int k = 0; k < 4; ++k) {
        coarseBin[k] = bin[k] / Coarse;
        fine = fine * m_bins[k] + bin[k];
        coarse = coarse * coarseBins(k) + coarseBin[k];
    }
    if (m_fineStart[fine] >= 0)
        return m_fineStart[fine];
    if (m_coarseStart[coarse] < 0)
        m_coarseStart[coarse] = buildList(coarseBin, Coarse * m_side, m_all.data(), int(m_all.size()));
    const int from = m_coarseStart[coarse];
    const int count = m_lists[from];
    // Room first: the new list is appended to the storage it is filtered from.
    m_lists.reserve(m_lists.size() + size_t(count) + 1);
    m_fineStart[fine] = buildList(bin, m_side, m_lists.data() + from + 1, count);
    return m_fineStart[fine];
}

bool PerceptualSearch::binsOf(const PerceptualColor &color, int bin[4]) const
{
    // Truncation is the floor here, the negative having been refused; it
    // spares a call to floor() per coordinate on every search.
    for (int k = 0; k < 4; ++k) {
        const float at = (color.c[k] - m_low[k]) * m_inverseSide;
        if (!(at >= 0 && at < float(m_bins[k])))
            return false;
        bin[k] = int(at);
    }
    return true;
}

int PerceptualSearch::coarseBins(int k) const
{
    return (m_bins[k] + Coarse - 1) / Coarse;
}

// Keeps, in order, the entries of `from` that can be nearest to a colour of
// the cell: every colour of it lies within `bound` of some entry, so an entry
// whose nearest point of the cell is farther than that never wins there.
int PerceptualSearch::buildList(const int bin[4], float side, const int *from, int count)
{
    float low[4], high[4];
    for (int k = 0; k < 4; ++k) {
        low[k] = m_low[k] + float(bin[k]) * side - Margin;
        high[k] = m_low[k] + float(bin[k] + 1) * side + Margin;
    }
    m_near.resize(size_t(count));
    float bound = std::numeric_limits<float>::max();
    for (int i = 0; i < count; ++i) {
        const PerceptualColor &p = m_palette[from[i]];
        float nearSum = 0, farSum = 0;
        for (int k = 0; k < 4; ++k) {
            const float v = p.c[k];
            const float nearGap = v < low[k] ? low[k] - v : (v > high[k] ? v - high[k] : 0.0f);
            const float farGap = std::max(std::abs(v - low[k]), std::abs(v - high[k]));
            nearSum += nearGap * nearGap;
            farSum += farGap * farGap;
        }
        m_near[i] = nearSum;
        bound = std::min(bound, farSum);
    }
    bound = bound * (1 + BoundSlack) + BoundSlack * Margin;
    const int start = int(m_lists.size());
    m_lists.push_back(0);
    for (int i = 0; i < count; ++i) {
        if (m_near[i] <= bound)
            m_lists.push_back(from[i]);
    }
    m_lists[start] = int(m_lists.size()) - start - 1;
    return start;
}

int PerceptualSearch::nearestOf(const PerceptualColor &color, const int *indices, int count) const
{
    int best = count > 0 ? indices[0] : 0;
    float bestDistance = std::numeric_limits<float>::max();
    for (int i = 0; i < count; ++i) {
        const float d = color.distance(m_palette[indices[i]]);
        if (d < bestDistance) {
            bestDistance = d;
            best = indices[i];
        }
    }
    return best;
}

} // namespace MGraphX
