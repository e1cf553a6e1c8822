/*
 * Instantiates the planar image template for 8-bit samples in this unit.
 */
#include "ImageProcess.h"

namespace MGraphX {

template class ImageProcessT<unsigned char>;

} // namespace MGraphX
