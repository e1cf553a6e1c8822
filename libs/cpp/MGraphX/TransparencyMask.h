#pragma once

#include <QImage>

namespace MGraphX {

// The alpha of every pixel of an image as Format_Alpha8.
class TransparencyMask
{
public:
    // Null when the image has no alpha channel.
    static QImage of(const QImage &image);
};

} // namespace MGraphX
