/*
 * Computes where stored samples lie and widens a row to 16-bit RGBA. Both row() overloads take
 * their offsets from rowBytes(), which depends on width, colour type and depth, so these must be
 * set before data is sized or addressed.
 */
#include "PngSamples.h"

int PngSamples::channels() const
{
    switch (colorType) {
    case Rgb:
        return 3;
    case GrayAlpha:
        return 2;
    case Rgba:
        return 4;
    default:
        return 1;
    }
}

int PngSamples::bytesPerSample() const
{
    return depth == 16 ? 2 : 1;
}

size_t PngSamples::rowBytes() const
{
    return size_t(width) * size_t(channels()) * size_t(bytesPerSample());
}

const uchar *PngSamples::row(int y) const
{
    return data.data() + size_t(y) * rowBytes();
}

uchar *PngSamples::row(int y)
{
    return data.data() + size_t(y) * rowBytes();
}

void PngSamples::rgba16(int y, quint16 *out) const
{
    const int n = channels();
    // 65535 is a multiple of 2^d - 1 for every PNG depth: the scaling is exact.
    const quint32 scale = depth == 16 ? 1 : 65535u / ((1u << depth) - 1);
    const uchar *bytes = row(y);
    const auto *words = reinterpret_cast<const quint16 *>(bytes);
    auto sample = [&](int x, int c) -> quint32 {
        const size_t at = size_t(x) * n + c;
        return depth == 16 ? words[at] : bytes[at];
    };
    for (int x = 0; x < width; ++x, out += 4) {
        if (colorType == Palette) {
            const uchar index = bytes[x];
            // An index past the palette becomes transparent black instead of reading outside the
            // table.
            const QRgb c = index < palette.size() ? palette.at(index) : 0;
            out[0] = quint16(qRed(c) * 257);
            out[1] = quint16(qGreen(c) * 257);
            out[2] = quint16(qBlue(c) * 257);
            out[3] = quint16(qAlpha(c) * 257);
            continue;
        }
        const bool color = colorType == Rgb || colorType == Rgba;
        const quint32 r = sample(x, 0);
        const quint32 g = color ? sample(x, 1) : r;
        const quint32 b = color ? sample(x, 2) : r;
        // Opaque unless a channel or the key says otherwise. The key is at the file's depth, so it
        // is compared with the samples before they are scaled.
        quint32 a = 65535;
        if (colorType == GrayAlpha || colorType == Rgba)
            a = sample(x, n - 1) * scale;
        else if (hasKey && r == key[0] && (!color || (g == key[1] && b == key[2])))
            a = 0;
        out[0] = quint16(r * scale);
        out[1] = quint16(g * scale);
        out[2] = quint16(b * scale);
        out[3] = quint16(a);
    }
}
