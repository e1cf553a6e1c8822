/*
 * Refines a palette by weighted k-means. Each pass builds one search over the whole palette and
 * one over its opaque colours, sums the histogram entries by nearest colour, then moves the
 * colours to their means. Both searches describe the palette as the pass began, so no colour may
 * move until every entry is assigned.
 */
#include "KMeansRefinement.h"

#include "PerceptualSearch.h"

namespace MGraphX {

namespace {

constexpr int MaxPasses = 8;
// A pass that lowers the error by less than this share ends the refinement.
constexpr double Stall = 0.005;
constexpr int CancelStride = 1 << 14;

// The opaque colours of a palette and their indices in it.
struct OpaqueColors
{
    // The search over the opaque colours answers with positions in `colors`; `indices` turns them
    // back into palette positions.
    explicit OpaqueColors(const std::vector<PerceptualColor> &palette)
    {
        for (int k = 0; k < int(palette.size()); ++k) {
            if (palette[k].isOpaque()) {
                colors.push_back(palette[k]);
                indices.push_back(k);
            }
        }
    }
    std::vector<PerceptualColor> colors;
    std::vector<int> indices;
};

} // namespace

std::vector<PerceptualColor> KMeansRefinement::refine(const std::vector<FineHistogram::Entry> &entries,
                                                      std::vector<PerceptualColor> palette,
                                                      const QAtomicInt *cancel)
{
    // A palette of one colour comes back unmoved, not shifted to the mean.
    if (palette.size() < 2)
        return palette;
    double previous = -1;
    for (int pass = 0; pass < MaxPasses; ++pass) {
        PerceptualSearch search(palette);
        const OpaqueColors opaque(palette);
        PerceptualSearch opaqueSearch(opaque.colors);
        std::vector<double> weight(palette.size(), 0.0);
        std::vector<double> sum(4 * palette.size(), 0.0);
        double error = 0;
        for (size_t i = 0; i < entries.size(); ++i) {
            if (i % CancelStride == 0 && cancel && cancel->loadRelaxed())
                return {};
            const FineHistogram::Entry &e = entries[i];
            // Without an opaque colour in the palette, `indices` is empty and must not be read, so
            // opaque entries use the full search.
            const bool fromOpaque = e.color.isOpaque() && !opaque.indices.empty();
            const int k = fromOpaque ? opaque.indices[opaqueSearch.nearest(e.color)] : search.nearest(e.color);
            error += e.weight * double(e.color.distance(palette[k]));
            // An opaque colour follows its opaque pixels alone, so that it stays opaque.
            if (palette[k].isOpaque() && !e.color.isOpaque())
                continue;
            weight[k] += e.weight;
            for (int c = 0; c < 4; ++c)
                sum[4 * k + c] += e.weight * e.color.c[c];
        }
        // With a previous error of 1000, a pass at 996 gains less than 5 and stops before moving
        // the colours; one at 994 goes on. A rise in error stops it too.
        if (previous >= 0 && previous - error < Stall * previous)
            break;
        previous = error;
        for (size_t k = 0; k < palette.size(); ++k) {
            if (weight[k] <= 0)
                continue;
            const bool wasOpaque = palette[k].isOpaque();
            for (int c = 0; c < 4; ++c)
                palette[k].c[c] = float(sum[4 * k + c] / weight[k]);
            // Rounding in the mean could miss the exact value that isOpaque() compares with.
            if (wasOpaque)
                palette[k].c[3] = PerceptualColor::opaqueAlpha();
        }
    }
    return palette;
}

} // namespace MGraphX
