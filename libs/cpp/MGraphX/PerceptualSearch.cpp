/*
 * The constructor turns the palette into two shortcuts, a radius for each entry and a list of
 * entries sorted along one coordinate, and nearest relies on both staying parallel to the palette.
 * A search first tries the guess against its radius, then walks the sorted list in both directions
 * with the best distance so far as its limit. With an empty palette and no guess, the answer is
 * -1.
 */
#include "PerceptualSearch.h"

#include <algorithm>
#include <limits>

namespace MGraphX {

PerceptualSearch::PerceptualSearch(const std::vector<PerceptualColor> &palette)
    : m_palette(palette)
    , m_safeRadius(palette.size(), std::numeric_limits<float>::max())
{
    const int n = int(palette.size());
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            // Distances are squared, so a quarter is half the way: entries 10 apart give 100 / 4 =
            // 25, reached 5 away. A duplicate entry gets radius 0 and is never accepted early; a
            // lone entry keeps the maximum.
            const float d = palette[i].distance(palette[j]) / 4;
            m_safeRadius[i] = std::min(m_safeRadius[i], d);
            m_safeRadius[j] = std::min(m_safeRadius[j], d);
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
    // Filled after the sort, so that m_key[i] belongs to entry m_order[i].
    for (int i : m_order)
        m_key.push_back(palette[i].c[axis]);
}

int PerceptualSearch::nearest(const PerceptualColor &color, int guess) const
{
    int best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    if (guess >= 0) {
        const float d = color.distance(m_palette[guess]);
        // Strictly inside: no other entry can be as near, so ties cannot arise.
        if (d < m_safeRadius[guess])
            return guess;
        // A guess outside its radius still counts as a first candidate, and a near one ends the
        // walk sooner.
        best = guess;
        bestDistance = d;
    }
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
    // With keys 1, 4, 9 and v = 5, start is 2: up begins at 9 and down at 4.
    int up = start, down = start - 1;
    while (up < n || down >= 0) {
        if (up < n) {
            const float gap = m_key[up] - v;
            // Equality goes on, since an entry exactly as far away may have a lower index.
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
