#pragma once

#include <QImage>
#include <QVector>

#include <functional>

// The colours an indexed image really uses, each once, and the orders they
// may take in a PNG palette: translucent entries always first (so tRNS can
// stop at the last of them), then orders that may help deflate.
class PngPalette
{
public:
    struct Order
    {
        QVector<QRgb> colors;  // the PLTE + tRNS entries in order
        QVector<uchar> remap;  // image index -> palette index, 256 entries
    };

    explicit PngPalette(const QImage &indexed);

    // False when a pixel's index has no colour in the image's table.
    bool isValid() const;
    int size() const;
    QVector<Order> orders() const;

private:
    Order orderBy(const std::function<bool(int, int)> &before) const;

    QVector<QRgb> m_colors;    // distinct used colours, in table order
    QVector<qint64> m_uses;    // per distinct colour
    QVector<int> m_colorOf;    // image index -> distinct colour, -1 unused
    QVector<qint64> m_pairs;   // distinct x distinct: horizontal neighbours
    bool m_valid = true;
};
