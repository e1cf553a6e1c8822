#pragma once

#include <QByteArray>
#include <QVector>

// The chunks of a PNG file's bytes. Every length is checked against the data
// before anything is read, so broken or hostile bytes give no chunks instead
// of a read past the end.
class PngChunkStream
{
public:
    struct Chunk
    {
        QByteArray type;
        int start = 0; // of the whole chunk: length, type, data, CRC
        int size = 0;
        int dataStart = 0;
        int dataSize = 0;
    };

    // The chunks from IHDR up to and including IEND; empty when the bytes are
    // not a whole chunk stream.
    static QVector<Chunk> split(const QByteArray &png);
    // The whole chunks of a signature and a run of chunks (no IHDR or IEND
    // needed), up to the first that does not fit.
    static QVector<Chunk> chunks(const QByteArray &png);
    static bool crcMatches(const QByteArray &png, const Chunk &chunk);
    // A whole chunk: length, type, data and its CRC.
    static QByteArray make(const char *type, const QByteArray &data);
    static QByteArray signature();
    // IHDR's data, never interlaced.
    static QByteArray header(int width, int height, int depth, int colorType);
    // A whole file: the signature, IHDR, the whole chunks of before, one IDAT
    // and IEND.
    static QByteArray file(const QByteArray &ihdr, const QByteArray &before, const QByteArray &idat);
    static void appendBigEndian(QByteArray &out, quint32 v);
};
