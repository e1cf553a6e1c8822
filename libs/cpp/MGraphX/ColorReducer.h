#pragma once

#include <QImage>
#include <QObject>

namespace MGraphX {

// The classic road: reduces one image to an 8-bit indexed image of at most the
// requested number of colours: median cut over a 5-bit-per-channel histogram,
// optional error diffusion, transparent index 255 for low-alpha pixels. One
// reducer performs one reduction, because the palette step turns the histogram
// into the inverse colour map.
class ColorReducer : public QObject
{
    Q_OBJECT
public:
    explicit ColorReducer(const QImage &image, QObject *parent = nullptr);
    ~ColorReducer() override;

    void setDither(bool on);
    QImage reduce(int maxColors);

signals:
    void progress(int percent);

private:
    QImage m_rgbImage;
    QImage m_sourceImage;
    QVector<int> m_histogram;
    bool m_dither = true;
};

} // namespace MGraphX
