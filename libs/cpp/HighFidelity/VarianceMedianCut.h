#pragma once

#include "FineHistogram.h"

#include <vector>

namespace MGraphX {

// The high-fidelity road's initial palette: the box of histogram entries with
// the largest squared error is split, along its coordinate of largest
// variance, where the two halves' summed squared error is least. One cut to
// the largest count gives the palette of every smaller count.
class VarianceMedianCut
{
public:
    VarianceMedianCut(const std::vector<FineHistogram::Entry> &entries, int maxColors);

    // The box means after count − 1 splits (fewer when the boxes ran out).
    // A box mostly of opaque pixels gives the mean of those alone, fully
    // opaque; when no box is, the one with the most opaque pixels does, so
    // that opaque pixels always have an opaque colour to go to.
    std::vector<PerceptualColor> palette(int count) const;

private:
    struct Box
    {
        int first = 0;
        int last = 0; // one past the end
        double weight = 0;
        double sum[4] = {0, 0, 0, 0};
        double opaqueWeight = 0;
        double opaqueSum[4] = {0, 0, 0, 0};
        double error = 0;
        int madeAt = 0;
        int splitAt = 1 << 30;
    };

    Box makeBox(int first, int last, int step) const;
    static PerceptualColor meanOf(const Box &box, bool opaque);
    bool split(int step);

    std::vector<FineHistogram::Entry> m_entries;
    std::vector<Box> m_boxes;
};

} // namespace MGraphX
