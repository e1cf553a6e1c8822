/*
 * Turns a decoded picture into a reduced one and then into PNG bytes. reduce() scales and grays a
 * copy, runs the chosen reducer on it and scores the outcome against that same copy; convert()
 * goes on to encode() only when nothing failed or was cancelled. Failures travel as text in the
 * result, and the cancel flag stays the caller's.
 */
#include "ImageConverter.h"

#include "ColorReducer.h"
#include "Fidelity.h"
#include "GrayImage.h"
#include "HighFidelityReducer.h"
#include "PngEncoder.h"

#include <cmath>

ImageConverter::ImageConverter(const ConversionOptions &options, const PngChunks &chunks, const QAtomicInt *cancel)
    : m_options(options)
    , m_chunks(chunks)
    , m_pCancel(cancel)
{
}

bool ImageConverter::cancelled() const
{
    // A null flag means that the conversion cannot be cancelled.
    return m_pCancel && m_pCancel->loadRelaxed() != 0;
}

ImageConverter::Result ImageConverter::convert(const QImage &decoded, const std::function<void(int)> &progress) const
{
    Result result = reduce(decoded, progress);
    if (!result.cancelled && result.error.isEmpty())
        encode(result);
    return result;
}

ImageConverter::Result ImageConverter::reduce(const QImage &decoded, const std::function<void(int)> &progress) const
{
    Result result;
    const QImage image = prepared(decoded, result.error);
    if (image.isNull()) {
        // prepared() explains a failed scaling itself; a null picture without a text is put down
        // to memory.
        if (result.error.isEmpty())
            result.error = tr("not enough memory to convert it");
        return result;
    }
    if (cancelled()) {
        result.cancelled = true;
        return result;
    }
    if (m_options.road == FileResult::Road::HighFidelity)
        reduceHighFidelity(image, result, progress);
    else
        reduceClassic(image, result, progress);
    // Qt gives a null picture where an allocation failed, instead of throwing.
    if (result.indexed.isNull() && result.error.isEmpty() && !cancelled()) {
        result.error = tr("not enough memory to convert it");
        return result;
    }
    // Still negative when the road gave no score of its own, as the classic one does not.
    // Comparing with the prepared picture keeps scaling and graying from counting as loss.
    if (!cancelled() && result.error.isEmpty() && result.fidelity < 0)
        result.fidelity = MGraphX::Fidelity::score(image, result.indexed, m_pCancel);
    // Read once more, since the flag may have been raised during reducing or scoring; convert()
    // then skips the encoding.
    result.cancelled = cancelled();
    return result;
}

QImage ImageConverter::prepared(const QImage &decoded, QString &error) const
{
    QImage image = decoded;
    const int percent = m_options.scalePercent;
    if (percent <= 99) {
        // The rounded sides are only a box to fit into, as the aspect ratio is kept: 333 x 100 at
        // 50 % asks for 167 x 50 and becomes 166 x 50.
        const long width = std::lround(std::lround(double(image.width()) * percent) / 100.0);
        const long height = std::lround(std::lround(double(image.height()) * percent) / 100.0);
        image = image.scaled(int(width), int(height), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (image.isNull()) {
            error = tr("too small to be scaled down to %1 %").arg(percent);
            return image;
        }
    }
    if (m_options.gray) {
        // grayImage() is handed 32-bit pixels only; other formats are converted first, with an
        // alpha channel where the picture has one.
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
        // Connected without a receiver object, so progress runs directly on the thread that emits
        // the signal.
        if (progress)
            QObject::connect(&reducer, &MGraphX::ColorReducer::progress, progress);
        result.indexed = reducer.reduce(m_options.colors);
    }
}

void ImageConverter::reduceHighFidelity(const QImage &image, Result &result,
                                        const std::function<void(int)> &progress) const
{
    result.road = FileResult::Road::HighFidelity;
    MGraphX::HighFidelityReducer reducer(image);
    reducer.setDither(m_options.dither);
    reducer.setTarget(m_options.fidelityTarget);
    reducer.setCancelFlag(m_pCancel);
    if (progress)
        QObject::connect(&reducer, &MGraphX::HighFidelityReducer::progress, progress);
    result.indexed = reducer.reduce(m_options.colors);
    // No scores are taken from a null picture; reduce() tells a cancelled run from a failed
    // allocation.
    if (result.indexed.isNull())
        return;
    result.fidelity = reducer.fidelity();
    result.ordered = reducer.orderedMap();
    result.orderedFidelity = reducer.orderedFidelity();
}

void ImageConverter::encode(Result &result) const
{
    result.encoded = PngEncoder::encode(result.indexed, m_chunks, m_options.threadsPerFile());
    // The written file must give back exactly these pixels, partial alpha included.
    if (result.encoded.isEmpty() || !PngEncoder::verify(result.encoded, result.indexed)) {
        result.error = tr("the encoded result did not decode to the reduced picture; nothing was written");
        // With the bytes gone, a failed check leaves nothing that could be written by mistake.
        result.encoded.clear();
    }
}
