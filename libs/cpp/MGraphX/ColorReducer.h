#pragma once

#include "Cube.h"

#include <QImage>
#include <QObject>
#include <QVector>

namespace MGraphX {

// Reduces one image to an 8-bit indexed image of at most the requested number
// of colours: median cut over a 5-bit-per-channel histogram, optional error
// diffusion, transparent index 255 for low-alpha pixels. One reducer performs
// one reduction, because the palette step turns the histogram into the
// inverse colour map.
class ColorReducer : public QObject
{
    Q_OBJECT
public:
    explicit ColorReducer(const QImage &image, QObject *parent = nullptr);

    void setDither(bool on);
    QImage reduce(int maxColors);

signals:
    void progress(int percent);

private:
    static int colorKey(QRgb c) { return (c >> 19 & 0x1F) | ((c & 0xF800) >> 6) | ((c & 0xF8) << 7); }
    static int keyRed(int key) { return (key & 31) << 3; }
    static int keyGreen(int key) { return (key >> 2) & 0xF8; }
    static int keyBlue(int key) { return (key >> 7) & 0xF8; }

    int partition();
    void fitBounds(Cube &cube) const;
    void rotateKeys(int first, int last, int axis);
    void sortKeys(int first, int last);
    void restoreKeys(int first, int last, int axis);
    void buildPalette(int ncubes);
    QImage renderImage();
    QImage mapImage() const;
    QImage ditherImage(const QImage &source, const QVector<QRgb> &table);
    QImage reduceGray();
    QImage transparencyMask() const;

    QVector<int> m_histogram;
    QVector<int> m_keys;
    QVector<Cube> m_cubes;
    int m_maxColors = 256;
    QImage m_rgbImage;
    QImage m_sourceImage;
    QVector<QRgb> m_colorTable;
    bool m_dither = true;
};

} // namespace MGraphX
