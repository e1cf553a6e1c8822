#pragma once

#include "ConversionOptions.h"
#include "FileResult.h"

#include <QString>

// Whether a road's result is written or its source kept instead.
class KeepPolicy
{
public:
    struct Result
    {
        qint64 bytesBefore = 0; // the source
        qint64 bytesAfter = 0;  // the road's result
        double fidelity = -1;   // -1: not measured
        FileResult::Road road = FileResult::Road::Classic; // the road that made it
    };

    // Empty when the result is written; else why the source is kept:
    // "larger", "fidelity" or "saving".
    static QString reason(const ConversionOptions &options, const Result &result);

private:
    // The fidelity under which a result of this road keeps the source.
    static double fidelityFloor(const ConversionOptions &options, FileResult::Road road);
};
