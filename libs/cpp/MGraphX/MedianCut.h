#pragma once

#include "Cube.h"

#include <QRgb>
#include <QVector>

#include <functional>

namespace MGraphX {

// The classic road's palette: breadth-first median cut of the 5-bit histogram
// along the longest channel range, each cube's mean as its colour. Building
// the palette turns the histogram into the inverse colour map (key → index).
class MedianCut
{
public:
    // `histogram` holds counts by ColorHistogram key and must outlive this.
    explicit MedianCut(QVector<int> &histogram);

    // Progress runs from 0 to below 10 while cubes are split.
    QVector<QRgb> palette(int maxColors, const std::function<void(int)> &progress);

private:
    int partition(int maxColors, const std::function<void(int)> &progress);
    void fitBounds(Cube &cube) const;
    void rotateKeys(int first, int last, int axis);
    void sortKeys(int first, int last);
    void restoreKeys(int first, int last, int axis);
    QVector<QRgb> cubeColors(int ncubes);

    QVector<int> &m_histogram;
    QVector<int> m_keys;
    QVector<Cube> m_cubes;
};

} // namespace MGraphX
