#include "PngDeflatePieces.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>

namespace {

// Data from this length on is deflated in two halves: two hands for the
// longest step of an encoding, at the cost of one lost window; shorter data
// stays whole.
constexpr qsizetype HalvedBytes = qsizetype(3) << 19;

struct Bits
{
    qint64 lastHeader = 0; // where the header of the final block starts
    qint64 end = -1;        // where the final block ends
};

// Walks a raw deflate stream block by block with zlib, which stops at every
// block boundary and tells the bits it has not used of its last byte.
Bits blocksOf(const QByteArray &raw)
{
    Bits bits;
    z_stream stream{};
    if (inflateInit2(&stream, -15) != Z_OK)
        return bits;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(raw.constData()));
    stream.avail_in = uInt(raw.size());
    std::vector<Bytef> out(1 << 16);
    for (int status = Z_OK; status == Z_OK;) {
        stream.next_out = out.data();
        stream.avail_out = uInt(out.size());
        status = inflate(&stream, Z_BLOCK);
        if (status != Z_OK || !(stream.data_type & 128))
            continue;
        const qint64 at = qint64(stream.total_in) * 8 - (stream.data_type & 7);
        // At a boundary: before the next block's header, or past the final block.
        if (stream.data_type & 64) {
            bits.end = at;
            break;
        }
        bits.lastHeader = at;
    }
    inflateEnd(&stream);
    return bits;
}

// Appends bits [0, count) of source, least significant first, at bit `at` of out.
void appendBits(std::vector<uchar> &out, qint64 &at, const uchar *source, qint64 count)
{
    out.resize(size_t((at + count + 7) / 8 + 1), 0);
    const int shift = int(at & 7);
    for (qint64 i = 0; i * 8 < count; ++i) {
        const int take = int(std::min<qint64>(8, count - i * 8));
        const uint v = source[i] & ((1u << take) - 1);
        const size_t byte = size_t((at + i * 8) >> 3);
        out[byte] |= uchar(v << shift);
        if (shift + take > 8)
            out[byte + 1] |= uchar(v >> (8 - shift));
    }
    at += count;
}

void appendBigEndian(QByteArray &out, quint32 v)
{
    const char bytes[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    out.append(bytes, 4);
}

} // namespace

int PngDeflatePieces::countFor(qsizetype bytes)
{
    return bytes >= HalvedBytes ? 2 : 1;
}

PngDeflatePieces::PngDeflatePieces(const QByteArray &data)
    : m_data(data)
{
    const int n = countFor(data.size());
    for (int i = 0; i <= n; ++i)
        m_starts.push_back(data.size() * i / n);
}

QByteArray PngDeflatePieces::piece(int i) const
{
    return m_data.mid(m_starts[size_t(i)], m_starts[size_t(i) + 1] - m_starts[size_t(i)]);
}

QByteArray PngDeflatePieces::joined(const std::vector<QByteArray> &raw) const
{
    if (int(raw.size()) != count())
        return {};
    std::vector<uchar> stream;
    qint64 at = 0;
    for (size_t i = 0; i < raw.size(); ++i) {
        const Bits bits = blocksOf(raw[i]);
        if (bits.lastHeader < 0 || bits.end < 0)
            return {};
        QByteArray piece = raw[i];
        if (i + 1 < raw.size())
            piece[int(bits.lastHeader >> 3)] = char(uchar(piece[int(bits.lastHeader >> 3)]) & ~(1u << (bits.lastHeader & 7)));
        appendBits(stream, at, reinterpret_cast<const uchar *>(piece.constData()), bits.end);
    }
    stream.resize(size_t((at + 7) / 8));
    // 32K window, the strongest level's mark; 0x78da is a multiple of 31.
    QByteArray zlib("\x78\xda", 2);
    zlib.append(reinterpret_cast<const char *>(stream.data()), qsizetype(stream.size()));
    appendBigEndian(zlib, quint32(libdeflate_adler32(1, m_data.constData(), size_t(m_data.size()))));
    return zlib;
}
