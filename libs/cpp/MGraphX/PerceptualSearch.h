#pragma once

#include "PerceptualColor.h"

#include <vector>

namespace MGraphX {

// Nearest palette entry in PerceptualColor distance, lowest index on ties,
// the same answer as comparing against every entry. A guess (the answer for
// a neighbouring pixel) is accepted at once when it lies within half the
// distance to its own nearest neighbour; otherwise the entries, sorted along
// the coordinate of widest spread, are walked outwards from the colour until
// that coordinate alone rules out the rest.
class PerceptualSearch
{
public:
    explicit PerceptualSearch(const std::vector<PerceptualColor> &palette);

    int nearest(const PerceptualColor &color, int guess) const;
    int nearest(const PerceptualColor &color) const { return nearest(color, -1); }
    const PerceptualColor &color(int index) const { return m_palette[index]; }
    int size() const { return int(m_palette.size()); }

private:
    std::vector<PerceptualColor> m_palette;
    std::vector<float> m_safeRadius; // a quarter of the squared distance to the nearest other entry
    std::vector<int> m_order;         // indices sorted along m_axis
    std::vector<float> m_key;         // their coordinate along m_axis
    int m_axis = 0;
};

} // namespace MGraphX
