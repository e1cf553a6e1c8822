#pragma once

#include <QImage>

#include <functional>

namespace MGraphX {

// The classic road for all-gray pictures: the levels are posterized to about
// half the colour count, optionally with diffusion, and the table is sorted.
class GrayPosterizer
{
public:
    // `mask` is the source's alpha (or null): low-alpha pixels get the transparent index.
    static QImage apply(const QImage &rgb32, const QImage &mask, int maxColors, bool dither,
                        const std::function<void(int)> &progress);
};

} // namespace MGraphX
