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
    // chunk whose CRC does not match is left out. With metadata, the text,
    // EXIF and time chunks come along too (every one, wherever it stood).
    static PngChunks fromPng(const QByteArray &png, bool metadata = false);
    bool isAnimated() const;
    bool isEmpty() const;
    // The carried chunks, whole (length, type, data, CRC), in source order.
    QByteArray bytes() const;
    // Whether the ICC profile describes gray: only a gray PNG may carry it.
    bool hasGrayProfile() const;
    // Whether there is an ICC profile of colour: a gray PNG may not carry it.
    bool hasColourProfile() const;
    // These chunks for a colour result: a gray profile, and the gAMA and cHRM
    // that stood beside it, give way to sRGB.
    PngChunks forColor() const;

private:
    // The colour space the ICC profile names ("GRAY", "RGB "), empty without one.
    QByteArray profileSpace() const;

    QByteArray m_chunks;
    bool m_animated = false;
};
