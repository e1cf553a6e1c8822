#include "GrayImage.h"

namespace MGraphX {

QImage grayImage(const QImage &image)
{
    return image.copy();
}

} // namespace MGraphX
