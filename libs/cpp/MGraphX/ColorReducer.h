#pragma once

#include <QImage>
#include <QObject>
#include <QVector>

namespace MGraphX {

// Reduces one image to an 8-bit indexed image of at most the requested number
// of colours: median cut over a 5-bit-per-channel histogram, optional error
// diffusion, transparent index 255 for low-alpha pixels. One reducer performs
// one reduction.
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
    QImage m_rgbImage;
    QImage m_sourceImage;
    bool m_dither = true;
};

} // namespace MGraphX
