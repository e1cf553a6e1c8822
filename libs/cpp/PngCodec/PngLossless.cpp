/*
 * Turns samples into a PNG by analysing the pixels, packing them in each representation that can
 * hold them, ranking filter trials and deflating the best in full. The finished files are then
 * compared by size. A step without any usable result ends in an empty array, and verify() checks a
 * result independently by decoding it and comparing pixels.
 */
#include "PngLossless.h"

#include "PngExactAnalysis.h"
#include "PngLosslessEncoding.h"
#include "PngReader.h"
#include "PngRepresentation.h"

#include <algorithm>
#include <limits>

namespace {

// The direct layout, and a palette where every colour fits one; at effort 3
// that palette in other orders too.
QVector<PngRepresentation> representationsOf(const PngExactAnalysis &analysis, const PngSamples &samples,
                                             const PngLossless::Options &options)
{
    // The direct layout comes first, so it wins ties in the ranking. A colour profile rules out
    // gray even when every pixel is gray.
    QVector<PngRepresentation> representations{
        PngRepresentation::directOf(analysis, analysis.gray && !options.colourProfile)};
    // A palette is a colour type, so gray pixels with a gray profile must not get one.
    if (analysis.manyColours || (options.grayProfile && analysis.gray))
        return representations;
    representations.append(PngRepresentation::paletteOf(analysis));
    if (options.effort >= 3)
        representations += PngRepresentation::reordered(representations.back(), samples, options.cleanTransparent);
    return representations;
}

} // namespace

QByteArray PngLossless::encode(const PngSamples &samples, const QByteArray &chunks, const Options &options,
                               Layout *layout)
{
    if (samples.width <= 0 || samples.height <= 0 || samples.data.empty())
        return {};
    const bool clean = options.cleanTransparent;
    const PngExactAnalysis analysis = PngExactAnalysis::of(samples, clean);
    const QVector<PngRepresentation> representations = representationsOf(analysis, samples, options);
    for (const PngRepresentation &r : representations) {
        // Each row gains a filter byte, and the total must stay below half of the int range
        // (1,073,741,823). Rows of 80,000 bytes, 20,000 of them, make 1,600,020,000 and are
        // refused before anything is packed. The 64-bit product keeps the check itself from
        // overflowing.
        if ((qint64(r.rowBytes(samples.width)) + 1) * samples.height >= std::numeric_limits<int>::max() / 2)
            return {};
    }
    std::vector<QByteArray> packed;
    for (const PngRepresentation &r : representations)
        packed.push_back(r.pack(samples, clean));
    // The encoding keeps references to samples and representations, so both must outlive it.
    // rank() has to run first: it creates the trials that the later calls index.
    PngLosslessEncoding encoding(samples, representations, std::move(packed), options);
    const std::vector<int> ranking = encoding.rank();
    if (ranking.empty())
        return {};
    const std::vector<int> candidates = encoding.candidates(ranking);
    const std::vector<QByteArray> idat = encoding.finalData(candidates);
    // The smallest file, the better ranked on a tie.
    QByteArray png;
    for (size_t c = 0; c < candidates.size(); ++c) {
        if (idat[c].isEmpty())
            continue;
        const PngRepresentation &r = representations.at(encoding.trial(candidates[c]).representation);
        QByteArray candidate = r.file(samples, chunks, idat[c]);
        // Whole files are compared, not IDAT sizes, because palette chunks differ between
        // representations.
        if (png.isEmpty() || candidate.size() < png.size()) {
            png = std::move(candidate);
            if (layout)
                *layout = {r.colorType, r.depth};
        }
    }
    return png;
}

bool PngLossless::verify(const QByteArray &png, const PngSamples &samples, bool cleanTransparent)
{
    PngSamples decoded;
    QString error;
    if (!PngReader(qint64(samples.width) * samples.height).samples(png, decoded, error)
        || decoded.width != samples.width || decoded.height != samples.height)
        return false;
    // Both sides are expanded to 16-bit RGBA, so palette, gray and direct layouts compare alike.
    std::vector<quint16> expected(size_t(samples.width) * 4);
    std::vector<quint16> got(expected.size());
    for (int y = 0; y < samples.height; ++y) {
        samples.rgba16(y, expected.data());
        decoded.rgba16(y, got.data());
        for (size_t i = 0; i < expected.size(); i += 4) {
            // Unseen colours may change when allowed; the pixel stays unseen.
            const bool hidden = cleanTransparent && expected[i + 3] == 0;
            if (hidden ? got[i + 3] != 0 : !std::equal(&expected[i], &expected[i] + 4, &got[i]))
                return false;
        }
    }
    return true;
}
