/*
 * Makes up to two passes over the same decoded image and returns one result. convert() first only
 * reduces on the chosen road, as the fidelity score is enough for wantsRescue(), and encodes that
 * result only once it is known to stay. written() and usable() judge encoded results against
 * m_sizeLimit, so setSizeLimit() has to come before convert().
 */
#include "RescuingConverter.h"

#include "Fidelity.h"
#include "KeepPolicy.h"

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
    // A negative fidelity asks for no rescue. A score exactly at LooksDifferentBelow asks for none
    // either, and usable() accepts that same score.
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
        const ImageConverter rescuer(highFidelity, m_chunks, m_pCancel);
        ImageConverter::Result rescue = rescuer.convert(decoded, progress);
        if (!written(rescue))
            fallBackToOrdered(rescuer, rescue);
        // The classic result goes back unencoded and marked as cancelled, so it cannot pass for a
        // finished one.
        if (rescue.cancelled) {
            result.kept.cancelled = true;
            return result;
        }
        if (usable(rescue)) {
            // Read before the move below overwrites kept.
            result.classicFidelity = result.kept.fidelity;
            result.kept = std::move(rescue);
            result.rescued = true;
            return result;
        }
    }
    // Reached when no rescue was wanted or it was not usable; a cancelled or failed reduction is
    // returned without encoding.
    if (!result.kept.cancelled && result.kept.error.isEmpty()) {
        classic.encode(result.kept);
        if (!written(result.kept))
            fallBackToOrdered(classic, result.kept);
    }
    return result;
}

bool RescuingConverter::usable(const ImageConverter::Result &rescue) const
{
    // The size must be strictly smaller: for a source of 1000 bytes, 999 will do and 1000 will
    // not.
    return rescue.error.isEmpty() && !rescue.encoded.isEmpty() && rescue.encoded.size() < m_sizeLimit
           && rescue.fidelity >= MGraphX::Fidelity::LooksDifferentBelow;
}

// As the batch will judge it against the source; without a source size, by its bytes alone.
bool RescuingConverter::written(const ImageConverter::Result &result) const
{
    if (result.encoded.isEmpty())
        return false;
    return m_sizeLimit == std::numeric_limits<qint64>::max()
           || KeepPolicy::reason(m_options, {m_sizeLimit, result.encoded.size(), result.fidelity, result.road}).isEmpty();
}

// Diffusion costs bytes: where they eat the saving, the ordered map may still
// beat the source.
void RescuingConverter::fallBackToOrdered(const ImageConverter &converter, ImageConverter::Result &result) const
{
    if (result.ordered.isNull() || result.cancelled || !result.error.isEmpty())
        return;
    // Built aside, so result stays in place unless the ordered one passes. For a source of 1000
    // bytes and a diffused result of 1100, an ordered one of 900 takes over if the keep rules
    // accept it. Its own ordered map stays null, so there is no second fallback.
    ImageConverter::Result ordered;
    ordered.indexed = std::move(result.ordered);
    ordered.fidelity = result.orderedFidelity;
    ordered.road = result.road;
    converter.encode(ordered);
    if (ordered.error.isEmpty() && written(ordered))
        result = std::move(ordered);
}
