/*
 * Writes blocks of tokens as one raw deflate stream, choosing the cheapest form for each. A block
 * that still has its source stream is copied bit for bit; for any other, the token counts give the
 * codes, the codes give the header, and together they give the exact size of the two Huffman
 * forms, set against an estimate for stored bytes. The sizes are worked out apart from the
 * writing, so the cost functions and the functions that emit bits must stay in step. One bit
 * writer runs through all blocks, and the data pointer must advance with each of them.
 */
#include "PngDeflateWriter.h"

// Zopfli's optimal length-limited codes; these headers declare C functions.
extern "C" {
#include <katajainen.h>
#include <tree.h>
}

#include <algorithm>
#include <array>

namespace {

constexpr int LengthSymbols = 286;
constexpr int DistanceSymbols = 30;
constexpr int EndOfBlock = 256;

// LSB-first bits into bytes.
class BitWriter
{
public:
    void put(quint32 value, int count)
    {
        // Fewer than 8 bits are pending between calls, so up to 32 more fit. value must have no
        // bits set at or above count, or they would mix into what is put next.
        m_pending |= quint64(value) << m_count;
        m_count += count;
        while (m_count >= 8) {
            m_out.append(char(m_pending & 0xff));
            m_pending >>= 8;
            m_count -= 8;
        }
    }
    // Huffman codes go most significant bit first.
    void putCode(quint32 code, int length)
    {
        // put sends the lowest bit first, so the code is mirrored: 110 of length 3 goes in as 011.
        quint32 reversed = 0;
        for (int i = 0; i < length; ++i)
            reversed |= ((code >> i) & 1) << (length - 1 - i);
        put(reversed, length);
    }
    // Bits [from, to) of an LSB-first stream.
    void copy(const QByteArray &stream, qint64 from, qint64 to)
    {
        const auto *bytes = reinterpret_cast<const uchar *>(stream.constData());
        m_out.reserve(m_out.size() + int((to - from) / 8) + 8);
        // Takes 24 bits a step because a start inside a byte skips up to 7 bits, and 7 + 24 still
        // fits the four bytes loaded. Source and output may stand at different bit offsets; put
        // does the shifting.
        for (; from < to; from += 24) {
            const int n = int(std::min<qint64>(24, to - from));
            const qsizetype at = qsizetype(from >> 3);
            quint32 window = 0;
            for (qsizetype i = 0; i < 4 && at + i < stream.size(); ++i)
                window |= quint32(bytes[at + i]) << (8 * i);
            put((window >> (from & 7)) & ((1u << n) - 1), n);
        }
    }
    void align()
    {
        if (m_count)
            put(0, 8 - m_count);
    }
    QByteArray finish()
    {
        align();
        return m_out;
    }

private:
    QByteArray m_out;
    quint64 m_pending = 0;
    int m_count = 0;
};

int lengthSymbol(int length)
{
    const quint16 *base = PngDeflateTokens::LengthBase;
    // The symbol is the last whose base is not above the length: 12 lies between 11 and 13, so it
    // gets index 8, which is symbol 265 with one extra bit. 258 finds its own last entry.
    return int(std::upper_bound(base, base + 29, quint16(length)) - base) - 1;
}

int distanceSymbol(int distance)
{
    const quint16 *base = PngDeflateTokens::DistanceBase;
    return int(std::upper_bound(base, base + 30, quint16(distance)) - base) - 1;
}

// A prefix code: a length and a code per symbol.
struct Code
{
    std::vector<unsigned> lengths;
    std::vector<unsigned> codes;

