/*
 * Filters the packed rows under all five PNG types up front, then builds a whole-image stream from
 * them. A fixed strategy returns one of those buffers as it is; the others go from top to bottom
 * and copy the best type's row into the output. Brute also reads that output back as context, so
 * its choice for a row depends on the rows chosen before it.
 */
#include "PngFilterRows.h"

#include "PngRowCost.h"
#include "PngScanlines.h"

#include <libdeflate.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// The brute strategy's deflate: quick, over at most this much of the rows
// already chosen, so that a row is judged by what it costs after them.
constexpr int BruteLevel = 1;
constexpr int BruteContext = 1 << 13;

struct CompressorDeleter
{
    void operator()(libdeflate_compressor *c) const { libdeflate_free_compressor(c); }
};

} // namespace

// A row width of 0 gives height 0, which avoids the division and leaves every row loop empty.
PngFilterRows::PngFilterRows(const QByteArray &packed, int rowBytes, int bpp)
    : m_rowBytes(rowBytes)
    , m_height(rowBytes ? int(packed.size() / rowBytes) : 0)
{
    for (int t = 0; t < int(m_rows.size()); ++t)
        m_rows[size_t(t)] = PngScanlines::filter(packed, rowBytes, PngScanlines::Filter(t), bpp);
}

const uchar *PngFilterRows::rowOf(int type, int y) const
{
    // Stored rows are m_rowBytes + 1 long and start with their filter byte, which the last + 1
    // skips: with 4-byte rows, row 2 starts at 2 * 5 + 1 = 11.
    return reinterpret_cast<const uchar *>(m_rows[size_t(type)].constData()) + qsizetype(y) * (m_rowBytes + 1) + 1;
}

bool PngFilterRows::repeatsEarlierType(int type, int y) const
{
    for (int u = 0; u < type; ++u) {
        if (std::equal(rowOf(type, y), rowOf(type, y) + m_rowBytes, rowOf(u, y)))
            return true;
    }
    return false;
}

int PngFilterRows::chooseMinSum(int y) const
{
    int best = 0;
    // -1 means no cost yet, so type 0 is always taken first; the strict comparison then keeps the
    // lower type on a tie.
    qint64 bestCost = -1;
    for (int t = 0; t < int(m_rows.size()); ++t) {
        const qint64 c = PngRowCost::sum(rowOf(t, y), m_rowBytes);
        if (bestCost < 0 || c < bestCost) {
            best = t;
            bestCost = c;
        }
    }
    return best;
}

int PngFilterRows::chooseEntropy(int y) const
{
    int best = 0;
    double bestCost = -1;
    for (int t = 0; t < int(m_rows.size()); ++t) {
        const double c = PngRowCost::entropy(rowOf(t, y), m_rowBytes);
        if (bestCost < 0 || c < bestCost) {
            best = t;
            bestCost = c;
        }
    }
    return best;
}

// seen: a bit per byte pair, all clear on entry and on return.
int PngFilterRows::chooseBigrams(int y, std::vector<quint64> &seen) const
{
    int best = 0;
    int bestCount = -1;
    for (int t = 0; t < int(m_rows.size()); ++t) {
        const uchar *row = rowOf(t, y);
        int count = 0;
        for (int i = 1; i < m_rowBytes; ++i) {
            // A pair is a 16-bit number: its upper 10 bits pick one of 1024 words, its lower 6 the
            // bit. Bytes 1, 2 give 258, which is word 4, bit 2.
            const int pair = row[i - 1] << 8 | row[i];
            quint64 &word = seen[size_t(pair >> 6)];
            const quint64 bit = quint64(1) << (pair & 63);
            count += (word & bit) ? 0 : 1;
            word |= bit;
        }
        // Clears just the words this row touched, so the next type starts from an empty set
        // without wiping all 1024.
        for (int i = 1; i < m_rowBytes; ++i)
            seen[size_t((row[i - 1] << 8 | row[i]) >> 6)] = 0;
        if (bestCount < 0 || count < bestCount) {
            best = t;
            bestCount = count;
        }
    }
    return best;
}

QByteArray PngFilterRows::filtered(Strategy strategy) const
{
    // The first five strategies have the same numbers as the filter types, so the value indexes
    // m_rows directly; the enum order must stay that way.
    const int fixed = int(strategy);
    if (fixed < int(m_rows.size()))
        return m_rows[size_t(fixed)];
    const int line = m_rowBytes + 1;
    QByteArray out(qsizetype(line) * m_height, '\0');
    std::vector<quint64> seen(strategy == Strategy::Bigrams ? 1024 : 0);
    std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(
        strategy == Strategy::Brute ? libdeflate_alloc_compressor(BruteLevel) : nullptr);
    // The input is at most BruteContext plus one line; twice that and 1024 more leaves ample room
    // for output that does not shrink.
    std::vector<char> scratch(strategy == Strategy::Brute ? size_t(2 * (BruteContext + line) + 1024) : 0);
    for (int y = 0; y < m_height; ++y) {
        int type = 0;
        switch (strategy) {
        case Strategy::MinSum:
            type = chooseMinSum(y);
            break;
        case Strategy::Entropy:
            type = chooseEntropy(y);
            break;
        case Strategy::Bigrams:
            type = chooseBigrams(y, seen);
            break;
        default:
            break;
        }
        char *dest = out.data() + qsizetype(y) * line;
        if (strategy == Strategy::Brute && compressor) {
            // The context ends right before this row and is cut to BruteContext bytes: with
            // 101-byte lines, row 100 starts at 10100, so the context runs from 1908. Early rows
            // have all the output so far.
            const qsizetype start = std::max<qsizetype>(0, qsizetype(y) * line - BruteContext);
            const size_t context = size_t(qsizetype(y) * line - start);
            size_t bestSize = 0;
            for (int t = 0; t < int(m_rows.size()); ++t) {
                // A type whose row equals an earlier one's but for the filter
                // byte is not tried: flat rows come out the same under every filter.
                if (repeatsEarlierType(t, y))
                    continue;
                std::copy(m_rows[size_t(t)].constData() + qsizetype(y) * line,
                          m_rows[size_t(t)].constData() + qsizetype(y + 1) * line, dest);
                const size_t size = libdeflate_deflate_compress(compressor.get(), out.constData() + start,
                                                                context + size_t(line), scratch.data(),
                                                                scratch.size());
                // Type 0 is never skipped, so it sets the first size. A failed deflate returns 0
                // and counts as the whole scratch size, which lets a later type that worked
                // replace it.
                if (t == 0 || (size && size < bestSize)) {
                    type = t;
                    bestSize = size ? size : scratch.size();
                }
            }
        }
        // After the brute trials dest holds the last type tried, not the best, so the chosen row
        // is copied again; later rows use it as context.
        std::copy(m_rows[size_t(type)].constData() + qsizetype(y) * line,
                  m_rows[size_t(type)].constData() + qsizetype(y + 1) * line, dest);
    }
    return out;
}
