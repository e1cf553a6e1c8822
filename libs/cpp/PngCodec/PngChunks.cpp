#include "PngChunks.h"

#include "PngChunkStream.h"

#include <QSet>

namespace {

bool isCarried(const QByteArray &type)
{
    return type == "iCCP" || type == "gAMA" || type == "cHRM" || type == "sRGB" || type == "pHYs";
}

// Upper case first letter: a chunk a decoder needs.
bool isCritical(const QByteArray &type)
{
    return (type.at(0) & 0x20) == 0;
}

} // namespace

PngChunks PngChunks::fromPng(const QByteArray &png)
{
    PngChunks chunks;
    QSet<QByteArray> seen;
    for (const PngChunkStream::Chunk &chunk : PngChunkStream::split(png)) {
        // Colour and size chunks belong before the image data.
        if (chunk.type == "IDAT")
            break;
        if (chunk.type == "acTL")
            chunks.m_animated = true;
        if (isCarried(chunk.type) && !seen.contains(chunk.type) && PngChunkStream::crcMatches(png, chunk)) {
            seen.insert(chunk.type);
            chunks.m_chunks.append(png.constData() + chunk.start, chunk.size);
        }
    }
    return chunks;
}

bool PngChunks::isAnimated() const
{
    return m_animated;
}

bool PngChunks::isEmpty() const
{
    return m_chunks.isEmpty();
}

QByteArray PngChunks::bytes() const
{
    return m_chunks;
}

QByteArray PngChunks::insertInto(const QByteArray &png) const
{
    const QVector<PngChunkStream::Chunk> chunks = PngChunkStream::split(png);
    if (chunks.isEmpty())
        return {};
    QByteArray out = PngChunkStream::signature();
    out.reserve(png.size() + m_chunks.size());
    for (const PngChunkStream::Chunk &chunk : chunks) {
        if (isCritical(chunk.type) || chunk.type == "tRNS")
            out.append(png.constData() + chunk.start, chunk.size);
        if (chunk.type == "IHDR")
            out.append(m_chunks);
    }
    return out;
}
