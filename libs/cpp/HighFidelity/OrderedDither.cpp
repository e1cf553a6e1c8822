#include "OrderedDither.h"

#include <cmath>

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
    : m_gap(PerceptualColor::neighbourGaps(palette))
    , m_palette(palette)
{
}

PerceptualColor OrderedDither::target(const PerceptualColor &color, int nearest, int x, int y) const
{
    const PerceptualColor &entry = m_palette[size_t(nearest)];
    const float length = std::sqrt(color.distance(entry));
    if (length < Exact)
        return color;
    // Threshold in (−½, ½), scaled by the step to the next entry along the error.
    const float threshold = (Bayer[y & 7][x & 7] + 0.5f) / 64.0f - 0.5f;
    const float push = threshold * m_gap[size_t(nearest)] / length;
    PerceptualColor out = color;
    for (int k = 0; k < 4; ++k)
        out.c[k] += push * (color.c[k] - entry.c[k]);
    return out;
}

} // namespace MGraphX
