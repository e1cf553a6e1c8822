#pragma once

#include <QRgb>

#include <vector>

namespace MGraphX {

// A colour of the high-fidelity road as four coordinates whose squared
// Euclidean distance is the mean squared error of the two composites, over
// black and over white, with channel weights on a gamma-adjusted scale:
//   c_i = sqrt(w_i) · a · (g(v_i) − ½),   c_3 = sqrt(Σw / 4) · a
// (a and v_i in 0..1, g the tone curve). The coordinates are linear in the
// premultiplied values, so averages of colours are true mixtures, error is
// weighted by alpha, and every fully transparent pixel is the origin whatever
// its hidden colour.
class PerceptualColor
{
public:
    float c[4] = {0, 0, 0, 0};

    static PerceptualColor fromArgb(QRgb argb);
    // The nearest 8-bit ARGB colour (alpha 0 gives transparent black).
    QRgb toArgb() const;

    // The alpha coordinate of every fully opaque colour, exactly.
    static float opaqueAlpha();
    bool isOpaque() const { return c[3] == opaqueAlpha(); }

    // Per entry of `palette`, the distance to its nearest other distinct
    // entry (not squared); 0 when it has none.
    static std::vector<float> neighbourGaps(const std::vector<PerceptualColor> &palette);

    float distance(const PerceptualColor &o) const
    {
        const float d0 = c[0] - o.c[0], d1 = c[1] - o.c[1], d2 = c[2] - o.c[2], d3 = c[3] - o.c[3];
        return d0 * d0 + d1 * d1 + d2 * d2 + d3 * d3;
    }
};

} // namespace MGraphX
