#pragma once

#include "PerceptualColor.h"

#include <vector>

namespace MGraphX {

// Nearest palette entry in PerceptualColor distance, lowest index on ties,
// the same answer as comparing against every entry. With a guess (the answer
// for a neighbouring pixel or the undithered colour) at distance D, only
// entries within D + (best distance so far) of the guess can win, so the
// guess's neighbours are scanned in order of their distance to it until that
// bound rules out the rest. Without a guess the entries, sorted along the
// coordinate of widest spread, are walked outwards from the colour.
class PerceptualSearch
{
public:
    explicit PerceptualSearch(const std::vector<PerceptualColor> &palette);

    int nearest(const PerceptualColor &color, int guess) const;
    int nearest(const PerceptualColor &color) const { return nearest(color, -1); }
    const PerceptualColor &color(int index) const { return m_palette[index]; }
    int size() const { return int(m_palette.size()); }

private:
    struct Neighbour
    {
        float distance; // not squared
        int index;
    };

    int nearestAlongAxis(const PerceptualColor &color) const;

    std::vector<PerceptualColor> m_palette;
    std::vector<Neighbour> m_neighbours; // per entry, every entry, the nearest m_sorted in order
    int m_sorted = 0;
    std::vector<int> m_order;         // indices sorted along m_axis
    std::vector<float> m_key;         // their coordinate along m_axis
    int m_axis = 0;
};

} // namespace MGraphX
