#pragma once

#include "ConversionOptions.h"
#include "ImageConverter.h"
#include "PngChunks.h"

#include <QAtomicInt>
#include <QImage>

#include <functional>

// Converts one decoded image the way a batch file is converted: on the chosen
// road and, when the classic road's result looks different from its source
// and the options say so, once more on the high-fidelity road with the same
// colour limit, scale and gray. The second result replaces the first only
// when it is smaller than the source and no longer looks different; otherwise
// the classic result comes back for the batch's keep-the-source rules. A
// dithered high-fidelity result that the source would replace gives way to
// the road's ordered-only map, when that one would be written.
class RescuingConverter
{
public:
    struct Result
    {
        ImageConverter::Result kept;
        // kept is the high-fidelity road's, in place of a classic result that scored classicFidelity.
        bool rescued = false;
        double classicFidelity = -1;
    };

    RescuingConverter(const ConversionOptions &options, const PngChunks &chunks, const QAtomicInt *cancel);
    // The source's size: a high-fidelity result must stay below it.
    void setSizeLimit(qint64 bytes);
    Result convert(const QImage &decoded, const std::function<void(int percent)> &progress = {}) const;

    // The classic result looks different and the options ask for the high-fidelity road.
    static bool wantsRescue(const ConversionOptions &options, const ImageConverter::Result &classic);

private:
    bool usable(const ImageConverter::Result &rescue) const;
    bool written(const ImageConverter::Result &result) const;
    void fallBackToOrdered(const ImageConverter &converter, ImageConverter::Result &result) const;

    ConversionOptions m_options;
    PngChunks m_chunks;
    const QAtomicInt *m_pCancel;
    qint64 m_sizeLimit;
};