    void assign(std::vector<unsigned> l)
    {
        // Codes follow from the lengths alone, so whoever changes a length has to come back
        // through here.
        lengths = std::move(l);
        codes.assign(lengths.size(), 0);
        ZopfliLengthsToSymbols(lengths.data(), lengths.size(), 15, codes.data());
    }
    static Code optimal(const std::vector<size_t> &counts, int maxBits)
    {
        std::vector<unsigned> l(counts.size(), 0);
        ZopfliLengthLimitedCodeLengths(counts.data(), int(counts.size()), maxBits, l.data());
        Code code;
        code.assign(std::move(l));
        return code;
    }
};

struct Histogram
{
    std::vector<size_t> lengths = std::vector<size_t>(LengthSymbols, 0);
    std::vector<size_t> distances = std::vector<size_t>(DistanceSymbols, 0);

    explicit Histogram(const std::vector<PngDeflateTokens::Token> &block)
    {
        for (const PngDeflateTokens::Token &t : block) {
            if (t.distance) {
                ++lengths[size_t(257 + lengthSymbol(t.length))];
                ++distances[size_t(distanceSymbol(t.distance))];
            } else {
                ++lengths[t.length];
            }
        }
        // Each block ends with exactly one end mark, which needs a code and is counted in the
        // block's cost.
        lengths[EndOfBlock] = 1;
    }
};

// The bits of the tokens and the end mark, without any header. It has to match what writeTokens
// puts out, extra bits included.
qint64 dataBits(const Histogram &h, const Code &lengths, const Code &distances)
{
    qint64 bits = 0;
    for (int s = 0; s < LengthSymbols; ++s)
        bits += qint64(h.lengths[size_t(s)]) * (lengths.lengths[size_t(s)] + (s > 256 ? PngDeflateTokens::LengthExtra[s - 257] : 0));
    for (int s = 0; s < DistanceSymbols; ++s)
        bits += qint64(h.distances[size_t(s)]) * (distances.lengths[size_t(s)] + PngDeflateTokens::DistanceExtra[s]);
    return bits;
}

// One code length of the header, run-length coded: a symbol 0..18 and its extra bits.
struct Run
{
    int symbol;
    int extra;
    int extraBits;
};

std::vector<Run> runsOf(const std::vector<unsigned> &lengths)
{
    std::vector<Run> runs;
    for (size_t i = 0; i < lengths.size();) {
        const unsigned value = lengths[i];
        size_t n = 1;
        while (i + n < lengths.size() && lengths[i + n] == value)
            ++n;
        i += n;
        if (value == 0) {
            // Symbol 18 stands for 11 to 138 zeros and 17 for 3 to 10. 140 zeros become one 18 for
            // 138 of them and two plain zeros.
            for (; n >= 11; n -= std::min<size_t>(n, 138))
                runs.push_back({18, int(std::min<size_t>(n, 138)) - 11, 7});
            if (n >= 3) {
                runs.push_back({17, int(n) - 3, 3});
                n = 0;
            }
        } else {
            // Symbol 16 repeats the length before it, so a run's value is written once first.
            // Eight lengths of 8 become a plain 8, a 16 for six more and another plain 8.
            runs.push_back({int(value), 0, 0});
            --n;
            for (; n >= 3; n -= std::min<size_t>(n, 6))
                runs.push_back({16, int(std::min<size_t>(n, 6)) - 3, 2});
        }
        for (; n > 0; --n)
            runs.push_back({int(value), 0, 0});
    }
    return runs;
}

// The header of a block with its own code, and what it costs in bits.
struct DynamicHeader
{
    static constexpr std::array<int, 19> Order{16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    int nlen = 257;
    int ndist = 1;
    int ncode = 4;
    std::vector<Run> runs;
    Code code;

    DynamicHeader(const Code &lengths, const Code &distances)
    {
        // Unused symbols at the end are left out of the header. The end mark at 256 is in use in
        // every block, and the format has no way to state fewer than 257 lengths.
        for (int s = 257; s < LengthSymbols; ++s) {
            if (lengths.lengths[size_t(s)])
                nlen = s + 1;
        }
        for (int s = 0; s < DistanceSymbols; ++s) {
            if (distances.lengths[size_t(s)])
                ndist = s + 1;
        }
        // Both codes' lengths form one list, so a run may cross from the first into the second.
        std::vector<unsigned> all(lengths.lengths.begin(), lengths.lengths.begin() + nlen);
        all.insert(all.end(), distances.lengths.begin(), distances.lengths.begin() + ndist);
        runs = runsOf(all);
        std::vector<size_t> counts(19, 0);
        for (const Run &r : runs)
            ++counts[size_t(r.symbol)];
        // These lengths are themselves stored in 3 bits, hence the limit of 7.
        code = Code::optimal(counts, 7);
        // Order puts the rarely used lengths last, so the cut after the last one in use saves 3
        // bits for each entry dropped.
        for (int i = 0; i < 19; ++i) {
            if (code.lengths[size_t(Order[size_t(i)])])
                ncode = std::max(ncode, i + 1);
        }
    }

    qint64 bits() const
    {
        // Mirrors write: the three counts, 3 bits per entry of the run code, then the runs.
        qint64 total = 5 + 5 + 4 + 3 * ncode;
        for (const Run &r : runs)
            total += code.lengths[size_t(r.symbol)] + r.extraBits;
        return total;
    }

    void write(BitWriter &out) const
    {
        out.put(quint32(nlen - 257), 5);
        out.put(quint32(ndist - 1), 5);
        out.put(quint32(ncode - 4), 4);
        for (int i = 0; i < ncode; ++i)
            out.put(code.lengths[size_t(Order[size_t(i)])], 3);
        for (const Run &r : runs) {
            out.putCode(code.codes[size_t(r.symbol)], int(code.lengths[size_t(r.symbol)]));
            out.put(quint32(r.extra), r.extraBits);
        }
    }
};

const Code &fixedLengthCode()
{
    static const Code code = [] {
        // 288 entries although the last two are not used in data: they take up 8-bit codes, and
        // without them the 9-bit codes of bytes 144 to 255 would come out too low.
        std::vector<unsigned> l(288);
        for (size_t i = 0; i < l.size(); ++i)
            l[i] = i < 144 ? 8 : (i < 256 ? 9 : (i < 280 ? 7 : 8));
        Code c;
        c.assign(std::move(l));
        return c;
    }();
    return code;
}

const Code &fixedDistanceCode()
{
    static const Code code = [] {
        Code c;
        c.assign(std::vector<unsigned>(32, 5));
        return c;
    }();
    return code;
}

// A decoder needs two distance codes at least, even where a block has no match.
Code distancesOf(const Histogram &h)
{
    Code code = Code::optimal(h.distances, 15);
    const long used = std::count_if(code.lengths.begin(), code.lengths.end(), [](unsigned l) { return l; });
    if (used < 2) {
        std::vector<unsigned> l = code.lengths;
        // Fills up with symbols 0 and 1 at length 1. With none in use both get a code; if only
        // symbol 0 is in use, 1 is added; if only symbol 5, 0 is added. The codes are then
        // assigned again, since the new length shifts them.
        l[l[0] ? 1 : 0] = 1;
        if (used == 0)
            l[1] = 1;
        code.assign(std::move(l));
    }
    return code;
}

void writeTokens(BitWriter &out, const std::vector<PngDeflateTokens::Token> &block, const Code &lengths, const Code &distances)
{
    for (const PngDeflateTokens::Token &t : block) {
        if (!t.distance) {
            out.putCode(lengths.codes[t.length], int(lengths.lengths[t.length]));
            continue;
        }
        const int l = lengthSymbol(t.length);
        out.putCode(lengths.codes[size_t(257 + l)], int(lengths.lengths[size_t(257 + l)]));
        // Extra bits go in as a plain number, lowest bit first, unlike the codes around them.
        out.put(quint32(t.length - PngDeflateTokens::LengthBase[l]), PngDeflateTokens::LengthExtra[l]);
        const int d = distanceSymbol(t.distance);
        out.putCode(distances.codes[size_t(d)], int(distances.lengths[size_t(d)]));
        out.put(quint32(t.distance - PngDeflateTokens::DistanceBase[d]), PngDeflateTokens::DistanceExtra[d]);
    }
    out.putCode(lengths.codes[EndOfBlock], int(lengths.lengths[EndOfBlock]));
}

void writeStored(BitWriter &out, const char *data, qsizetype size, quint32 last)
{
    // LEN has 16 bits, so longer data takes several stored blocks, and only the last of them may
    // carry the final mark: 70000 bytes go out as 65535 with 0, then 4465 with last. The loop body
    // runs once even for no bytes.
    do {
        const qsizetype n = std::min<qsizetype>(size, 65535);
        size -= n;
        out.put(size == 0 ? last : 0, 1);
        out.put(0, 2);
        out.align();
        out.put(quint32(n), 16);
        out.put(quint32(~n & 0xffff), 16);
        for (qsizetype i = 0; i < n; ++i)
            out.put(uchar(data[i]), 8);
        data += n;
    } while (size > 0);
}

// The sizes in bits of a block in each of deflate's kinds.
struct Kinds
{
    // Each member is computed from those above it, and members are initialised in the order of
    // declaration, so that order must stay.
    Histogram histogram;
    Code lengths;
    Code distances;
    DynamicHeader header;
    qint64 dynamic;
    qint64 fixed;
    qint64 stored;
    qsizetype bytes = 0;

