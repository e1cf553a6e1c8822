#include "RescuingConverter.h"

#include "Fidelity.h"

#include <limits>
#include <utility>

RescuingConverter::RescuingConverter(const ConversionOptions &options, const PngChunks &chunks,
                                     const QAtomicInt *cancel)
    : m_options(options)
    , m_chunks(chunks)
    , m_pCancel(cancel)
    , m_sizeLimit(std::numeric_limits<qint64>::max())
{
}

void RescuingConverter::setSizeLimit(qint64 bytes)
{
    m_sizeLimit = bytes;
}

bool RescuingConverter::wantsRescue(const ConversionOptions &options, const ImageConverter::Result &classic)
{
    return options.ifDifferent == ConversionOptions::IfDifferent::HighFidelity
           && classic.road == FileResult::Road::Classic && !classic.cancelled && classic.error.isEmpty()
           && classic.fidelity >= 0 && classic.fidelity < MGraphX::Fidelity::LooksDifferentBelow;
}

RescuingConverter::Result RescuingConverter::convert(const QImage &decoded,
                                                     const std::function<void(int)> &progress) const
{
    Result result;
    // The classic result is encoded only when it is not replaced by a rescue.
    const ImageConverter classic(m_options, m_chunks, m_pCancel);
    result.kept = classic.reduce(decoded, progress);
    if (wantsRescue(m_options, result.kept)) {
        ConversionOptions highFidelity = m_options;
        highFidelity.road = FileResult::Road::HighFidelity;
        ImageConverter::Result rescue = ImageConverter(highFidelity, m_chunks, m_pCancel).convert(decoded, progress);
        if (rescue.cancelled) {
            result.kept.cancelled = true;
            return result;
        }
        if (usable(rescue)) {
            result.classicFidelity = result.kept.fidelity;
            result.kept = std::move(rescue);
            result.rescued = true;
            return result;
        }
    }
    if (!result.kept.cancelled && result.kept.error.isEmpty())
        classic.encode(result.kept);
    return result;
}

bool RescuingConverter::usable(const ImageConverter::Result &rescue) const
{
    return rescue.error.isEmpty() && !rescue.encoded.isEmpty() && rescue.encoded.size() < m_sizeLimit
           && rescue.fidelity >= MGraphX::Fidelity::LooksDifferentBelow;
}
