#pragma once

#include "PerceptualSearch.h"

#include <vector>

namespace MGraphX {

// Ordered dithering for gradients: a colour between its nearest entry and the
// next one along its error is pushed towards that next entry by a threshold
// from an 8 × 8 Bayer matrix, so that across the matrix the two entries mix in
// the colour's proportion. Unlike error diffusion it draws no worms, keeps a
// repeating pattern that compresses well, and leaves exact colours alone.
class OrderedDither
{
public:
    // `palette` the entries of `search`, in its order.
    explicit OrderedDither(const std::vector<PerceptualColor> &palette);

    // `color` at (x, y), whose nearest entry is `nearest`: the colour to search for.
    PerceptualColor target(const PerceptualColor &color, int nearest, int x, int y) const;

private:
    std::vector<float> m_gap; // per entry: the distance to its nearest other entry
    std::vector<PerceptualColor> m_palette;
};

} // namespace MGraphX