    explicit Kinds(const std::vector<PngDeflateTokens::Token> &tokens)
        : histogram(tokens)
        , lengths(Code::optimal(histogram.lengths, 15))
        , distances(distancesOf(histogram))
        , header(lengths, distances)
        , dynamic(3 + header.bits() + dataBits(histogram, lengths, distances))
        , fixed(3 + dataBits(histogram, fixedLengthCode(), fixedDistanceCode()))
    {
        for (const PngDeflateTokens::Token &t : tokens)
            bytes += t.distance ? t.length : 1;
        // The header and padding (up to 10 bits), LEN and NLEN per 64 KB.
        stored = 8 * qint64(bytes) + 42 * ((bytes + 65534) / 65535);
    }
    qint64 smallest() const { return std::min({dynamic, fixed, stored}); }
};

} // namespace

QByteArray PngDeflateWriter::write(const std::vector<PngDeflateTokens::Block> &blocks, const char *data)
{
    BitWriter out;
    for (size_t b = 0; b < blocks.size(); ++b) {
        const PngDeflateTokens::Block &block = blocks[b];
        const quint32 last = b + 1 == blocks.size() ? 1 : 0;
        if (!block.stream.isEmpty()) {
            out.put(last, 1);
            // The final mark is written anew, since a block that ended its old stream may now
            // stand in the middle, or the other way round. The copy therefore starts one bit after
            // from.
            out.copy(block.stream, block.from + 1, block.to);
            // A copied block takes nothing from data, but the pointer still has to pass its bytes
            // for a later stored block to find its own.
            for (const PngDeflateTokens::Token &t : block.tokens)
                data += t.distance ? t.length : 1;
            continue;
        }
        const Kinds kinds(block.tokens);
        // On equal sizes stored wins over fixed, and fixed over a code of its own.
        if (kinds.stored == kinds.smallest()) {
            writeStored(out, data, kinds.bytes, last);
        } else if (kinds.fixed == kinds.smallest()) {
            out.put(last, 1);
            out.put(1, 2);
            writeTokens(out, block.tokens, fixedLengthCode(), fixedDistanceCode());
        } else {
            out.put(last, 1);
            out.put(2, 2);
            kinds.header.write(out);
            writeTokens(out, block.tokens, kinds.lengths, kinds.distances);
        }
        data += kinds.bytes;
    }
    return out.finish();
}

qint64 PngDeflateWriter::bits(const std::vector<PngDeflateTokens::Token> &tokens)
{
    // Holds for tokens written anew; a block copied from its stream may take a different number of
    // bits.
    return Kinds(tokens).smallest();
}
