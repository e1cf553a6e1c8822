#pragma once

#include "PngExactAnalysis.h"
#include "PngSamples.h"

#include <QByteArray>
#include <QHash>
#include <QVector>

#include <algorithm>

// One exact way of writing a source's pixels: the IHDR fields, PLTE and
// tRNS, and how a pixel becomes samples.
struct PngRepresentation
{
    int colorType = 0;
    int depth = 8;
    QVector<quint32> palette;           // 8-bit RGBA, in file order
    QHash<quint32, uchar> indexOf;
    bool keyed = false;
    quint16 key[3] = {0, 0, 0};         // at the file's depth

    // Every colour an entry, at the smallest depth that holds them.
    static PngRepresentation paletteOf(const PngExactAnalysis &a);
    // Gray or RGB, an alpha channel or a colour key only where needed.
    static PngRepresentation directOf(const PngExactAnalysis &a, bool gray);
    // The same palette in the other orders the picture suggests (by
    // luminance, as a chain of colours that sit side by side), each one
    // different from the given order and from each other.
    static QVector<PngRepresentation> reordered(const PngRepresentation &palette, const PngSamples &samples,
                                                bool clean);

    int channels() const;
    int rowBytes(int width) const { return int((qint64(width) * channels() * depth + 7) / 8); }
    int bpp() const { return std::max(1, channels() * depth / 8); }

    // The rows in this layout, without filter bytes.
    QByteArray pack(const PngSamples &samples, bool clean) const;
    // The whole file; chunks are whole chunks placed after IHDR.
    QByteArray file(const PngSamples &samples, const QByteArray &chunks, const QByteArray &idat) const;
};
