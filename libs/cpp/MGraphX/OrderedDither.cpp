/*
 * Shifts a colour along its error from the nearest palette entry, by an amount that varies over a
 * repeating 8 by 8 pixel tile. The constructor measures for each entry the gap to its closest
 * neighbour, and target() uses that gap to scale the shift.
 */
#include "OrderedDither.h"

#include <cmath>
#include <limits>

namespace MGraphX {

namespace {

constexpr int Bayer[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},   {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38},  {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},   {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},  {63, 31, 55, 23, 61, 29, 53, 21},
};

// Below this error length a colour counts as exact.
constexpr float Exact = 1e-6f;

} // namespace

OrderedDither::OrderedDither(const std::vector<PerceptualColor> &palette)
    : m_gap(palette.size(), 0.0f)
    , m_palette(palette)
{
    for (size_t i = 0; i < palette.size(); ++i) {
        float nearest = std::numeric_limits<float>::max();
        for (size_t j = 0; j < palette.size(); ++j) {
            const float d = palette[i].distance(palette[j]);
            // Zero distances are skipped so that duplicate entries do not hide the real gap; an
            // entry with no distinct neighbour gets gap 0 and is never shifted from.
            if (j != i && d > 0)
                nearest = std::min(nearest, d);
        }
        m_gap[i] = nearest < std::numeric_limits<float>::max() ? std::sqrt(nearest) : 0.0f;
    }
}

PerceptualColor OrderedDither::target(const PerceptualColor &color, int nearest, int x, int y) const
{
    const PerceptualColor &entry = m_palette[size_t(nearest)];
    const float length = std::sqrt(color.distance(entry));
    // Also keeps the division by length below away from zero.
    if (length < Exact)
        return color;
    // Threshold in (−½, ½), scaled by the step to the next entry along the error.
    const float threshold = (Bayer[y & 7][x & 7] + 0.5f) / 64.0f - 0.5f;
    // Dividing by length leaves only the direction of the error, so the shift stays below half the
    // gap. Tile value 0 gives threshold -0.492 and 63 gives 0.492.
    const float push = threshold * m_gap[size_t(nearest)] / length;
    PerceptualColor out = color;
    for (int k = 0; k < 4; ++k)
        out.c[k] += push * (color.c[k] - entry.c[k]);
    return out;
}

} // namespace MGraphX
