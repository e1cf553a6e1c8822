#pragma once

#include <QtGlobal>

#include <cstddef>
#include <functional>
#include <vector>

// What effort 3 spends on Zopfli for a picture of this much filtered data:
// how many of its best ranked trials it deflates and with how many
// iterations. The quick trials misjudge close strategies and Zopfli gains
// with iterations, both cheap on small pictures; large ones get one trial
// and few iterations so that the time stays bounded. Fixed by size alone,
// so that the bytes never depend on the machine.
class PngZopfliBudget
{
public:
    // From the trials ranked best first, of a picture whose best trial
    // filters to bytes: the budget's count of the best, and the best of a
    // palette or of direct samples where none of that kind is among them
    // (the quick trials misjudge the two on large flat pictures).
    static std::vector<int> candidates(const std::vector<int> &ranking, qsizetype bytes,
                                       const std::function<bool(int)> &palette);
    static int iterations(qsizetype bytes);
};
