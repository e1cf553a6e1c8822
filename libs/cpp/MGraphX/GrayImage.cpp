/*
 * Replaces the colour channels of each pixel by their average, working on a 32-bit copy so that
 * the caller's image stays unchanged.
 */
#include "GrayImage.h"

namespace MGraphX {

namespace {

bool is32Bit(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32
           || format == QImage::Format_ARGB32_Premultiplied;
}

} // namespace

QImage grayImage(const QImage &image)
{
    // Palette, gray and 16-bit PNG files decode to other formats: bring them
    // to 32 bits first, keeping their transparency.
    QImage result = is32Bit(image.format())
                        ? image.copy()
                        : image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                        : QImage::Format_RGB32);
    const int width = result.width();
    for (int y = 0; y < result.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb c = line[x];
            const double sum = double(qRed(c)) + double(qGreen(c)) + double(qBlue(c));
            // Channels 10, 20 and 31 sum to 61 and give 20. In premultiplied pixels no channel
            // exceeds alpha, so the average does not either and the pixel stays valid.
            const QRgb g = QRgb(qBound(0, int(sum / 3.0), 255));
            line[x] = (c & 0xFF000000u) | g << 16 | g << 8 | g;
        }
    }
    return result;
}

} // namespace MGraphX
