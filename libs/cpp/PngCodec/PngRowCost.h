#pragma once

#include <QtGlobal>

#include <array>
#include <cmath>
#include <cstdlib>

// What a filtered row is expected to cost after deflate, by the two classic
// heuristics that choose a filter per row.
namespace PngRowCost {

// Sum of the bytes as signed magnitudes.
inline qint64 sum(const uchar *filtered, int n)
{
    qint64 total = 0;
    for (int i = 0; i < n; ++i)
        total += std::abs(int(static_cast<signed char>(filtered[i])));
    return total;
}

// The row's bits under an order-0 model of its own bytes: n log n - sum c log c.
inline double entropy(const uchar *filtered, int n)
{
    std::array<int, 256> counts{};
    for (int i = 0; i < n; ++i)
        ++counts[filtered[i]];
    double bits = n > 0 ? n * std::log2(double(n)) : 0;
    for (int c : counts) {
        if (c > 1)
            bits -= c * std::log2(double(c));
    }
    return bits;
}

} // namespace PngRowCost
