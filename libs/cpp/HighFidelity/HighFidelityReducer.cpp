#include "HighFidelityReducer.h"

#include "Fidelity.h"
#include "FineHistogram.h"
#include "KMeansRefinement.h"
#include "SelectiveDither.h"
#include "VarianceMedianCut.h"

#include <QVector>

#include <algorithm>
#include <memory>

namespace MGraphX {

namespace {

constexpr int MaxColors = 256;
// Colour counts tried by the target search, a fixed ladder so that the same
// image and settings always visit the same candidates. From 32 colours up the
// steps are an eighth or less: the search stops near the fewest colours that
// reach the target, and every entry fewer saves bytes; the bisection still
// needs at most six trials below the limit.
constexpr int Ladder[] = {2, 3, 4, 5, 6, 7, 8, 10, 12, 14, 16, 18, 20, 22, 24, 28, 32, 36, 40, 44, 48, 52, 56, 60, 64, 72, 80, 88, 96, 104, 112, 120, 128, 144, 160, 176, 192, 208, 224, 240, 256};

// 8-bit entries of a refined palette, duplicates merged, and the transparent
// entry when some pixel is fully transparent.
QVector<QRgb> tableOf(const std::vector<PerceptualColor> &palette, bool transparent)
{
    QVector<QRgb> table;
    if (transparent)
        table.append(0u);
    for (const PerceptualColor &p : palette) {
        const QRgb c = p.toArgb();
        if (!table.contains(c))
            table.append(c);
    }
    return table;
}

// At the colour limit bands count more than grain: the score's blurred unit
// fits colour shifts spread over a picture, while a step across a smooth
// gradient shows at a fraction of that error. The dithered map is kept when
// its error, with the blurred part weighed this many times, is less (see
// prefersDithered).
constexpr double BandWeight = 10.0;

double bandWeightedError(const Fidelity::Parts &parts)
{
    return (1.0 - parts.ssim) / Fidelity::StructuralUnit + BandWeight * parts.blurredError / Fidelity::BlurredUnit;
}

} // namespace

// The stages up to the initial palettes, done once per reduction.
class HighFidelityReducer::Palettes
{
public:
    Palettes(const QImage &argb32, int maxColors, const QAtomicInt *cancel)
        : histogram(argb32, cancel)
    {
        if (!histogram.cancelled() && !histogram.entries().empty())
            cut = std::make_unique<VarianceMedianCut>(histogram.entries(), opaqueCount(maxColors));
    }
    int opaqueCount(int colors) const { return qMax(1, colors - (histogram.hasTransparent() ? 1 : 0)); }

