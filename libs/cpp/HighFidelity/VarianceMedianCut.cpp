/*
 * Builds a tree of boxes over the histogram entries, then reads palettes of different sizes from
 * it. The constructor makes one box of all entries and splits one box per step, sorting that box's
 * entries in place so that each half is a contiguous range. Split boxes stay in the list, stamped
 * with the steps at which they appeared and were split. A palette is thus a selection by step from
 * the finished list and needs no new cutting.
 */
#include "VarianceMedianCut.h"

#include <algorithm>

namespace MGraphX {

VarianceMedianCut::VarianceMedianCut(const std::vector<FineHistogram::Entry> &entries, int maxColors)
    : m_entries(entries)
{
    if (m_entries.empty())
        return;
    m_boxes.push_back(makeBox(0, int(m_entries.size()), 0));
    for (int step = 1; step < maxColors; ++step) {
        if (!split(step))
            break;
    }
}

VarianceMedianCut::Box VarianceMedianCut::makeBox(int first, int last, int step) const
{
    Box box;
    box.first = first;
    box.last = last;
    box.madeAt = step;
    double squares = 0;
    for (int i = first; i < last; ++i) {
        const FineHistogram::Entry &e = m_entries[i];
        box.weight += e.weight;
        for (int k = 0; k < 4; ++k) {
            box.sum[k] += e.weight * e.color.c[k];
            squares += e.weight * double(e.color.c[k]) * e.color.c[k];
        }
        if (e.color.isOpaque()) {
            box.opaqueWeight += e.weight;
            for (int k = 0; k < 4; ++k)
                box.opaqueSum[k] += e.weight * e.color.c[k];
        }
    }
    double meanSquares = 0;
    for (int k = 0; k < 4; ++k)
        meanSquares += box.sum[k] * box.sum[k];
    // Weighted squared error about the mean is Σw·c² − |Σw·c|²/Σw. Rounding can take it slightly
    // below zero, hence the clamp, and a single entry gets exactly 0 so that it is never chosen
    // for splitting.
    box.error = last - first > 1 ? qMax(0.0, squares - meanSquares / box.weight) : 0.0;
    return box;
}

bool VarianceMedianCut::split(int step)
{
    int chosen = -1;
    for (int b = 0; b < int(m_boxes.size()); ++b) {
        const Box &box = m_boxes[b];
        if (box.splitAt > step && box.last - box.first > 1 && box.error > 0
            && (chosen < 0 || box.error > m_boxes[chosen].error))
            chosen = b;
    }
    if (chosen < 0)
        return false;
    // A copy, since the push_back calls below may reallocate m_boxes while the box's range is
    // still needed.
    const Box box = m_boxes[chosen];

    double variance[4];
    {
        double squares[4] = {0, 0, 0, 0};
        for (int i = box.first; i < box.last; ++i)
            for (int k = 0; k < 4; ++k)
                squares[k] += m_entries[i].weight * double(m_entries[i].color.c[k]) * m_entries[i].color.c[k];
        for (int k = 0; k < 4; ++k)
            variance[k] = squares[k] - box.sum[k] * box.sum[k] / box.weight;
    }
    const int axis = int(std::max_element(variance, variance + 4) - variance);
    // Reorders only this box's own range, so the ranges of the other unsplit boxes keep their
    // entries.
    std::stable_sort(m_entries.begin() + box.first, m_entries.begin() + box.last,
                     [axis](const FineHistogram::Entry &a, const FineHistogram::Entry &b) {
                         return a.color.c[axis] < b.color.c[axis];
                     });

    // Error of the left part plus the right part, from running sums: the
    // squares are common to every position, so only Σ|sum|²/weight matters.
    double leftWeight = 0, leftSum[4] = {0, 0, 0, 0};
    double best = -1;
    int cut = box.first + 1;
    // Stops before the last entry, so both halves keep at least one. With unit weights at 0, 0.1
    // and 1 on one axis, cutting after the first scores 0 + 1.21/2 = 0.605 and after the second
    // 0.01/2 + 1 = 1.005, so the second cut wins.
    for (int i = box.first; i < box.last - 1; ++i) {
        const FineHistogram::Entry &e = m_entries[i];
        leftWeight += e.weight;
        double left = 0, right = 0;
        for (int k = 0; k < 4; ++k) {
            leftSum[k] += e.weight * e.color.c[k];
            const double rightSum = box.sum[k] - leftSum[k];
            left += leftSum[k] * leftSum[k];
            right += rightSum * rightSum;
        }
        const double rightWeight = box.weight - leftWeight;
        if (rightWeight <= 0)
            break;
        const double explained = left / leftWeight + right / rightWeight;
        if (explained > best) {
            best = explained;
            cut = i + 1;
        }
    }
    m_boxes[chosen].splitAt = step;
    m_boxes.push_back(makeBox(box.first, cut, step));
    m_boxes.push_back(makeBox(cut, box.last, step));
    return true;
}

std::vector<PerceptualColor> VarianceMedianCut::palette(int count) const
{
    std::vector<const Box *> live;
    const int step = count - 1;
    // For count 3, step is 2: the first box was split at step 1 and drops out, one of its halves
    // remains, and the other is replaced by its two parts made at step 2.
    for (const Box &box : m_boxes) {
        if (box.madeAt <= step && box.splitAt > step)
            live.push_back(&box);
    }
    const Box *mostOpaque = nullptr;
    bool anyOpaque = false;
    for (const Box *box : live) {
        anyOpaque = anyOpaque || 2 * box->opaqueWeight >= box->weight;
        if (box->opaqueWeight > 0 && (!mostOpaque || box->opaqueWeight > mostOpaque->opaqueWeight))
            mostOpaque = box;
    }
    std::vector<PerceptualColor> colors;
    for (const Box *box : live)
        colors.push_back(meanOf(*box, 2 * box->opaqueWeight >= box->weight || (!anyOpaque && box == mostOpaque)));
    return colors;
}

PerceptualColor VarianceMedianCut::meanOf(const Box &box, bool opaque)
{
    PerceptualColor p;
    for (int k = 0; k < 4; ++k)
        p.c[k] = float(opaque ? box.opaqueSum[k] / box.opaqueWeight : box.sum[k] / box.weight);
    // Set outright, as averaging equal alphas in floating point may not return exactly the opaque
    // value.
    if (opaque)
        p.c[3] = PerceptualColor::opaqueAlpha();
    return p;
}

} // namespace MGraphX
