#pragma once

#include <QBuffer>

// A write-only buffer that refuses to grow past a size. An encoder writing
// into it stops as soon as its output has outgrown what would be kept.
class CappedBuffer : public QBuffer
{
public:
    CappedBuffer(QByteArray *data, qint64 cap);

    // Whether a write was refused for the cap.
    bool overflowed() const { return m_bOverflowed; }

protected:
    qint64 writeData(const char *data, qint64 length) override;

private:
    qint64 m_cap;
    bool m_bOverflowed = false;
};
