#include "PngDeflatePieces.h"

#include "PngChunkStream.h"
#include "PngDeflate.h"
#include "PngDeflateTokens.h"
#include "PngDeflateWriter.h"
#include "PngParallel.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>

namespace {

// Data from this length on is deflated in two halves: two hands for the
// longest step of an encoding, at the cost of one lost window; shorter data
// stays whole.
constexpr qsizetype HalvedBytes = qsizetype(3) << 19;
// A piece that keeps its window loses next to nothing to the cut: halves pay
// from here on, where the final deflate is long. From HalvedBytes on
// (photographs) the window saves little and reading the halves back to join
// them costs more than it saves.
constexpr qsizetype WindowedBytes = qsizetype(1) << 19;

struct Bits
{
    qint64 lastHeader = 0; // where the header of the final block starts
    qint64 end = -1;        // where the final block ends
};

// Walks a raw deflate stream block by block with zlib, which stops at every
// block boundary and tells the bits it has not used of its last byte; window:
// the data before the piece, which its matches may reach into.
Bits blocksOf(const QByteArray &raw, const QByteArray &window)
{
    Bits bits;
    z_stream stream{};
    if (inflateInit2(&stream, -15) != Z_OK)
        return bits;
    if (!window.isEmpty()
        && inflateSetDictionary(&stream, reinterpret_cast<const Bytef *>(window.constData()), uInt(window.size()))
               != Z_OK) {
        inflateEnd(&stream);
        return bits;
    }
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

} // namespace

int PngDeflatePieces::countFor(qsizetype bytes, Cut cut)
{
    return bytes >= (cut == Cut::Windowed ? WindowedBytes : HalvedBytes) ? 2 : 1;
}

PngDeflatePieces::PngDeflatePieces(const QByteArray &data, Cut cut)
    : m_data(data)
    , m_cut(cut == Cut::Windowed && data.size() < HalvedBytes ? Cut::Windowed : Cut::Halves)
{
    const int n = countFor(data.size(), cut);
    const qsizetype lead = m_cut == Cut::Windowed && n > 1 ? PngDeflate::Window / 2 : 0;
    for (int i = 0; i <= n; ++i)
        m_starts.push_back(i == 0 || i == n ? data.size() * i / n : data.size() * i / n + lead);
}

QByteArray PngDeflatePieces::piece(int i) const
{
    return m_data.mid(m_starts[size_t(i)], m_starts[size_t(i) + 1] - m_starts[size_t(i)]);
}

QByteArray PngDeflatePieces::joined(const std::vector<QByteArray> &raw) const
{
    if (int(raw.size()) != count())
        return {};
    if (windowed() && count() > 1)
        return joinedBlocks(raw);
    QByteArray stream;
    for (size_t i = 0; i < raw.size(); ++i) {
        const qsizetype from = std::max<qsizetype>(0, m_starts[i] - PngDeflate::Window);
        const Bits bits = blocksOf(raw[i], m_data.mid(from, m_starts[i] - from));
        if (bits.end < 0)
            return {};
        if (i + 1 == raw.size()) {
            stream.append(raw[i]);
            break;
        }
        QByteArray piece = raw[i].left(int((bits.end + 7) / 8));
        const int at = int(bits.lastHeader >> 3);
        piece[at] = char(uchar(piece[at]) & ~(1u << (bits.lastHeader & 7)));
        // An empty stored block brings the next piece to a byte boundary,
        // where its own stored blocks expect their padding: its three
        // header bits (all zero) after the piece, then LEN 0 and NLEN.
        const int used = int(bits.end & 7);
        if (used)
            piece.back() = char(uchar(piece.back()) & ((1u << used) - 1));
        if (used == 0 || used > 5)
            piece.append('\0');
        stream.append(piece);
        stream.append("\0\0\xff\xff", 4);
    }
    return zlibOf(stream);
}

QByteArray PngDeflatePieces::zlib(int level, int threads) const
{
    std::vector<QByteArray> raw(static_cast<size_t>(count()));
    PngParallel::run(count(), threads, [&](int i) {
        raw[size_t(i)] = i > 0 && windowed() ? PngDeflate::raw(m_data, start(i), start(i + 1), level)
                                             : PngDeflate::raw(piece(i), level);
    });
    return joined(raw);
}

QByteArray PngDeflatePieces::zlibOf(const QByteArray &raw) const
{
    // 32K window, the strongest level's mark; 0x78da is a multiple of 31.
    QByteArray zlib = QByteArray("\x78\xda", 2) + raw;
    PngChunkStream::appendBigEndian(zlib, quint32(libdeflate_adler32(1, m_data.constData(), size_t(m_data.size()))));
    return zlib;
}

// A cut ends one block and starts another, each with a code of its own; a
// block across it often costs less than the second code's header.
QByteArray PngDeflatePieces::joinedBlocks(const std::vector<QByteArray> &raw) const
{
    std::vector<PngDeflateTokens::Block> blocks;
    for (size_t i = 0; i < raw.size(); ++i) {
        PngDeflateTokens tokens;
        if (!tokens.read(raw[i], std::min(PngDeflate::Window, m_starts[i]))
            || tokens.size() != m_starts[i + 1] - m_starts[i])
            return {};
        std::vector<PngDeflateTokens::Block> &next = tokens.blocks();
        if (!blocks.empty()) {
            PngDeflateTokens::Block across;
            across.tokens = blocks.back().tokens;
            across.tokens.insert(across.tokens.end(), next.front().tokens.begin(), next.front().tokens.end());
            const auto bits = [](const PngDeflateTokens::Block &b) {
                return b.stream.isEmpty() ? PngDeflateWriter::bits(b.tokens) : b.to - b.from;
            };
            const qint64 apart = bits(blocks.back()) + bits(next.front());
            if (PngDeflateWriter::bits(across.tokens) < apart) {
                blocks.back() = std::move(across);
                next.erase(next.begin());
            }
        }
        blocks.insert(blocks.end(), std::make_move_iterator(next.begin()), std::make_move_iterator(next.end()));
    }
    return zlibOf(PngDeflateWriter::write(blocks, m_data.constData()));
}
