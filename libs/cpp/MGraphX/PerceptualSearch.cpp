#include "PerceptualSearch.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace MGraphX {

namespace {

// Neighbours kept in order of distance per entry; a colour farther from its
// guess than these are is rare.
constexpr int SortedNeighbours = 24;

} // namespace

PerceptualSearch::PerceptualSearch(const std::vector<PerceptualColor> &palette)
    : m_palette(palette)
{
    const int n = int(palette.size());
    m_neighbours.resize(size_t(n) * n);
    m_sorted = std::min(n, SortedNeighbours);
    const auto closer = [](const Neighbour &a, const Neighbour &b) {
        return a.distance < b.distance || (a.distance == b.distance && a.index < b.index);
    };
    for (int i = 0; i < n; ++i) {
        Neighbour *row = &m_neighbours[size_t(i) * n];
        for (int j = 0; j < n; ++j)
            row[j] = {std::sqrt(palette[i].distance(palette[j])), j};
        // Only the nearest few are put in order; the rest is scanned whole when reached.
        std::nth_element(row, row + m_sorted - 1, row + n, closer);
        std::sort(row, row + m_sorted, closer);
    }
    float spread[4] = {0, 0, 0, 0};
    for (int k = 0; k < 4; ++k) {
        float lo = std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::lowest();
        for (const PerceptualColor &p : palette) {
            lo = std::min(lo, p.c[k]);
            hi = std::max(hi, p.c[k]);
        }
        spread[k] = hi - lo;
    }
    m_axis = int(std::max_element(spread, spread + 4) - spread);
    m_order.resize(n);
    for (int i = 0; i < n; ++i)
        m_order[i] = i;
    const int axis = m_axis;
    std::stable_sort(m_order.begin(), m_order.end(),
                     [&palette, axis](int a, int b) { return palette[a].c[axis] < palette[b].c[axis]; });
    for (int i : m_order)
        m_key.push_back(palette[i].c[axis]);
}

int PerceptualSearch::nearest(const PerceptualColor &color, int guess) const
{
    if (guess < 0)
        return nearestAlongAxis(color);
    const int n = int(m_palette.size());
    const Neighbour *row = &m_neighbours[size_t(guess) * n];
    const float toGuess = std::sqrt(color.distance(m_palette[guess]));
    int best = guess;
    float bestDistance = toGuess * toGuess;
    // A margin of a few float roundings keeps a boundary entry in the scan.
    float reach = 2 * toGuess + 1e-5f;
    const auto consider = [&](const Neighbour &candidate) {
        const float d = color.distance(m_palette[candidate.index]);
        if (d < bestDistance || (d == bestDistance && candidate.index < best)) {
            bestDistance = d;
            best = candidate.index;
            reach = toGuess + std::sqrt(d) + 1e-5f;
        }
    };
    int k = 0;
    for (; k < m_sorted && row[k].distance <= reach; ++k)
        consider(row[k]);
    if (k == m_sorted) {
        for (; k < n; ++k)
            if (row[k].distance <= reach)
                consider(row[k]);
    }
    return best;
}

int PerceptualSearch::nearestAlongAxis(const PerceptualColor &color) const
{
    int best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    const float v = color.c[m_axis];
    const int n = int(m_order.size());
    const int start = int(std::lower_bound(m_key.begin(), m_key.end(), v) - m_key.begin());
    auto consider = [&](int position) {
        const int index = m_order[position];
        const float d = color.distance(m_palette[index]);
        if (d < bestDistance || (d == bestDistance && index < best)) {
            bestDistance = d;
            best = index;
        }
    };
    int up = start, down = start - 1;
    while (up < n || down >= 0) {
        if (up < n) {
            const float gap = m_key[up] - v;
            if (gap * gap > bestDistance)
                up = n;
            else
                consider(up++);
        }
        if (down >= 0) {
            const float gap = v - m_key[down];
            if (gap * gap > bestDistance)
                down = -1;
            else
                consider(down--);
        }
    }
    return best;
}

} // namespace MGraphX