    FineHistogram histogram;
    std::unique_ptr<VarianceMedianCut> cut;
};

HighFidelityReducer::HighFidelityReducer(const QImage &image, QObject *parent)
    : QObject(parent)
    , m_source(image.isNull() ? QImage() : image.convertToFormat(QImage::Format_ARGB32))
{
}

HighFidelityReducer::~HighFidelityReducer() = default;

void HighFidelityReducer::setDither(bool on)
{
    m_dither = on;
}

void HighFidelityReducer::setTarget(int target)
{
    m_target = qBound(0, target, 100);
}

void HighFidelityReducer::setCancelFlag(const QAtomicInt *flag)
{
    m_cancel = flag;
}

double HighFidelityReducer::fidelity() const
{
    return m_fidelity;
}

QImage HighFidelityReducer::orderedMap() const
{
    return m_ordered.image;
}

double HighFidelityReducer::orderedFidelity() const
{
    return m_ordered.fidelity;
}

// Steps: fine histogram, variance median cut to the limit, then per candidate
// colour count k-means refinement and nearest remap, scored by fidelity; the
// limit first, then a bisection over the ladder for the fewest colours that
// reach the target. Selective dithering is tried at the limit alone, when its
// plain map misses the target: below the limit a diffused map hardly ever
// scores higher than the plain one, let alone crosses the target, yet it
// would cost a second remap and measure for every step.
QImage HighFidelityReducer::reduce(int maxColors)
{
    m_fidelity = -1;
    m_ordered = {};
    emit progress(0);
    if (m_source.isNull() || cancelled())
        return QImage();
    const int limit = qBound(1, maxColors, MaxColors);
    Palettes palettes(m_source, limit, m_cancel);
    if (palettes.histogram.cancelled())
        return QImage();
    if (palettes.histogram.entries().empty()) {
        m_fidelity = 100;
        emit progress(100);
        return singleEntry(0u);
    }

    std::vector<int> counts;
    for (int n : Ladder)
        if (n < limit)
            counts.push_back(n);
    counts.push_back(limit);
    // The limit and at most log2(ladder) bisection steps.
    int steps = 1;
    for (int span = int(counts.size()) - 1; span > 0; span /= 2)
        ++steps;

    Candidate best = candidate(palettes, limit, m_dither, 0, steps);
    if (best.image.isNull())
        return QImage();
    int low = 0, high = int(counts.size()) - 1; // counts[high] reaches the target
    if (best.fidelity >= m_target) {
        for (int step = 1; low < high; ++step) {
            const int middle = (low + high) / 2;
            Candidate trial = candidate(palettes, counts[middle], false, step, steps);
            if (trial.image.isNull())
                return QImage();
            if (trial.fidelity >= m_target) {
                high = middle;
                best = trial;
            } else {
                low = middle + 1;
            }
        }
    }
    m_fidelity = best.fidelity;
    m_ordered = best.compact;
    emit progress(100);
    return best.image;
}

HighFidelityReducer::Candidate HighFidelityReducer::candidate(Palettes &palettes, int colors, bool dither, int step,
                                                              int steps)
{
    const auto report = [this, step, steps](int percent) { emit progress((step * 100 + percent) / steps); };
    report(0);
    const std::vector<PerceptualColor> refined = KMeansRefinement::refine(
        palettes.histogram.entries(), palettes.cut->palette(palettes.opaqueCount(colors)), m_cancel);
    if (refined.empty() || cancelled())
        return {};
    report(10);
    const QVector<QRgb> table = tableOf(refined, palettes.histogram.hasTransparent());
    SelectiveDither remap(m_source, table, m_cancel);
    Candidate plain;
    plain.image = remap.nearest([&report](int percent) { report(10 + percent * 3 / 10); });
    if (plain.image.isNull() || cancelled())
        return {};
    const Fidelity::Parts plainParts = Fidelity::measure(m_source, plain.image, m_cancel);
    plain.fidelity = plainParts.score;
    // Diffusion costs bytes: it is tried only when the plain map misses the target.
    if (!dither || plain.fidelity >= m_target || cancelled())
        return cancelled() ? Candidate() : plain;
    Candidate dithered;
    dithered.image = remap.selective(plain.image, [&report](int percent) { report(50 + percent * 4 / 10); });
    if (dithered.image.isNull() || cancelled())
        return {};
    const Fidelity::Parts ditheredParts = Fidelity::measure(m_source, dithered.image, m_cancel);
    dithered.fidelity = ditheredParts.score;
    if (!prefersDithered(plainParts, ditheredParts))
        return plain;
    dithered.compact.image = remap.orderedGradients();
    if (dithered.compact.image.isNull() || cancelled())
        return {};
    dithered.compact.fidelity = Fidelity::score(m_source, dithered.compact.image, m_cancel);
    return dithered;
}

// Never a dithered map that looks different where the plain one does not:
// such a result is refused whole, and every saving with it.
bool HighFidelityReducer::prefersDithered(const Fidelity::Parts &plain, const Fidelity::Parts &dithered)
{
    if (plain.score >= Fidelity::LooksDifferentBelow && dithered.score < Fidelity::LooksDifferentBelow)
        return false;
    return bandWeightedError(dithered) < bandWeightedError(plain);
}

// A picture of one colour.
QImage HighFidelityReducer::singleEntry(QRgb color) const
{
    QImage out(m_source.size(), QImage::Format_Indexed8);
    out.setColorTable({color});
    out.fill(0);
    return out;
}

} // namespace MGraphX
