#pragma once

#include <QImage>
#include <QVector>

namespace MGraphX {

// The classic road's histogram: pixel counts of an opaque 32-bit image over
// 5 bits per channel. A key is B5 << 10 | G5 << 5 | R5; the channel values of
// a key are its 5 bits shifted back to 8.
class ColorHistogram
{
public:
    static constexpr int KeyCount = 32768;

    explicit ColorHistogram(const QImage &rgb32);

    static int key(QRgb c) { return (c >> 19 & 0x1F) | ((c & 0xF800) >> 6) | ((c & 0xF8) << 7); }
    static int red(int key) { return (key & 31) << 3; }
    static int green(int key) { return (key >> 2) & 0xF8; }
    static int blue(int key) { return (key >> 7) & 0xF8; }

    // Counts by key; the palette step reuses the storage as the inverse colour map.
    QVector<int> &counts() { return m_counts; }

private:
    QVector<int> m_counts;
};

} // namespace MGraphX
