#pragma once

#include "ImageProcessT.h"

namespace MGraphX {

// The 8-bit planar image.
class ImageProcess : public ImageProcessT<unsigned char>
{
public:
    using ImageProcessT<unsigned char>::ImageProcessT;
};

} // namespace MGraphX
