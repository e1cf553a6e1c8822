#pragma once

#include <QImage>
#include <QVector>

// The colour reduction written the plain way, step by step as described for
// this product: column-by-column diffusion over a full working copy, a search
// over every palette entry, Qt's own conversion to 8 bits and per-pixel access.
// Slow, used only to check the engine's fast paths pixel for pixel.
class ReferenceReducer
{
public:
    explicit ReferenceReducer(const QImage &image);

    QImage reduce(int colors, bool dither, QVector<int> *progress);

private:
    struct Box
    {
        int first, last;
        qint64 count;
        int depth;
        int lo[3], hi[3];
    };

    void fit(Box &box) const;
    QImage dither(const QImage &source, const QVector<QRgb> &table, QVector<int> *progress) const;
    static int nearest(QRgb c, const QVector<QRgb> &table);
    QImage gray(int maxColors, bool dither, QVector<int> *progress) const;

    QImage m_source;
    QImage m_rgb;
    QVector<int> m_histogram;
    QVector<int> m_keys;
};
