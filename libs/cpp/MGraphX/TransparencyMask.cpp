/*
 * Extracts an image's alpha into an 8-bit mask, through Qt's conversion unless the pixels are
 * 32-bit ARGB.
 */
#include "TransparencyMask.h"

namespace MGraphX {

QImage TransparencyMask::of(const QImage &image)
{
    if (!image.hasAlphaChannel())
        return QImage();
    const QImage::Format format = image.format();
    // Premultiplying changes the colour bytes but not the alpha, so both layouts can share the
    // loop below.
    if (format != QImage::Format_ARGB32 && format != QImage::Format_ARGB32_Premultiplied)
        return image.convertToFormat(QImage::Format_Alpha8);
    // Decoded RGBA files arrive as 32-bit ARGB: take the alpha bytes directly.
    QImage mask(image.size(), QImage::Format_Alpha8);
    const int width = mask.width();
    for (int y = 0; y < mask.height(); ++y) {
        // Rows are fetched one by one because QImage pads them to four bytes.
        const QRgb *in = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        uchar *out = mask.scanLine(y);
        for (int x = 0; x < width; ++x)
            out[x] = static_cast<uchar>(in[x] >> 24);
    }
    return mask;
}

} // namespace MGraphX
