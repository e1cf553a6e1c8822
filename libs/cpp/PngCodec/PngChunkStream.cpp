/*
 * Reads PNG bytes into chunk positions and writes chunks back out. The chunks method does the
 * bounds checking, and split adds the demands of a complete file on top of it. A Chunk holds
 * offsets into the array it was read from, so it is only meaningful together with those same
 * bytes. In the other direction, file assembles its result from make, which frames data with a
 * length and a CRC.
 */
#include "PngChunkStream.h"

#include <zlib.h>

namespace {

constexpr int Overhead = 12; // length, type, CRC
constexpr quint32 MaxLength = 0x7fffffff;

quint32 bigEndian(const char *p)
{
    // Through plain char, a byte from 0x80 up could be negative and spread its sign over the
    // higher bits.
    const auto *u = reinterpret_cast<const uchar *>(p);
    return quint32(u[0]) << 24 | quint32(u[1]) << 16 | quint32(u[2]) << 8 | quint32(u[3]);
}

quint32 crcOf(const char *data, int size)
{
    return quint32(crc32(0, reinterpret_cast<const Bytef *>(data), uInt(size)));
}

} // namespace

QByteArray PngChunkStream::signature()
{
    return QByteArray("\x89PNG\r\n\x1a\n", 8);
}

QVector<PngChunkStream::Chunk> PngChunkStream::split(const QByteArray &png)
{
    if (!png.startsWith(signature()))
        return {};
    QVector<Chunk> all = chunks(png);
    if (all.isEmpty() || all.first().type != "IHDR")
        return {};
    for (int i = 0; i < all.size(); ++i) {
        if (all.at(i).type == "IEND") {
            // Bytes after IEND are dropped here; without an IEND the result is empty.
            all.resize(i + 1);
            return all;
        }
    }
    return {};
}

QVector<PngChunkStream::Chunk> PngChunkStream::chunks(const QByteArray &png)
{
    QVector<Chunk> chunks;
    // The signature is skipped without being compared, so callers must supply one.
    qint64 at = signature().size();
    while (at + Overhead <= png.size()) {
        const quint32 length = bigEndian(png.constData() + at);
        // The sum is taken in 64 bits, as a length near the limit would overflow an int.
        if (length > MaxLength || at + Overhead + qint64(length) > png.size())
            break;
        Chunk chunk;
        chunk.type = png.mid(int(at) + 4, 4);
        chunk.start = int(at);
        // An IHDR of 13 data bytes at offset 8 has its data at 16 and size 25, so the next chunk
        // starts at 33.
        chunk.size = int(length) + Overhead;
        chunk.dataStart = int(at) + 8;
        chunk.dataSize = int(length);
        chunks.append(chunk);
        at += chunk.size;
    }
    return chunks;
}

bool PngChunkStream::crcMatches(const QByteArray &png, const Chunk &chunk)
{
    // The CRC covers type and data but not the length, hence the 4 skipped here and the 4 added to
    // the size below.
    const char *typeAndData = png.constData() + chunk.start + 4;
    return crcOf(typeAndData, chunk.dataSize + 4) == bigEndian(typeAndData + 4 + chunk.dataSize);
}

QByteArray PngChunkStream::make(const char *type, const QByteArray &data)
{
    QByteArray out;
    out.reserve(data.size() + Overhead);
    appendBigEndian(out, quint32(data.size()));
    out.append(type, 4);
    out.append(data);
    // Type and data must already be in place, as the CRC is computed from the output itself.
    appendBigEndian(out, crcOf(out.constData() + 4, data.size() + 4));
    return out;
}

QByteArray PngChunkStream::header(int width, int height, int depth, int colorType)
{
    QByteArray ihdr;
    appendBigEndian(ihdr, quint32(width));
    appendBigEndian(ihdr, quint32(height));
    // The zeros are the compression method, filter method and interlace flag.
    const char rest[5] = {char(depth), char(colorType), 0, 0, 0};
    ihdr.append(rest, 5);
    return ihdr;
}

QByteArray PngChunkStream::file(const QByteArray &ihdr, const QByteArray &before, const QByteArray &idat)
{
    QByteArray png = signature();
    png.append(make("IHDR", ihdr));
    png.append(before);
    png.append(make("IDAT", idat));
    png.append(make("IEND", {}));
    return png;
}

void PngChunkStream::appendBigEndian(QByteArray &out, quint32 v)
{
    const char bytes[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    out.append(bytes, 4);
}
