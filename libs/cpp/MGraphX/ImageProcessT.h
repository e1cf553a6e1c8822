#pragma once

#include "GraphX.h"

#include <QImage>
#include <QVector>

namespace MGraphX {

// A picture held as separate red, green and blue sample planes, so that a
// 256-entry table can be applied to a whole plane in one pass. Transparency
// comes from the kept 32-bit copy of the source, so no alpha plane is held.
// Modes: 24 = colour (three planes), 8 = one channel of 256 levels,
// 1 = bi-level (the red plane holds the foreground or background value).
template<typename Sample>
class ImageProcessT : public GraphX
{
public:
    enum Mode : unsigned char { Color = 24, Gray = 8, BiLevel = 1 };

    explicit ImageProcessT(const QImage &image);
    ImageProcessT(int width, int height, unsigned char mode);

    void setPixel(int x, int y, unsigned value) override;
    unsigned pixel(int x, int y) const override;

    void applyLut(const unsigned char *table);
    QImage toImage() const;

    // The samples of one colour plane (0 red, 1 green, 2 blue), row after row;
    // null when the mode has no such plane.
    const Sample *samples(int plane) const;

    int width() const { return m_width; }
    int height() const { return m_height; }
    unsigned char mode() const { return m_mode; }

private:
    bool contains(int x, int y) const { return x >= 0 && x < m_width && y >= 0 && y < m_height; }
    static void applyToPlane(QVector<Sample> &plane, const unsigned char *table);

    // Planes and tables are value containers: copies are deep, an empty one is "absent".
    QVector<Sample> m_red;
    QVector<Sample> m_green;
    QVector<Sample> m_blue;
    int m_width = 0;
    int m_height = 0;
    unsigned char m_mode = Color;
    QImage m_keptImage;
    int m_foreground = 255;
    int m_background = 0;
};

template<typename Sample>
ImageProcessT<Sample>::ImageProcessT(const QImage &image)
    : m_width(image.width())
    , m_height(image.height())
    , m_keptImage(image.convertToFormat(QImage::Format_RGB32))
{
    const int count = m_width * m_height;
    m_red.resize(count);
    m_green.resize(count);
    m_blue.resize(count);
    Sample *red = m_red.data();
    Sample *green = m_green.data();
    Sample *blue = m_blue.data();
    for (int y = 0; y < m_height; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(m_keptImage.constScanLine(y));
        for (int x = 0; x < m_width; ++x) {
            const QRgb c = line[x];
            *red++ = Sample(c >> 16 & 0xFF);
            *green++ = Sample(c >> 8 & 0xFF);
            *blue++ = Sample(c & 0xFF);
        }
    }
}

template<typename Sample>
ImageProcessT<Sample>::ImageProcessT(int width, int height, unsigned char mode)
    : m_width(qMax(0, width))
    , m_height(qMax(0, height))
    , m_mode(mode)
{
    const int count = m_width * m_height;
    m_red.resize(count);
    if (m_mode == Color) {
        m_green.resize(count);
        m_blue.resize(count);
    }
}

template<typename Sample>
void ImageProcessT<Sample>::setPixel(int x, int y, unsigned value)
{
    if (!contains(x, y))
        return;
    const int i = y * m_width + x;
    switch (m_mode) {
    case Color:
        m_red[i] = Sample(value >> 16 & 0xFF);
        m_green[i] = Sample(value >> 8 & 0xFF);
        m_blue[i] = Sample(value & 0xFF);
        break;
    case Gray:
        m_red[i] = Sample(value & 0xFF);
        break;
    case BiLevel:
        if (value == 1)
            m_red[i] = Sample(m_foreground);
        else if (value == 0)
            m_red[i] = Sample(m_background);
        break;
    }
}

template<typename Sample>
unsigned ImageProcessT<Sample>::pixel(int x, int y) const
{
    if (!contains(x, y))
        return 0;
    const int i = y * m_width + x;
    switch (m_mode) {
    case Color:
        return unsigned(m_red[i]) << 16 | unsigned(m_green[i]) << 8 | unsigned(m_blue[i]);
    case Gray:
        return unsigned(m_red[i]);
    case BiLevel:
        return m_red[i] >= 128 ? 1u : 0u;
    }
    return 0;
}

template<typename Sample>
const Sample *ImageProcessT<Sample>::samples(int plane) const
{
    const QVector<Sample> &samples = plane == 0 ? m_red : (plane == 1 ? m_green : m_blue);
    return samples.isEmpty() ? nullptr : samples.constData();
}

template<typename Sample>
void ImageProcessT<Sample>::applyToPlane(QVector<Sample> &plane, const unsigned char *table)
{
    for (Sample &v : plane)
        v = Sample(table[v]);
}

template<typename Sample>
void ImageProcessT<Sample>::applyLut(const unsigned char *table)
{
    if (table) {
        applyToPlane(m_red, table);
        applyToPlane(m_green, table);
        applyToPlane(m_blue, table);
    }
    if (m_mode == BiLevel) {
        for (Sample &v : m_red)
            v = Sample(v > 126 ? m_foreground : m_background);
    }
}

template<typename Sample>
QImage ImageProcessT<Sample>::toImage() const
{
    QImage result(m_width, m_height, QImage::Format_ARGB32);
    // The kept image is a 32-bit RGB conversion of the same size, so its alpha
    // bytes are all 255; an image made from a size alone is opaque as well.
    for (int y = 0; y < m_height; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        if (m_keptImage.isNull()) {
            for (int x = 0; x < m_width; ++x)
                line[x] = 0xFF000000u | (pixel(x, y) & 0xFFFFFFu);
            continue;
        }
        const QRgb *kept = reinterpret_cast<const QRgb *>(m_keptImage.constScanLine(y));
        if (m_mode != Color) {
            for (int x = 0; x < m_width; ++x)
                line[x] = (kept[x] & 0xFF000000u) | (pixel(x, y) & 0xFFFFFFu);
            continue;
        }
        // The usual case, read straight from the planes.
        const Sample *red = m_red.constData() + y * m_width;
        const Sample *green = m_green.constData() + y * m_width;
        const Sample *blue = m_blue.constData() + y * m_width;
        for (int x = 0; x < m_width; ++x)
            line[x] = (kept[x] & 0xFF000000u) | QRgb(red[x]) << 16 | QRgb(green[x]) << 8 | QRgb(blue[x]);
    }
    return result;
}

} // namespace MGraphX
