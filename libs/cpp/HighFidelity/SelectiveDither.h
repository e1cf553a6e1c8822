#pragma once

#include "PerceptualSearch.h"

#include <QAtomicInt>
#include <QImage>
#include <QVector>

#include <functional>
#include <vector>

namespace MGraphX {

class GradientTiles;

// The high-fidelity road's remapping. Every pixel takes its nearest entry.
// The selective map starts from that and chooses per tile of 8 × 8 pixels
// among three maps: the plain one, an error-diffused one (serpentine
// Floyd–Steinberg in PerceptualColor coordinates, passing on part of each
// error, damped across hard edges and limited in size) and, in a smooth
// gradient that the plain map would band (GradientTiles), an ordered dither
// (OrderedDither). A gradient tile takes the ordered or the diffused map, any
// other tile the plain or the diffused one, whichever shows less error: error
// seen from a little further away (means of 4 × 4 blocks) plus a share of
// the fine error, which dither noise adds; gradients count that share less,
// since diffusion alone keeps their mean colour. Flat areas and hard edges
// thus stay clean while gradients lose their bands. Opaque pixels take only
// opaque entries, so that they stay opaque.
class SelectiveDither
{
public:
    // `table` is the ARGB palette; fully transparent pixels take its entry 0x00000000.
    SelectiveDither(const QImage &argb32, const QVector<QRgb> &table, const QAtomicInt *cancel);

    // Format_Indexed8 with `table` as colour table, every pixel its nearest
    // entry; null when cancelled. Progress runs from 0 to 100.
    QImage nearest(const std::function<void(int)> &progress);
    // The same with diffusion where it shows less error, from nearest()'s result.
    QImage selective(const QImage &nearest, const std::function<void(int)> &progress);
    // The ordered map of selective()'s last call: its nearest map with the
    // ordered dither in the gradient tiles and no diffusion, so no bands and
    // a pattern that compresses.
    const QImage &orderedGradients() const { return m_ordered; }

private:
    bool cancelled() const { return m_cancel && m_cancel->loadRelaxed(); }
    void convertRow(int y, std::vector<PerceptualColor> &row) const;
    int nearestEntry(const PerceptualColor &color, bool opaque);
    bool diffusedMap(QImage &out, const QImage &nearest, const std::function<void(int)> &progress);
    struct TileCost
    {
        double blocks = 0;
        double noise = 0;
    };
    void tileCosts(int tileTop, const std::vector<const QImage *> &maps, std::vector<std::vector<TileCost>> &costs) const;
    bool chooseTiles(QImage &chosen, const std::vector<const QImage *> &maps, const GradientTiles &gradients);
    void orderGradients(QImage &map, const GradientTiles &gradients);

    QImage m_source;
    QImage m_ordered;
    QVector<QRgb> m_table;
    PerceptualSearch m_search;
    // The opaque entries alone, when the table has others too.
    std::vector<int> m_opaqueIndices;
    PerceptualSearch m_opaqueSearch;
    int m_transparent = -1;
    const QAtomicInt *m_cancel;
};

} // namespace MGraphX
