#pragma once

#include "PngSamples.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// Decodes PNG bytes in memory with libpng, and only PNG: data without a PNG
// signature is refused. Errors come back as libpng's text ("libpng error:
// ..."); nothing is printed. The reader keeps limits of its own: no picture
// over maxPixels and no ancillary chunk over ChunkLimit bytes is decoded, and
// the pixel buffer is allocated only once the header has passed them.
class PngReader
{
public:
    static constexpr size_t ChunkLimit = 16u << 20;

    explicit PngReader(qint64 maxPixels);

    static bool hasSignature(const QByteArray &bytes);
    // The size IHDR declares, read by hand; invalid when the bytes do not
    // start with a PNG signature and an IHDR chunk.
    static QSize declaredSize(const QByteArray &bytes);

    // The picture exactly as Qt's PNG reader gives it (same format, colour
    // table and pixels, no gamma applied), for the lossy roads. Null on error.
    QImage image(const QByteArray &png, QString &error) const;
    // Every sample exactly as stored; false on error.
    bool samples(const QByteArray &png, PngSamples &out, QString &error) const;

private:
    qint64 m_maxPixels;
};
