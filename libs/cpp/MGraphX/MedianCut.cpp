/*
 * Builds a palette by splitting the list of used colour keys into cubes, then taking the
 * pixel-weighted mean of each cube. Each cube is a contiguous range of m_keys, so a split only
 * sorts its own range and cuts it in two, and the ranges never overlap. The histogram is shared
 * with the caller: partition() and the means read it as counts, and the last step overwrites it
 * with cube numbers, which are also the table indices.
 */
#include "MedianCut.h"

#include "ColorHistogram.h"

#include <algorithm>

namespace MGraphX {

namespace {

constexpr int CubeCapacity = 256;

enum Axis { Red = 0, Green = 1, Blue = 2 };

} // namespace

MedianCut::MedianCut(QVector<int> &histogram)
    : m_histogram(histogram)
{
}

// partition() must run first, because it fills the cubes and keys that cubeColors() reads; its
// result can be smaller than maxColors.
QVector<QRgb> MedianCut::palette(int maxColors, const std::function<void(int)> &progress)
{
    return cubeColors(partition(maxColors, progress));
}

int MedianCut::partition(int maxColors, const std::function<void(int)> &progress)
{
    // The cube list has a fixed size, so maxColors must not exceed CubeCapacity: the upper half of
    // a split is written at index ncubes, which stays below maxColors.
    m_cubes.fill(Cube(), CubeCapacity);
    m_keys.resize(ColorHistogram::KeyCount);
    int n = 0;
    qint64 total = 0;
    for (int k = 0; k < ColorHistogram::KeyCount; ++k) {
        if (m_histogram[k] != 0) {
            m_keys[n++] = k;
            total += m_histogram[k];
        }
    }
    Cube &initial = m_cubes[0];
    initial.first = 0;
    initial.last = n - 1;
    initial.pixelCount = total;
    initial.depth = 0;
    fitBounds(initial);
    int ncubes = 1;
    if (maxColors < 2)
        return ncubes;

    while (ncubes < maxColors) {
        progress(ncubes * 10 / maxColors);

        // Breadth first: the shallowest cube that still has two keys, first on a tie.
        int chosen = -1;
        int bestDepth = 255;
        for (int k = 0; k < ncubes; ++k) {
            const Cube &cube = m_cubes[k];
            if (cube.last - cube.first + 1 >= 2 && cube.depth < bestDepth) {
                bestDepth = cube.depth;
                chosen = k;
            }
        }
        // No cube has two keys left, so there are fewer used keys than requested colours: 3 keys
        // with maxColors 16 end as 3 cubes.
        if (chosen < 0)
            break;

        // This has to be a copy, since the lower half is written into the same slot while the
        // parent's range, count and depth are still needed.
        const Cube parent = m_cubes[chosen];
        const int lr = parent.redMax - parent.redMin;
        const int lg = parent.greenMax - parent.greenMin;
        const int lb = parent.blueMax - parent.blueMin;
        // Later rules override earlier ones: ties go to blue, then green.
        int axis = Red;
        if (lg >= lr && lg >= lb)
            axis = Green;
        if (lb >= lr && lb >= lg)
            axis = Blue;

        // Sorting whole keys orders them by the axis only while that channel holds the top bits.
        // Red 1, green 2, blue 3 is key 3137; for the red axis it becomes 1 << 10 | 3 << 5 | 2 =
        // 1122 and is restored to 3137 afterwards. Blue is on top already and needs no change.
        // Restoring must precede the loop below, which uses the keys as histogram positions.
        rotateKeys(parent.first, parent.last, axis);
        sortKeys(parent.first, parent.last);
        restoreKeys(parent.first, parent.last, axis);

        int i = parent.first;
        qint32 sum = 0;
        const qint64 half = parent.pixelCount / 2;
        // Takes keys until half of the pixels are reached, but always at least one and never the
        // last, so neither half is empty. Counts 5, 1, 1, 1 split after the first key (5 >= 4);
        // counts 1, 1, 1, 9 never reach 6 and split before the last.
        for (;;) {
            sum += m_histogram[m_keys[i]];
            ++i;
            if (i >= parent.last || sum >= half)
                break;
        }

        Cube &lower = m_cubes[chosen];
        lower.first = parent.first;
        lower.last = i - 1;
        lower.pixelCount = sum;
        lower.depth = parent.depth + 1;
        fitBounds(lower);

        Cube &upper = m_cubes[ncubes];
        upper.first = i;
        upper.last = parent.last;
        upper.pixelCount = parent.pixelCount - sum;
        upper.depth = parent.depth + 1;
        fitBounds(upper);
        ++ncubes;
    }
    return ncubes;
}

// Starts from inverted bounds so that the first key sets both ends; the values are multiples of 8
// from 0 to 248.
void MedianCut::fitBounds(Cube &cube) const
{
    cube.redMin = cube.greenMin = cube.blueMin = 255;
    cube.redMax = cube.greenMax = cube.blueMax = 0;
    for (int i = cube.first; i <= cube.last; ++i) {
        const int key = m_keys[i];
        cube.redMin = qMin(cube.redMin, ColorHistogram::red(key));
        cube.redMax = qMax(cube.redMax, ColorHistogram::red(key));
        cube.greenMin = qMin(cube.greenMin, ColorHistogram::green(key));
        cube.greenMax = qMax(cube.greenMax, ColorHistogram::green(key));
        cube.blueMin = qMin(cube.blueMin, ColorHistogram::blue(key));
        cube.blueMax = qMax(cube.blueMax, ColorHistogram::blue(key));
    }
}

// Keys are B5 << 10 | G5 << 5 | R5; the axis channel moves to the top bits.
void MedianCut::rotateKeys(int first, int last, int axis)
{
    for (int i = first; i <= last; ++i) {
        const int key = m_keys[i];
        const int r = key & 31, g = key >> 5 & 31, b = key >> 10;
        if (axis == Red)
            m_keys[i] = r << 10 | b << 5 | g;
        else if (axis == Green)
            m_keys[i] = g << 10 | b << 5 | r;
    }
}

void MedianCut::sortKeys(int first, int last)
{
    // The keys are distinct, so any correct sort gives the same order.
    std::sort(m_keys.begin() + first, m_keys.begin() + last + 1);
}

void MedianCut::restoreKeys(int first, int last, int axis)
{
    for (int i = first; i <= last; ++i) {
        const int key = m_keys[i];
        const int top = key >> 10, mid = key >> 5 & 31, low = key & 31;
        if (axis == Red)
            m_keys[i] = mid << 10 | low << 5 | top;
        else if (axis == Green)
            m_keys[i] = mid << 10 | top << 5 | low;
    }
}

// The histogram needs at least one counted pixel: then each cube holds a used key, and the
// division by its pixel count is defined.
QVector<QRgb> MedianCut::cubeColors(int ncubes)
{
    QVector<QRgb> table(ncubes);
    for (int k = 0; k < ncubes; ++k) {
        const Cube &cube = m_cubes[k];
        float redSum = 0.0f, greenSum = 0.0f, blueSum = 0.0f;
        for (int i = cube.first; i <= cube.last; ++i) {
            const int key = m_keys[i];
            const qint64 count = m_histogram[key];
            // Sum and product are integers below 2^41, exact in double: only the
            // new sum is rounded, once, to single precision.
            redSum = float(double(redSum) + double(ColorHistogram::red(key) * count));
            greenSum = float(double(greenSum) + double(ColorHistogram::green(key) * count));
            blueSum = float(double(blueSum) + double(ColorHistogram::blue(key) * count));
        }
        // The float sums are divided by the 64-bit count in double precision.
        const double pixels = double(cube.pixelCount);
        int red = int(double(redSum) / pixels);
        int green = int(double(greenSum) / pixels);
        int blue = int(double(blueSum) / pixels);
        // Keys keep 5 bits, so the brightest channel value is 31 << 3 = 248; without this step
        // white would come out as light gray.
        if (red == 248 && green == 248 && blue == 248)
            red = green = blue = 255;
        table[k] = 0xFF000000u | QRgb(red) << 16 | QRgb(green) << 8 | QRgb(blue);
    }
    // The counts are no longer needed once the means are done. Keys that no pixel used keep their
    // 0, which looks like index 0, so the map is meaningful only for colours of the counted image.
    for (int k = 0; k < ncubes; ++k) {
        const Cube &cube = m_cubes[k];
        for (int i = cube.first; i <= cube.last; ++i)
            m_histogram[m_keys[i]] = k;
    }
    return table;
}

} // namespace MGraphX
