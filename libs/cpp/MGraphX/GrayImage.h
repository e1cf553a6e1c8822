#pragma once

#include <QImage>

namespace MGraphX {

// Average-gray copy of a 32-bit image (RGB32, ARGB32 or ARGB32_Premultiplied):
// g = (red + green + blue) / 3 truncated, alpha kept, same format as the input.
QImage grayImage(const QImage &image);

} // namespace MGraphX
