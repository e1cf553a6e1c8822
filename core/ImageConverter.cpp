#include "ImageConverter.h"

#include "ColorReducer.h"
#include "GrayImage.h"

#include <QBuffer>
#include <QImageWriter>

#include <cmath>

ImageConverter::ImageConverter(const ConversionOptions &options, const PngChunks *chunks, const QAtomicInt *cancel)
    : m_options(options)
    , m_pChunks(chunks)
    , m_pCancel(cancel)
{
}

bool ImageConverter::cancelled() const
{
    return m_pCancel && m_pCancel->loadRelaxed() != 0;
}

ImageConverter::Result ImageConverter::convert(const QImage &decoded, const std::function<void(int)> &progress) const
{
    Result result;
    const QImage image = prepared(decoded, result.error);
    if (image.isNull())
        return result;
    if (cancelled()) {
        result.cancelled = true;
        return result;
    }
    reduceClassic(image, result, progress);
    result.cancelled = cancelled();
    return result;
}

QImage ImageConverter::prepared(const QImage &decoded, QString &error) const
{
    QImage image = decoded;
    const int percent = m_options.scalePercent;
    if (percent <= 99) {
        const long width = std::lround(std::lround(double(image.width()) * percent) / 100.0);
        const long height = std::lround(std::lround(double(image.height()) * percent) / 100.0);
        image = image.scaled(int(width), int(height), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (image.isNull()) {
            error = tr("too small to be scaled down to %1 %").arg(percent);
            return image;
        }
    }
    if (m_options.gray) {
        const QImage::Format format = image.format();
        if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32
            && format != QImage::Format_ARGB32_Premultiplied)
            image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        image = MGraphX::grayImage(image);
    }
    return image;
}

void ImageConverter::reduceClassic(const QImage &image, Result &result, const std::function<void(int)> &progress) const
{
    {
        MGraphX::ColorReducer reducer(image);
        reducer.setDither(m_options.dither);
        if (progress)
            QObject::connect(&reducer, &MGraphX::ColorReducer::progress, progress);
        result.indexed = reducer.reduce(m_options.colors);
    }
    QBuffer buffer(&result.encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setQuality(0);
    if (!writer.write(result.indexed)) {
        result.error = tr("could not be encoded as PNG (%1)").arg(writer.errorString());
        result.encoded.clear();
    }
}
