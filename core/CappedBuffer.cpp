/*
 * Refuses as a whole any write that would end past the cap, and remembers that it did.
 */
#include "CappedBuffer.h"

CappedBuffer::CappedBuffer(QByteArray *data, qint64 cap)
    : QBuffer(data)
    , m_cap(cap)
{
}

qint64 CappedBuffer::writeData(const char *data, qint64 length)
{
    // With a cap of 100 and position 90, 10 bytes pass and 11 are refused.
    if (pos() + length > m_cap) {
        m_bOverflowed = true;
        return -1;
    }
    return QBuffer::writeData(data, length);
}
