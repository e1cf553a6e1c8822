/*
 * Collects chosen chunks from a PNG into one byte run, which can then be inserted into another
 * file as it stands. The profile queries read that run again each time instead of keeping a parsed
 * form, putting a signature in front so that the chunk reader accepts it. The colour space comes
 * from inflating just the start of the ICC profile, and forColor uses it to decide whether the
 * colour chunks must be replaced.
 */
#include "PngChunks.h"

#include "PngChunkStream.h"

#include <QSet>

#include <zlib.h>

namespace {

bool isCarried(const QByteArray &type)
{
    return type == "iCCP" || type == "gAMA" || type == "cHRM" || type == "sRGB" || type == "pHYs";
}

bool isMetadata(const QByteArray &type)
{
    return type == "tEXt" || type == "zTXt" || type == "iTXt" || type == "eXIf" || type == "tIME";
}

// The first bytes of an iCCP chunk's profile, up to count; fewer when broken.
QByteArray profileStart(const QByteArray &data, int count)
{
    const int nameEnd = data.indexOf('\0');
    // The profile name needs at least one byte, and after its terminator a method byte of 0, the
    // only compression PNG defines, must follow.
    if (nameEnd < 1 || nameEnd + 2 > data.size() || data.at(nameEnd + 1) != 0)
        return {};
    QByteArray out(count, '\0');
    z_stream stream = {};
    if (inflateInit(&stream) != Z_OK)
        return {};
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData() + nameEnd + 2));
    stream.avail_in = uInt(data.size() - nameEnd - 2);
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(count);
    inflate(&stream, Z_SYNC_FLUSH);
    // The status of inflate is not needed: the output space left over tells how many bytes
    // arrived, so a damaged stream just yields fewer.
    out.resize(count - int(stream.avail_out));
    inflateEnd(&stream);
    return out;
}

} // namespace

PngChunks PngChunks::fromPng(const QByteArray &png, bool metadata)
{
    PngChunks chunks;
    QSet<QByteArray> seen;
    bool imageData = false;
    for (const PngChunkStream::Chunk &chunk : PngChunkStream::split(png)) {
        // Colour and size chunks belong before the image data.
        imageData = imageData || chunk.type == "IDAT";
        if (chunk.type == "acTL")
            chunks.m_animated = true;
        // Colour and size chunks count once per type and only before IDAT; metadata chunks are
        // bound by neither rule.
        const bool carried = !imageData && isCarried(chunk.type) && !seen.contains(chunk.type);
        if ((carried || (metadata && isMetadata(chunk.type))) && PngChunkStream::crcMatches(png, chunk)) {
            // Marked only after the CRC matched, so a damaged chunk does not keep out a later
            // intact one of its type.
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

QByteArray PngChunks::profileSpace() const
{
    const QByteArray png = PngChunkStream::signature() + m_chunks;
    for (const PngChunkStream::Chunk &chunk : PngChunkStream::chunks(png)) {
        // The profile header names its colour space at byte 16.
        if (chunk.type == "iCCP")
            return profileStart(png.mid(chunk.dataStart, chunk.dataSize), 20).mid(16);
    }
    return {};
}

bool PngChunks::hasGrayProfile() const
{
    return profileSpace() == "GRAY";
}

bool PngChunks::hasColourProfile() const
{
    const QByteArray space = profileSpace();
    // An absent or unreadable profile is empty and so counts as neither gray nor colour.
    return !space.isEmpty() && space != "GRAY";
}

PngChunks PngChunks::forColor() const
{
    if (!hasGrayProfile())
        return *this;
    PngChunks out;
    out.m_animated = m_animated;
    const QByteArray png = PngChunkStream::signature() + m_chunks;
    for (const PngChunkStream::Chunk &chunk : PngChunkStream::chunks(png)) {
        // The sRGB chunk, with rendering intent 0, takes the profile's place in the order; one
        // already present is dropped below, so that two never stand together.
        if (chunk.type == "iCCP")
            out.m_chunks.append(PngChunkStream::make("sRGB", QByteArray(1, '\0')));
        else if (chunk.type != "gAMA" && chunk.type != "cHRM" && chunk.type != "sRGB")
            out.m_chunks.append(png.constData() + chunk.start, chunk.size);
    }
    return out;
}
