/*
 * Builds lossless candidates for writing a picture, packs its pixels for one of them and assembles
 * the file. paletteOf() and directOf() start from the analysis, and reordered() permutes a
 * palette; pack() then produces unfiltered rows, and file() puts header, palette and transparency
 * around image data supplied by the caller. palette and indexOf must stay in step, because pack()
 * writes the indexes and file() the colours they stand for. A colour missing from indexOf is
 * packed as index 0.
 */
#include "PngRepresentation.h"

#include "PngChunkStream.h"
#include "PngPalette.h"
#include "PngRgbaRows.h"
#include "PngScanlines.h"

#include <QImage>

PngRepresentation PngRepresentation::paletteOf(const PngExactAnalysis &a)
{
    PngRepresentation r;
    r.colorType = 3;
    QVector<quint32> colours;
    for (auto it = a.colours.begin(); it != a.colours.end(); ++it)
        colours.append(it.key());
    // Translucent entries first, so that tRNS stops at the last of them; then
    // the most used first; ties by value, so the order never depends on hashing.
    std::sort(colours.begin(), colours.end(), [&a](quint32 l, quint32 r) {
        // The low byte is alpha, so 0xFF000080 goes ahead of 0x000000FF however often each is
        // used.
        const bool lt = (l & 0xff) != 0xff;
        const bool rt = (r & 0xff) != 0xff;
        if (lt != rt)
            return lt;
        const qint64 lc = a.colours.value(l);
        const qint64 rc = a.colours.value(r);
        return lc != rc ? lc > rc : l < r;
    });
    r.palette = colours;
    // Indexes are single bytes, so the analysis must hold at most 256 colours.
    for (int i = 0; i < colours.size(); ++i)
        r.indexOf.insert(colours.at(i), uchar(i));
    r.depth = PngScanlines::bitDepthFor(colours.size());
    return r;
}

PngRepresentation PngRepresentation::directOf(const PngExactAnalysis &a, bool gray)
{
    PngRepresentation r;
    const bool alpha = a.alphaChannel();
    // PNG composes the type from bits, 2 for colour and 4 for alpha: gray with alpha is 4, RGBA is
    // 6. Only gray without alpha may go below depth 8 here.
    r.colorType = (gray ? 0 : 2) | (alpha ? 4 : 0);
    r.depth = a.need16 ? 16 : (gray && !alpha ? a.grayDepth : 8);
    if (a.keyed()) {
        r.keyed = true;
        // The hidden colour is held at 16 bits per channel, and the key must be at the file's
        // depth. At depth 4 the divisor is 65535 / 15 = 4369, so 0x3333 becomes 3.
        const quint16 hidden[3] = {quint16(a.hidden >> 48), quint16(a.hidden >> 32), quint16(a.hidden >> 16)};
        const quint32 divisor = 65535u / ((1u << r.depth) - 1);
        for (int c = 0; c < 3; ++c)
            r.key[c] = quint16(hidden[c] / divisor);
    }
    return r;
}

QVector<PngRepresentation> PngRepresentation::reordered(const PngRepresentation &palette, const PngSamples &samples,
                                                       bool clean)
{
    PngRepresentation byIndex = palette;
    // At depth 8 a packed row is exactly one byte per pixel, ready to copy into an Indexed8 image
    // whatever depth the palette itself uses.
    byIndex.depth = 8;
    const QByteArray indices = byIndex.pack(samples, clean);
    QImage indexed(samples.width, samples.height, QImage::Format_Indexed8);
    QVector<QRgb> table;
    for (quint32 c : palette.palette)
        table.append(qRgba(int(c >> 24), int(c >> 16 & 0xff), int(c >> 8 & 0xff), int(c & 0xff)));
    indexed.setColorTable(table);
    for (int y = 0; y < samples.height; ++y)
        std::copy_n(indices.constData() + qsizetype(y) * samples.width, samples.width, indexed.scanLine(y));
    QVector<PngRepresentation> orders;
    QVector<QVector<QRgb>> seen{table};
    for (const PngPalette::Order &order : PngPalette(indexed).orders()) {
        if (seen.contains(order.colors))
            continue;
        seen.append(order.colors);
        PngRepresentation r = palette;
        r.indexOf.clear();
        for (int i = 0; i < order.colors.size(); ++i) {
            const QRgb c = order.colors.at(i);
            // Overwrites the copied palette in place. PngPalette lists only colours the picture
            // uses, so this relies on every palette entry occurring in it.
            r.palette[i] = quint32(qRed(c)) << 24 | quint32(qGreen(c)) << 16 | quint32(qBlue(c)) << 8 | quint32(qAlpha(c));
            r.indexOf.insert(r.palette[i], uchar(i));
        }
        orders.append(r);
    }
    return orders;
}

