#include "ColorReducer.h"

#include "ImageProcess.h"
#include "PaletteSearch.h"

#include <algorithm>

namespace MGraphX {

namespace {

constexpr int KeyCount = 32768;
constexpr int CubeCapacity = 256;
constexpr int TransparentIndex = 255;
// Pixels at or below this alpha are written with the transparent index.
constexpr int HiddenAlpha = 126;

enum Axis { Red = 0, Green = 1, Blue = 2 };

inline int clampChannel(int v)
{
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

} // namespace

ColorReducer::ColorReducer(const QImage &image, QObject *parent)
    : QObject(parent)
    , m_histogram(KeyCount, 0)
    , m_rgbImage(image.convertToFormat(QImage::Format_RGB32))
    , m_sourceImage(image)
{
    int *histogram = m_histogram.data();
    const int width = m_rgbImage.width();
    for (int y = 0; y < m_rgbImage.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(m_rgbImage.constScanLine(y));
        for (int x = 0; x < width; ++x)
            ++histogram[colorKey(line[x])];
    }
}

void ColorReducer::setDither(bool on)
{
    m_dither = on;
}

QImage ColorReducer::reduce(int maxColors)
{
    emit progress(0);
    // The cube vector holds 256 cubes: other counts would run past it.
    m_maxColors = qBound(1, maxColors, CubeCapacity);
    if (m_sourceImage.hasAlphaChannel() && m_maxColors >= 255)
        m_maxColors = 254;
    if (m_sourceImage.isNull())
        return QImage();
    if (m_sourceImage.allGray())
        return reduceGray();
    buildPalette(partition());
    return renderImage();
}

int ColorReducer::partition()
{
    m_cubes.fill(Cube(), CubeCapacity);
    m_keys.resize(KeyCount);
    int n = 0;
    qint64 total = 0;
    for (int k = 0; k < KeyCount; ++k) {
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
    if (m_maxColors < 2)
        return ncubes;

    while (ncubes < m_maxColors) {
        emit progress(ncubes * 10 / m_maxColors);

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
        if (chosen < 0)
            break;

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

        rotateKeys(parent.first, parent.last, axis);
        sortKeys(parent.first, parent.last);
        restoreKeys(parent.first, parent.last, axis);

        int i = parent.first;
        qint32 sum = 0;
        const qint64 half = parent.pixelCount / 2;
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

void ColorReducer::fitBounds(Cube &cube) const
{
    cube.redMin = cube.greenMin = cube.blueMin = 255;
    cube.redMax = cube.greenMax = cube.blueMax = 0;
    for (int i = cube.first; i <= cube.last; ++i) {
        const int key = m_keys[i];
        cube.redMin = qMin(cube.redMin, keyRed(key));
        cube.redMax = qMax(cube.redMax, keyRed(key));
        cube.greenMin = qMin(cube.greenMin, keyGreen(key));
        cube.greenMax = qMax(cube.greenMax, keyGreen(key));
        cube.blueMin = qMin(cube.blueMin, keyBlue(key));
        cube.blueMax = qMax(cube.blueMax, keyBlue(key));
    }
}

// Keys are B5 << 10 | G5 << 5 | R5; the axis channel moves to the top bits.
void ColorReducer::rotateKeys(int first, int last, int axis)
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

void ColorReducer::sortKeys(int first, int last)
{
    // The keys are distinct, so any correct sort gives the same order.
    std::sort(m_keys.begin() + first, m_keys.begin() + last + 1);
}

void ColorReducer::restoreKeys(int first, int last, int axis)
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

void ColorReducer::buildPalette(int ncubes)
{
    m_colorTable.resize(ncubes);
    for (int k = 0; k < ncubes; ++k) {
        const Cube &cube = m_cubes[k];
        float redSum = 0.0f, greenSum = 0.0f, blueSum = 0.0f;
        for (int i = cube.first; i <= cube.last; ++i) {
            const int key = m_keys[i];
            const qint64 count = m_histogram[key];
            // Sum and product are integers below 2^41, exact in double: only the
            // new sum is rounded, once, to single precision.
            redSum = float(double(redSum) + double(keyRed(key) * count));
            greenSum = float(double(greenSum) + double(keyGreen(key) * count));
            blueSum = float(double(blueSum) + double(keyBlue(key) * count));
        }
        // The float sums are divided by the 64-bit count in double precision.
        const double pixels = double(cube.pixelCount);
        int red = int(double(redSum) / pixels);
        int green = int(double(greenSum) / pixels);
        int blue = int(double(blueSum) / pixels);
        if (red == 248 && green == 248 && blue == 248)
            red = green = blue = 255;
        m_colorTable[k] = 0xFF000000u | QRgb(red) << 16 | QRgb(green) << 8 | QRgb(blue);
    }
    for (int k = 0; k < ncubes; ++k) {
        const Cube &cube = m_cubes[k];
        for (int i = cube.first; i <= cube.last; ++i)
            m_histogram[m_keys[i]] = k;
    }
}

// Palette indices through the inverse colour map, one lookup per pixel.
QImage ColorReducer::mapImage() const
{
    QImage out(m_rgbImage.size(), QImage::Format_Indexed8);
    const int *inverse = m_histogram.constData();
    const int width = out.width();
    for (int y = 0; y < out.height(); ++y) {
        const QRgb *in = reinterpret_cast<const QRgb *>(m_rgbImage.constScanLine(y));
        uchar *line = out.scanLine(y);
        for (int x = 0; x < width; ++x)
            line[x] = static_cast<uchar>(inverse[colorKey(in[x])]);
    }
    return out;
}

QImage ColorReducer::renderImage()
{
    QImage out = m_dither ? ditherImage(m_rgbImage, m_colorTable) : mapImage();

    // Number the colours in order of first appearance, row by row, as an exact
    // conversion of a 32-bit image to 8 bits does; entries of equal colour merge.
    QVector<int> outIndex(m_colorTable.size(), -1);
    QVector<QRgb> outTable;
    const QImage mask = transparencyMask();
    const int width = out.width();
    int *numbered = outIndex.data();
    for (int y = 0; y < out.height(); ++y) {
        uchar *line = out.scanLine(y);
        const uchar *alpha = mask.isNull() ? nullptr : mask.constScanLine(y);
        for (int x = 0; x < width; ++x) {
            int &o = numbered[line[x]];
            if (o < 0) {
                const QRgb color = m_colorTable[line[x]];
                o = outTable.indexOf(color);
                if (o < 0) {
                    o = outTable.size();
                    outTable.append(color);
                }
            }
            line[x] = static_cast<uchar>(alpha && alpha[x] <= HiddenAlpha ? TransparentIndex : o);
        }
    }
    if (!mask.isNull()) {
        outTable.resize(256);
        outTable[TransparentIndex] = 0;
    }
    out.setColorTable(outTable);
    return out;
}

// Floyd–Steinberg diffusion as a column-by-column walk defines it: the share
// of (x − 1, y + 1) is dropped, and a pixel receives its shares in the order
// 1/16 (from x − 1, y − 1), 7/16 (from x − 1, y), 5/16 (from x, y − 1), each
// clamped. Walking row by row with the 5/16 shares held back until the pixel
// is mapped gives the same result with memory-friendly access.
// Returns the table index of every pixel.
QImage ColorReducer::ditherImage(const QImage &source, const QVector<QRgb> &table)
{
    const int width = source.width();
    const int height = source.height();
    QImage out(width, height, QImage::Format_Indexed8);
    PaletteSearch search(table);
    QVector<int> tableRed(table.size()), tableGreen(table.size()), tableBlue(table.size());
    for (int i = 0; i < table.size(); ++i) {
        tableRed[i] = qRed(table[i]);
        tableGreen[i] = qGreen(table[i]);
        tableBlue[i] = qBlue(table[i]);
    }

    QVector<int> current(3 * width), next(3 * width), below(3 * width, 0);
    auto loadRow = [&source, width](QVector<int> &row, int y) {
        const QRgb *in = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            row[3 * x] = qRed(in[x]);
            row[3 * x + 1] = qGreen(in[x]);
            row[3 * x + 2] = qBlue(in[x]);
        }
    };
    if (height > 0)
        loadRow(current, 0);

    // One progress value per column, spread evenly over the rows.
    int columnsReported = 0;
    auto reportColumns = [this, &columnsReported, width](int upTo) {
        for (; columnsReported <= upTo && columnsReported < width; ++columnsReported)
            emit progress(int(qint64(columnsReported) * 90 / width + 10));
    };

    for (int y = 0; y < height; ++y) {
        reportColumns(int(qint64(y) * width / height));
        const bool hasBelow = y + 1 < height;
        if (hasBelow)
            loadRow(next, y + 1);
        uchar *line = out.scanLine(y);
        int *cur = current.data();
        int *nxt = next.data();
        int *held = below.data();
        const int *red = tableRed.constData();
        const int *green = tableGreen.constData();
        const int *blue = tableBlue.constData();
        for (int x = 0; x < width; ++x) {
            int *p = cur + 3 * x;
            const int r = clampChannel(p[0] + held[3 * x]);
            const int g = clampChannel(p[1] + held[3 * x + 1]);
            const int b = clampChannel(p[2] + held[3 * x + 2]);
            const int index = search.nearestColor(r, g, b);
            line[x] = static_cast<uchar>(index);
            const int er = r - red[index];
            const int eg = g - green[index];
            const int eb = b - blue[index];
            const bool hasRight = x + 1 < width;
            if (hasRight) {
                p[3] = clampChannel(p[3] + er * 7 / 16);
                p[4] = clampChannel(p[4] + eg * 7 / 16);
                p[5] = clampChannel(p[5] + eb * 7 / 16);
            }
            if (hasBelow) {
                held[3 * x] = er * 5 / 16;
                held[3 * x + 1] = eg * 5 / 16;
                held[3 * x + 2] = eb * 5 / 16;
                if (hasRight) {
                    int *q = nxt + 3 * x + 3;
                    q[0] = clampChannel(q[0] + er / 16);
                    q[1] = clampChannel(q[1] + eg / 16);
                    q[2] = clampChannel(q[2] + eb / 16);
                }
            }
        }
        current.swap(next);
    }
    reportColumns(width - 1);
    out.setColorTable(table);
    return out;
}

QImage ColorReducer::reduceGray()
{
    const int c = qMax(2, m_maxColors / 2);
    const int b = 255 - c;
    unsigned char compress[256];
    unsigned char expand[256];
    for (int v = 0; v < 256; ++v) {
        compress[v] = static_cast<unsigned char>(b + v * c / 255.0);
        expand[v] = static_cast<unsigned char>(v < b ? 0 : (v - b) * 255 / c);
    }

    ImageProcess planar(m_rgbImage);
    planar.applyLut(compress);
    planar.applyLut(expand);
    // The posterized picture is read straight from the planes: it is what
    // planar.toImage() would hold, opaque, without another full-size copy.
    const unsigned char *postRed = planar.samples(0);
    const unsigned char *postGreen = planar.samples(1);
    const unsigned char *postBlue = planar.samples(2);
    const int width = planar.width();
    const int height = planar.height();
    const int count = width * height;

    QVector<QRgb> grayTable(256, 0xFFFFFFFFu);
    for (int i = 0; i < count; ++i) {
        const QRgb r = postRed[i];
        grayTable[int(r)] = 0xFF000000u | r << 16 | r << 8 | r;
    }
    std::sort(grayTable.begin(), grayTable.end());

    // With dithering the pixels are the table colours the diffusion chose.
    const QVector<QRgb> ditherTable = grayTable;
    const QImage dithered = m_dither ? ditherImage(m_rgbImage, ditherTable) : QImage();

    const QImage mask = transparencyMask();
    if (!mask.isNull())
        grayTable[TransparentIndex] = 0;
    // First table index of each opaque gray level; the table holds nothing else.
    int firstIndex[256];
    std::fill(std::begin(firstIndex), std::end(firstIndex), -1);
    for (int j = 255; j >= 0; --j) {
        const QRgb entry = grayTable[j];
        if (qAlpha(entry) == 255 && qIsGray(entry))
            firstIndex[qRed(entry)] = j;
    }

    QImage out(width, height, QImage::Format_Indexed8);
    out.setColorTable(grayTable);
    for (int y = 0; y < height; ++y) {
        uchar *line = out.scanLine(y);
        const uchar *alpha = mask.isNull() ? nullptr : mask.constScanLine(y);
        const uchar *chosen = m_dither ? dithered.constScanLine(y) : nullptr;
        const int row = y * width;
        for (int x = 0; x < width; ++x) {
            if (alpha && alpha[x] <= HiddenAlpha) {
                line[x] = TransparentIndex;
                continue;
            }
            int index = -1;
            if (chosen) {
                const QRgb color = ditherTable[chosen[x]];
                index = firstIndex[qRed(color)];
            } else if (postRed[row + x] == postGreen[row + x] && postGreen[row + x] == postBlue[row + x]) {
                index = firstIndex[postRed[row + x]];
            }
            line[x] = static_cast<uchar>(index < 0 ? TransparentIndex : index);
        }
    }
    return out;
}

// The alpha of every source pixel when the source has an alpha channel, else null.
QImage ColorReducer::transparencyMask() const
{
    if (!m_sourceImage.hasAlphaChannel())
        return QImage();
    const QImage::Format format = m_sourceImage.format();
    if (format != QImage::Format_ARGB32 && format != QImage::Format_ARGB32_Premultiplied)
        return m_sourceImage.convertToFormat(QImage::Format_Alpha8);
    // Decoded RGBA files arrive as 32-bit ARGB: take the alpha bytes directly.
    QImage mask(m_sourceImage.size(), QImage::Format_Alpha8);
    const int width = mask.width();
    for (int y = 0; y < mask.height(); ++y) {
        const QRgb *in = reinterpret_cast<const QRgb *>(m_sourceImage.constScanLine(y));
        uchar *out = mask.scanLine(y);
        for (int x = 0; x < width; ++x)
            out[x] = static_cast<uchar>(in[x] >> 24);
    }
    return mask;
}

} // namespace MGraphX
