#pragma once

#include <QByteArray>

// The colour and size chunks of a PNG file (iCCP, gAMA, cHRM, sRGB, pHYs),
// carried unchanged into its result so that it looks the same in a
// colour-managed viewer and prints at the same size.
class PngChunks
{
public:
    // The chunks of a PNG file's bytes, each whole and unchanged, and whether
    // it is animated (has acTL). Broken input gives an empty set; a carried
    // chunk whose CRC does not match is left out.
    static PngChunks fromPng(const QByteArray &png);
    bool isAnimated() const;
    bool isEmpty() const;
    // The PNG bytes with these chunks placed after IHDR and no other ancillary
    // chunk but tRNS (so what Qt's writer adds on its own goes); empty when
    // png is not a whole PNG chunk stream.
    QByteArray insertInto(const QByteArray &png) const;
    // The carried chunks, whole (length, type, data, CRC), in source order.
    QByteArray bytes() const;

private:
    QByteArray m_chunks;
    bool m_animated = false;
};