int PngRepresentation::channels() const
{
    switch (colorType) {
    case 2:
        return 3;
    case 4:
        return 2;
    case 6:
        return 4;
    default:
        return 1;
    }
}

QByteArray PngRepresentation::pack(const PngSamples &samples, bool clean) const
{
    const int bytes = rowBytes(samples.width);
    // Must start zeroed, because depths below 8 are merged into their bytes with OR.
    QByteArray packed(qsizetype(bytes) * samples.height, '\0');
    PngRgbaRows rows(samples, clean);
    const int n = channels();
    const quint32 divisor = 65535u / ((1u << depth) - 1);
    for (int y = 0; y < samples.height; ++y) {
        const quint16 *in = rows.row(y);
        auto *out = reinterpret_cast<uchar *>(packed.data()) + qsizetype(y) * bytes;
        for (int x = 0; x < samples.width; ++x) {
            const quint16 *p = in + 4 * x;
            if (colorType == 3) {
                // The leftmost pixel takes the highest bits. At depth 2, pixel 5 goes into byte 5
                // * 2 / 8 = 1, shifted left by 8 - 2 - 10 % 8 = 4.
                const int index = indexOf.value(PngRgbaRows::rgba8(p));
                if (depth == 8)
                    out[x] = uchar(index);
                else
                    out[x * depth / 8] |= uchar(index << (8 - depth - (x * depth) % 8));
                continue;
            }
            const bool gray = !(colorType & 2);
            for (int c = 0; c < n; ++c) {
                // The source row always has four channels: gray is read from red, and a second
                // gray channel is alpha, at position 3.
                const int channel = gray ? (c == 0 ? 0 : 3) : c;
                const quint32 v = p[channel] / divisor;
                const qsizetype sample = qsizetype(x) * n + c;
                if (depth == 16) {
                    out[2 * sample] = uchar(v >> 8);
                    out[2 * sample + 1] = uchar(v);
                } else if (depth == 8) {
                    out[sample] = uchar(v);
                } else {
                    out[sample * depth / 8] |= uchar(v << (8 - depth - (sample * depth) % 8));
                }
            }
        }
    }
    return packed;
}

QByteArray PngRepresentation::file(const PngSamples &samples, const QByteArray &chunks, const QByteArray &idat) const
{
    QByteArray before = chunks;
    if (colorType == 3) {
        QByteArray plte;
        QByteArray trns;
        for (quint32 c : palette) {
            const char rgb[3] = {char(c >> 24), char(c >> 16), char(c >> 8)};
            plte.append(rgb, 3);
            trns.append(char(c));
        }
        // Entries missing from tRNS count as opaque, so alphas 0, 128, 255, 255 shrink to two
        // bytes, and a fully opaque palette gets no tRNS. PLTE has to come before it.
        while (!trns.isEmpty() && uchar(trns.back()) == 255)
            trns.chop(1);
        before.append(PngChunkStream::make("PLTE", plte));
        if (!trns.isEmpty())
            before.append(PngChunkStream::make("tRNS", trns));
    } else if (keyed) {
        QByteArray trns;
        // tRNS stores each key channel as two big-endian bytes at any depth: 2 bytes for gray, 6
        // for RGB.
        for (int c = 0; c < ((colorType & 2) ? 3 : 1); ++c) {
            trns.append(char(key[c] >> 8));
            trns.append(char(key[c]));
        }
        before.append(PngChunkStream::make("tRNS", trns));
    }
    return PngChunkStream::file(PngChunkStream::header(samples.width, samples.height, depth, colorType), before, idat);
}
