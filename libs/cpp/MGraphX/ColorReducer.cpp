/*
 * Turns one image into 8-bit indices with a colour table. Gray pictures take a branch that ends
 * early, and the others go through palette, mapping and renumbering. Both branches work from the
 * opaque copy and the alpha mask.
 */
#include "ColorReducer.h"

#include "ClassicRemap.h"
#include "ColorHistogram.h"
#include "ErrorDiffusion.h"
#include "GrayPosterizer.h"
#include "MedianCut.h"
#include "TransparencyMask.h"

namespace MGraphX {

namespace {

constexpr int MaxColors = 256;

} // namespace

// The histogram is computed from m_rgbImage, so that member must stay declared, and thus
// initialized, before m_histogram.
ColorReducer::ColorReducer(const QImage &image, QObject *parent)
    : QObject(parent)
    , m_rgbImage(image.convertToFormat(QImage::Format_RGB32))
    , m_sourceImage(image)
    , m_histogram(std::move(ColorHistogram(m_rgbImage).counts()))
{
}

ColorReducer::~ColorReducer() = default;

void ColorReducer::setDither(bool on)
{
    m_dither = on;
}

// Steps: histogram (at construction), gray posterizing or median-cut palette,
// diffusion or inverse map, numbering with the transparent index.
QImage ColorReducer::reduce(int maxColors)
{
    const auto report = [this](int percent) { emit progress(percent); };
    report(0);
    int colors = qBound(1, maxColors, MaxColors);
    // Index 255 is kept for transparency: a request for 256 becomes 254, so a median-cut table
    // ends at index 253 at most.
    if (m_sourceImage.hasAlphaChannel() && colors >= 255)
        colors = 254;
    if (m_sourceImage.isNull())
        return QImage();
    const QImage mask = TransparencyMask::of(m_sourceImage);
    if (m_sourceImage.allGray())
        return GrayPosterizer::apply(m_rgbImage, mask, colors, m_dither, report);
    const QVector<QRgb> table = MedianCut(m_histogram).palette(colors, report);
    // palette() has replaced the counts in m_histogram by table indices, so the lookup must come
    // after it.
    QImage out = m_dither ? ErrorDiffusion::apply(m_rgbImage, table, report)
                          : ClassicRemap::throughInverseMap(m_rgbImage, m_histogram);
    ClassicRemap::numberByAppearance(out, table, mask);
    return out;
}

} // namespace MGraphX
