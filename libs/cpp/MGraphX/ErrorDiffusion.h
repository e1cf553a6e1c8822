#pragma once

#include <QImage>
#include <QVector>

#include <functional>

namespace MGraphX {

// The classic road's Floyd–Steinberg diffusion over an opaque 32-bit image,
// nearest entries by plain RGB distance (PaletteSearch).
class ErrorDiffusion
{
public:
    // The table index of every pixel; progress runs from 10 to 99 by columns.
    static QImage apply(const QImage &rgb32, const QVector<QRgb> &table, const std::function<void(int)> &progress);
};

} // namespace MGraphX
