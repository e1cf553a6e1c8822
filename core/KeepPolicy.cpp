#include "KeepPolicy.h"

#include "Fidelity.h"

QString KeepPolicy::reason(const ConversionOptions &options, const Result &result)
{
    const qint64 before = result.bytesBefore;
    const qint64 after = result.bytesAfter;
    // Nothing gained by an exact copy of the pixels: the source itself goes.
    const bool exact = options.road == FileResult::Road::Lossless;
    if (before < after || (exact && before == after))
        return QStringLiteral("larger");
    if (result.fidelity >= 0 && result.fidelity < fidelityFloor(options, result.road))
        return QStringLiteral("fidelity");
    if (options.minSaving > 0 && before > 0 && (before - after) * 100 < qint64(options.minSaving) * before)
        return QStringLiteral("saving");
    return QString();
}

// The high-fidelity road promises a result that looks like its source, and so
// do the defaults of the classic road: a result that looks different keeps the
// source, unless the options say to write it anyway.
double KeepPolicy::fidelityFloor(const ConversionOptions &options, FileResult::Road road)
{
    const bool keepsLooks =
        road == FileResult::Road::HighFidelity || options.ifDifferent != ConversionOptions::IfDifferent::Write;
    return keepsLooks ? qMax(double(options.minFidelity), MGraphX::Fidelity::LooksDifferentBelow)
                      : double(options.minFidelity);
}
