/*
 * Steps from chunk to chunk through PNG data, reading just the 8 bytes of length and type, and
 * stops at the first length that cannot be true. Offsets count from the device's starting
 * position, to which it returns after the walk.
 */
#include "PngChunkCheck.h"

#include <QIODevice>
#include <QtEndian>

namespace RAVedavUvudo {

namespace {

const QByteArray Signature("\x89PNG\r\n\x1a\n", 8);
// The largest chunk length PNG allows.
constexpr quint32 LengthLimit = 0x7fffffffu;

} // namespace

QString PngChunkCheck::problem(QIODevice &device)
{
    const qint64 start = device.pos();
    if (device.isSequential() || device.peek(8) != Signature)
        return QString();
    const qint64 size = device.size() - start;
    QString why;
    qint64 offset = 8;
    while (why.isEmpty() && offset + 8 <= size) {
        if (!device.seek(start + offset))
            break;
        const QByteArray header = device.read(8);
        if (header.size() < 8)
            break;
        const quint32 length = qFromBigEndian<quint32>(header.constData());
        const QByteArray type = header.mid(4);
        // A chunk takes 12 bytes besides its data: length, type and checksum of 4 each. In a file
        // of 100 bytes, a 13-byte chunk at offset 8 leads on to 33; one there declaring 1000 bytes
        // would end at 1045 and is refused. The sum is made in 64 bits, as a large length would
        // overflow 32.
        if (length > LengthLimit)
            why = tr("PNG chunk %1 declares an impossible length of %2 bytes").arg(QString::fromLatin1(type)).arg(length);
        else if (type != "IDAT" && offset + 12 + qint64(length) > size)
            why = tr("PNG chunk %1 declares %2 bytes, more than the file holds").arg(QString::fromLatin1(type)).arg(length);
        else if (type == "IEND")
            break;
        offset += 12 + qint64(length);
    }
    device.seek(start);
    return why;
}

} // namespace RAVedavUvudo
