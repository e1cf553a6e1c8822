/*
 * Converts between 8-bit ARGB and the weighted coordinates, both ways through one shared set of
 * tables, so that toArgb() undoes the scaling of fromArgb() up to rounding.
 */
#include "PerceptualColor.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace MGraphX {

namespace {

// Channel weights: the eye resolves green steps best and blue steps least.
constexpr float Weight[3] = {1.0f, 1.2f, 0.8f};
// Tone curve g(v) = v^ToneGamma: slightly more resolution in the shadows.
constexpr double ToneGamma = 0.9;

struct Tables
{
    float tone[256];     // sqrt(w_i)-free g(v) − ½ for each 8-bit value
    float scale[3];      // sqrt(w_i)
    float alphaScale;    // sqrt(Σw / 4)
    Tables()
    {
        for (int v = 0; v < 256; ++v)
            tone[v] = float(std::pow(v / 255.0, ToneGamma) - 0.5);
        for (int i = 0; i < 3; ++i)
            scale[i] = std::sqrt(Weight[i]);
        alphaScale = std::sqrt((Weight[0] + Weight[1] + Weight[2]) / 4.0f);
    }
};

const Tables &tables()
{
    // Built on the first call; C++ makes this initialisation happen once even when threads race to
    // it.
    static const Tables t;
    return t;
}

int toByte(double v)
{
    const long r = std::lround(v);
    return r < 0 ? 0 : (r > 255 ? 255 : int(r));
}

} // namespace

PerceptualColor PerceptualColor::fromArgb(QRgb argb)
{
    const Tables &t = tables();
    const float a = qAlpha(argb) / 255.0f;
    PerceptualColor p;
    p.c[0] = t.scale[0] * a * t.tone[qRed(argb)];
    p.c[1] = t.scale[1] * a * t.tone[qGreen(argb)];
    p.c[2] = t.scale[2] * a * t.tone[qBlue(argb)];
    // At alpha 255 the factor is exactly 1, which gives the very value opaqueAlpha() returns.
    p.c[3] = t.alphaScale * a;
    return p;
}

float PerceptualColor::opaqueAlpha()
{
    return tables().alphaScale;
}

QRgb PerceptualColor::toArgb() const
{
    const Tables &t = tables();
    // Alpha is decoded first because the colours are divided by it; a result of 0 must return
    // before that division.
    const int alpha = toByte(255.0 * c[3] / t.alphaScale);
    if (alpha == 0)
        return 0;
    const double a = alpha / 255.0;
    int v[3];
    for (int i = 0; i < 3; ++i) {
        // The clamp keeps the base of pow() in range when a mean or diffused error leaves the
        // gamut. An opaque coordinate of 0 gives g = 0.5 and the byte 118.
        const double g = qBound(0.0, c[i] / (t.scale[i] * a) + 0.5, 1.0);
        v[i] = toByte(255.0 * std::pow(g, 1.0 / ToneGamma));
    }
    return qRgba(v[0], v[1], v[2], alpha);
}

std::vector<float> PerceptualColor::neighbourGaps(const std::vector<PerceptualColor> &palette)
{
    std::vector<float> gaps(palette.size(), 0.0f);
    for (size_t i = 0; i < palette.size(); ++i) {
        float nearest = std::numeric_limits<float>::max();
        for (size_t j = 0; j < palette.size(); ++j) {
            const float d = palette[i].distance(palette[j]);
            // Skips duplicates as well as the entry itself. Squared distances are enough for
            // comparing, so the root is taken once, below.
            if (j != i && d > 0)
                nearest = std::min(nearest, d);
        }
        if (nearest < std::numeric_limits<float>::max())
            gaps[i] = std::sqrt(nearest);
    }
    return gaps;
}

} // namespace MGraphX
