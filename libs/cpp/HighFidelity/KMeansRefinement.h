#pragma once

#include "FineHistogram.h"

#include <QAtomicInt>

#include <vector>

namespace MGraphX {

// Voronoi refinement of a palette over the histogram: each entry goes to its
// nearest colour, each colour moves to the mean of its entries, until a pass
// lowers the total error by less than a small fraction, within a bounded
// number of passes. A colour that wins no entry stays where it is. Opaque
// entries go only to opaque colours, and an opaque colour moves to the mean
// of its opaque entries alone: opaque pixels never turn translucent.
class KMeansRefinement
{
public:
    // Empty when cancelled.
    static std::vector<PerceptualColor> refine(const std::vector<FineHistogram::Entry> &entries,
                                               std::vector<PerceptualColor> palette, const QAtomicInt *cancel);
};

} // namespace MGraphX
