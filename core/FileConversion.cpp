#include "FileConversion.h"

#include "KeepPolicy.h"
#include "RescuingConverter.h"
#include "PngChunkCheck.h"
#include "PngChunks.h"
#include "PngLossless.h"
#include "PngReader.h"

FileConversion::FileConversion(const ConversionOptions &options, const DecodeGuard &guard, const QAtomicInt *cancel)
    : m_options(options)
    , m_guard(guard)
    , m_pCancel(cancel)
{
}

bool FileConversion::cancelled() const
{
    return m_pCancel && m_pCancel->loadRelaxed() != 0;
}

QString FileConversion::unreadable(const QString &detail)
{
    return tr("not a readable PNG image") + (detail.isEmpty() ? QString() : QStringLiteral(" (") + detail + QLatin1Char(')'));
}

FileConversion::Result FileConversion::convert(const QByteArray &bytes, QSize examined,
                                               const std::function<void(int)> &progress) const
{
    Result result;
    result.road = m_options.road;
    result.error = refusal(bytes, examined);
    if (!result.error.isEmpty())
        return result;
    // An animation would lose every frame but the first: the source is kept.
    if (PngChunks::fromPng(bytes).isAnimated()) {
        result.keepReason = QStringLiteral("animated");
        result.fidelity = -1;
        return result;
    }
    if (m_options.road == FileResult::Road::Lossless)
        lossless(bytes, result);
    else
        lossy(bytes, result, progress);
    result.cancelled = cancelled();
    if (result.cancelled || !result.error.isEmpty())
        return result;
    result.resultSize = result.encoded.size();
    result.keepReason = KeepPolicy::reason(m_options, {bytes.size(), result.resultSize, result.fidelity, result.road});
    if (!result.keepReason.isEmpty()) {
        result.encoded.clear();
        if (m_options.keptLossless && m_options.road != FileResult::Road::Lossless)
            keepLosslessly(bytes, result);
    }
    return result;
}

// Why these bytes are not decoded: not a PNG, a broken chunk stream, a picture
// over the cap or budget, or not the picture the batch planned memory for.
QString FileConversion::refusal(const QByteArray &bytes, QSize examined) const
{
    if (!PngReader::hasSignature(bytes))
        return unreadable(QString());
    // A chunk declaring more than the file holds would make the decoder allocate it.
    const QString chunkProblem = PngChunkCheck::problem(bytes);
    if (!chunkProblem.isEmpty())
        return unreadable(chunkProblem);
    const QSize size = PngReader::declaredSize(bytes);
    const QString refusal = m_guard.refusal(size);
    if (!refusal.isEmpty())
        return refusal;
    if (examined.isValid() && size != examined)
        return tr("changed while the batch ran; it was left as it is");
    return QString();
}

void FileConversion::lossy(const QByteArray &bytes, Result &result, const std::function<void(int)> &progress) const
{
    const QSize size = PngReader::declaredSize(bytes);
    QString error;
    const QImage image = PngReader(qint64(size.width()) * size.height()).image(bytes, error);
    if (image.isNull()) {
        result.error = unreadable(error);
        return;
    }
    RescuingConverter converter(m_options, PngChunks::fromPng(bytes, m_options.keepMetadata), m_pCancel);
    converter.setSizeLimit(bytes.size());
    RescuingConverter::Result converted = converter.convert(image, progress);
    result.encoded = std::move(converted.kept.encoded);
    result.picture = std::move(converted.kept.indexed);
    result.fidelity = converted.kept.fidelity;
    result.road = converted.kept.road;
    result.error = converted.kept.error;
    result.rescued = converted.rescued;
    result.classicFidelity = converted.classicFidelity;
}

void FileConversion::lossless(const QByteArray &bytes, Result &result) const
{
    const QSize size = PngReader::declaredSize(bytes);
    PngSamples samples;
    QString error;
    if (!PngReader(qint64(size.width()) * size.height()).samples(bytes, samples, error)) {
        result.error = unreadable(error);
        return;
    }
    if (cancelled())
        return;
    PngLossless::Options options;
    options.effort = m_options.effort;
    options.cleanTransparent = m_options.cleanTransparent;
    options.threads = m_options.threadsPerFile();
    const PngChunks chunks = PngChunks::fromPng(bytes, m_options.keepMetadata);
    options.grayProfile = chunks.hasGrayProfile();
    options.colourProfile = chunks.hasColourProfile();
    PngLossless::Layout layout;
    result.encoded = PngLossless::encode(samples, chunks.bytes(), options, &layout);
    // Colour pixels under a gray profile (a broken source): sRGB instead.
    if (options.grayProfile && (layout.colorType & 2))
        result.encoded = PngLossless::encode(samples, chunks.forColor().bytes(), options);
    // Nothing that differs from the source by one sample is ever written.
    if (result.encoded.isEmpty() || !PngLossless::verify(result.encoded, samples, options.cleanTransparent)) {
        result.encoded.clear();
        result.error = tr("the lossless result did not decode to the source's pixels; nothing was written");
        return;
    }
    result.fidelity = 100;
}

// A kept source written through the lossless road: the same pixels, usually
// smaller; still a copy when that is not smaller.
void FileConversion::keepLosslessly(const QByteArray &bytes, Result &result) const
{
    Result exact;
    lossless(bytes, exact);
    if (exact.error.isEmpty() && !cancelled() && exact.encoded.size() < bytes.size()) {
        result.encoded = std::move(exact.encoded);
        result.keptLossless = true;
    }
}
