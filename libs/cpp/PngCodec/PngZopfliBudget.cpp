/*
 * Looks up, by filtered size, how many trials go to Zopfli and how long it works on them. Both
 * methods walk the same ascending table and take the first row whose limit holds the size, so
 * 500000 bytes give 2 candidates and 15 iterations.
 */
#include "PngZopfliBudget.h"

#include <algorithm>

namespace {

struct Step
{
    qsizetype upTo;
    size_t candidates;
    int iterations;
};

// By filtered bytes, smallest first; above the last, one trial at
// LargeIterations.
constexpr Step Steps[] = {
    {qsizetype(1) << 15, 3, 30},
    {qsizetype(1) << 18, 3, 15},
    {qsizetype(1) << 20, 2, 15},
};
constexpr int LargeIterations = 5;

} // namespace

std::vector<int> PngZopfliBudget::candidates(const std::vector<int> &ranking, qsizetype bytes,
                                            const std::function<bool(int)> &palette)
{
    size_t count = 1;
    for (const Step &step : Steps) {
        if (bytes <= step.upTo) {
            count = step.candidates;
            break;
        }
    }
    // A ranking shorter than the budget is taken whole.
    std::vector<int> picked(ranking.begin(), ranking.begin() + qsizetype(std::min(count, ranking.size())));
    // This can add one trial beyond the count, at the end and out of rank order; a kind absent
    // from the ranking adds nothing.
    for (bool kind : {false, true}) {
        const auto ofKind = [&palette, kind](int i) { return palette(i) == kind; };
        const auto best = std::find_if(ranking.begin(), ranking.end(), ofKind);
        if (best != ranking.end() && std::none_of(picked.begin(), picked.end(), ofKind))
            picked.push_back(*best);
    }
    return picked;
}

int PngZopfliBudget::iterations(qsizetype bytes)
{
    for (const Step &step : Steps) {
        if (bytes <= step.upTo)
            return step.iterations;
    }
    return LargeIterations;
}
