#include "PngChunkCheck.h"

#include "PngChunkStream.h"

#include <QtEndian>

namespace {

// The largest chunk length PNG allows.
constexpr quint32 LengthLimit = 0x7fffffffu;
constexpr int HeaderSize = 8; // length and type

} // namespace

QString PngChunkCheck::problem(const QByteArray &data)
{
    if (!data.startsWith(PngChunkStream::signature()))
        return QString();
    // The whole chunks up to IEND are fine; after them, the first chunk that
    // does not fit is looked at.
    int next = PngChunkStream::signature().size();
    for (const PngChunkStream::Chunk &chunk : PngChunkStream::chunks(data)) {
        if (chunk.type == "IEND")
            return QString();
        next = chunk.start + chunk.size;
    }
    if (next + HeaderSize > data.size())
        return QString();
    const quint32 length = qFromBigEndian<quint32>(data.constData() + next);
    const QString type = QString::fromLatin1(data.mid(next + 4, 4));
    if (length > LengthLimit)
        return tr("PNG chunk %1 declares an impossible length of %2 bytes").arg(type).arg(length);
    if (type != QLatin1String("IDAT"))
        return tr("PNG chunk %1 declares %2 bytes, more than the file holds").arg(type).arg(length);
    return QString();
}
