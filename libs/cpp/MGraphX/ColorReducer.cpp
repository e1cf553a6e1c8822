#include "ColorReducer.h"

namespace MGraphX {

ColorReducer::ColorReducer(const QImage &image, QObject *parent)
    : QObject(parent)
    , m_rgbImage(image.convertToFormat(QImage::Format_RGB32))
    , m_sourceImage(image)
{
}

void ColorReducer::setDither(bool on)
{
    m_dither = on;
}

QImage ColorReducer::reduce(int maxColors)
{
    emit progress(0);
    if (m_sourceImage.isNull())
        return QImage();
    return m_rgbImage.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither)
        .convertToFormat(QImage::Format_Indexed8)
        .copy();
    Q_UNUSED(maxColors)
}

} // namespace MGraphX
