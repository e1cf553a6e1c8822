/*
 * Decodes a raw deflate stream into matches and literals, block by block, and can then cut bytes
 * off the front of the result. The reading loop takes each block's kind, builds the codes it needs
 * and lets a stored or compressed reader append the tokens. They all share one bit cursor, so
 * header fields, code lengths and data must be read in exactly the order they lie in the stream.
 * Running past the end does not stop a read at once: it sets a flag that the callers check before
 * they accept what they got.
 */
#include "PngDeflateTokens.h"

#include <algorithm>
#include <array>

// Indexed by symbol minus 257. Length 258 has the last entry to itself, without extra bits,
// although 227 with five extra bits (227 + 31) would reach it too.
const quint16 PngDeflateTokens::LengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                  31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
const quint8 PngDeflateTokens::LengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// Indexed by distance symbol. The largest distance, 24577 with 13 extra bits set, is 32768 and
// still fits a token's quint16.
const quint16 PngDeflateTokens::DistanceBase[30] = {1,    2,    3,    4,    5,    7,     9,     13,    17,  25,
                                                    33,   49,   65,   97,   129,  193,   257,   385,   513, 769,
                                                    1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
const quint8 PngDeflateTokens::DistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

namespace {

// LSB-first bits of a stream; past its end every bit reads as zero and the
// reader says so.
class Bits
{
public:
    explicit Bits(const QByteArray &raw)
        : m_data(reinterpret_cast<const uchar *>(raw.constData()))
        , m_size(raw.size())
    {
    }
    int bit()
    {
        // The flag stays set once raised, so a caller may read several fields and check once
        // afterwards.
        if (m_at >= m_size * 8) {
            m_overrun = true;
            return 0;
        }
        const int b = (m_data[m_at >> 3] >> (m_at & 7)) & 1;
        ++m_at;
        return b;
    }
    int bits(int count)
    {
        int value = 0;
        for (int i = 0; i < count; ++i)
            value |= bit() << i;
        return value;
    }
    // Rounds up to a whole byte: bit 13 goes to 16, and 16 stays.
    void align() { m_at = (m_at + 7) & ~qint64(7); }
    qint64 position() const { return m_at; }
    bool overrun() const { return m_overrun; }

private:
    const uchar *m_data;
    qint64 m_size;
    qint64 m_at = 0;
    bool m_overrun = false;
};

// A canonical code by counts per length, decoded a bit at a time.
struct Code
{
    std::array<int, 16> count{};
    std::vector<int> symbol;

    // False when the lengths are not a prefix code.
    bool build(const int *lengths, int n)
    {
        count.fill(0);
        for (int i = 0; i < n; ++i)
            ++count[size_t(lengths[i])];
        // Counts the codes still free at each length: they double with every bit and those used
        // are taken off. Lengths 1, 1, 1 give 2 - 3 = -1 and are refused. Codes left over at the
        // end are accepted; decode returns -1 on meeting one.
        int left = 1;
        for (int len = 1; len < 16; ++len) {
            left = 2 * left - count[size_t(len)];
            if (left < 0)
                return false;
        }
        // Sorts the symbols by length, then by value, which is the canonical order. Lengths {2, 1,
        // 2} give offsets 0 and 1 for lengths 1 and 2, and the symbols {1, 0, 2}. Symbols of
        // length 0 have no code and are left out.
        std::array<int, 16> offset{};
        for (int len = 1; len < 15; ++len)
            offset[size_t(len) + 1] = offset[size_t(len)] + count[size_t(len)];
        symbol.assign(size_t(n), 0);
        for (int i = 0; i < n; ++i) {
            if (lengths[i])
                symbol[size_t(offset[size_t(lengths[i])]++)] = i;
        }
        return true;
    }

    int decode(Bits &in) const
    {
        // first is the smallest code of the current length and index the place of its symbol. With
        // lengths {2, 1, 2} and bits 1, 1: at length 1 code 1 is beyond the single code 0, so
        // first becomes 2 and index 1; at length 2 code 3 is in range and gives symbol[1 + 3 - 2],
        // which is 2.
        int code = 0;
        int first = 0;
        int index = 0;
        for (int len = 1; len < 16; ++len) {
            code |= in.bit();
            const int n = count[size_t(len)];
            if (code - n < first)
                return symbol[size_t(index + code - first)];
            index += n;
            first = (first + n) << 1;
            code <<= 1;
        }
        return -1;
    }
};

bool fixedCodes(Code &lengths, Code &distances)
{
    // All 288 symbols count, though 286 and 287 are refused as data: without them the 9-bit codes
    // would start at the wrong value.
    int l[288];
    for (int i = 0; i < 288; ++i)
        l[i] = i < 144 ? 8 : (i < 256 ? 9 : (i < 280 ? 7 : 8));
    int d[30];
    std::fill(d, d + 30, 5);
    return lengths.build(l, 288) && distances.build(d, 30);
}

bool dynamicCodes(Bits &in, Code &lengths, Code &distances)
{
    static const int order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    const int nlen = in.bits(5) + 257;
    const int ndist = in.bits(5) + 1;
    const int ncode = in.bits(4) + 4;
    // Holds both codes' lengths in one run: at most 286 + 32 = 318 entries.
    int l[320] = {};
    for (int i = 0; i < ncode; ++i)
        l[order[i]] = in.bits(3);
    Code codeLengths;
    if (nlen > 286 || !codeLengths.build(l, 19))
        return false;
    std::fill(l, l + 19, 0);
    for (int i = 0; i < nlen + ndist;) {
        const int symbol = codeLengths.decode(in);
        if (symbol < 0 || in.overrun())
            return false;
        if (symbol < 16) {
            l[i++] = symbol;
            continue;
        }
        int value = 0;
        int repeat = 0;
        // Symbol 16 repeats the length before it, so it cannot come first. The repeat may run from
        // the literal and length code into the distance code, which is why both are read as one
        // list and split only at the end.
        if (symbol == 16) {
            if (i == 0)
                return false;
            value = l[i - 1];
            repeat = 3 + in.bits(2);
        } else {
            repeat = symbol == 17 ? 3 + in.bits(3) : 11 + in.bits(7);
        }
        if (i + repeat > nlen + ndist)
            return false;
        while (repeat--)
            l[i++] = value;
    }
    return lengths.build(l, nlen) && distances.build(l + nlen, ndist);
}

bool compressedBlock(Bits &in, const Code &lengths, const Code &distances, std::vector<PngDeflateTokens::Token> &block)
{
    for (;;) {
        const int symbol = lengths.decode(in);
        // The overrun check on each symbol is what ends the loop on a cut-off stream, where the
        // zero bits past the end could go on decoding as valid symbols.
        if (symbol < 0 || in.overrun())
            return false;
        if (symbol < 256) {
            block.push_back({quint16(symbol), 0});
            continue;
        }
        if (symbol == 256)
            return true;
        if (symbol > 285)
            return false;
        const int l = symbol - 257;
        const int length = PngDeflateTokens::LengthBase[l] + in.bits(PngDeflateTokens::LengthExtra[l]);
        const int d = distances.decode(in);
        if (d < 0 || d > 29)
            return false;
        const int distance = PngDeflateTokens::DistanceBase[d] + in.bits(PngDeflateTokens::DistanceExtra[d]);
        block.push_back({quint16(length), quint16(distance)});
    }
}

bool storedBlock(Bits &in, std::vector<PngDeflateTokens::Token> &block)
{
    in.align();
    const int length = in.bits(16);
    if (in.bits(16) != (~length & 0xffff))
        return false;
    for (int i = 0; i < length; ++i)
        block.push_back({quint16(in.bits(8)), 0});
    return !in.overrun();
}

} // namespace

bool PngDeflateTokens::read(const QByteArray &raw, qsizetype window)
{
    m_blocks.clear();
    Bits in(raw);
    qsizetype at = 0;
    for (bool last = false; !last;) {
        Block block;
        // Taken before the final-block bit, so that a copy of the block can skip that bit and set
        // its own.
        block.from = in.position();
        last = in.bit();
        const int type = in.bits(2);
        Code lengths;
        Code distances;
        bool ok = false;
        if (type == 0)
            ok = storedBlock(in, block.tokens);
        else if (type == 1)
            ok = fixedCodes(lengths, distances) && compressedBlock(in, lengths, distances, block.tokens);
        else if (type == 2)
            ok = dynamicCodes(in, lengths, distances) && compressedBlock(in, lengths, distances, block.tokens);
        if (!ok || in.overrun())
            return false;
        block.to = in.position();
        // A stored block's padding depends on where it starts: it is
        // written anew rather than copied.
        if (type != 0)
            block.stream = raw;
        // at counts the bytes produced by all blocks so far, since a match may reach back into
        // earlier blocks. With window 0 the first token must be a literal.
        for (const Token &t : block.tokens) {
            if (t.distance > at + window)
                return false;
            at += t.distance ? t.length : 1;
        }
        m_blocks.push_back(std::move(block));
    }
    return true;
}

void PngDeflateTokens::dropFirst(qsizetype bytes, const QByteArray &data)
{
    std::vector<Block> kept;
    qsizetype at = 0;
    for (Block &block : m_blocks) {
        // Whole blocks past the cut move over with their stream and bit range, so they can still
        // be copied as they are.
        if (at >= bytes) {
            kept.push_back(std::move(block));
            continue;
        }
        Block rest;
        for (const Token &t : block.tokens) {
            const qsizetype end = at + (t.distance ? t.length : 1);
            if (end > bytes) {
                // The rest of a match keeps its distance, because its source moves along with its
                // start. With bytes = 100, a match at 95 of length 10 leaves length 5; one of
                // length 7 leaves 2 bytes, too few for a match, so data[100] and data[101] become
                // literals. data must therefore start where the blocks' data starts.
                const qsizetype from = std::max(at, bytes);
                if (from == at || (t.distance && end - from >= 3))
                    rest.tokens.push_back({quint16(t.distance ? end - from : t.length), t.distance});
                else
                    for (qsizetype i = from; i < end; ++i)
                        rest.tokens.push_back({quint16(uchar(data.at(i))), 0});
            }
            at = end;
        }
        if (!rest.tokens.empty())
            kept.push_back(std::move(rest));
    }
    m_blocks = std::move(kept);
}

qsizetype PngDeflateTokens::size() const
{
    qsizetype total = 0;
    for (const Block &block : m_blocks) {
        for (const Token &t : block.tokens)
            total += t.distance ? t.length : 1;
    }
    return total;
}
