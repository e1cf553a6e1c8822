#pragma once

#include <QImage>
#include <QVector>

namespace MGraphX {

// The classic road's remapping: table indices through the inverse colour map,
// and the final numbering of the entries with the transparent index.
class ClassicRemap
{
public:
    // Pixels at or below this alpha are written with the transparent index.
    static constexpr int HiddenAlpha = 126;
    static constexpr int TransparentIndex = 255;

    // One inverse-map lookup (ColorHistogram key → table index) per pixel.
    static QImage throughInverseMap(const QImage &rgb32, const QVector<int> &inverse);
    // Renumbers `indexed` (indices into `table`) in order of first appearance;
    // with a mask, low-alpha pixels get the transparent index.
    static void numberByAppearance(QImage &indexed, const QVector<QRgb> &table, const QImage &mask);
};

} // namespace MGraphX
