#include "PaletteSearch.h"

#include <limits>

namespace MGraphX {

namespace {

constexpr int CoarseSide = 32;
constexpr int FineSide = 8;
constexpr int CoarseCells = 8 * 8 * 8;
constexpr int FinePerCoarse = 4 * 4 * 4;
constexpr int RecentSize = 1 << 12;
// Reserved address space only: pages are touched as cells are built, and the
// storage never has to move while the cells fill it.
constexpr int InitialCandidates = 1 << 20;
constexpr int InitialFineCells = CoarseCells * FinePerCoarse;
// Never a colour: marks an empty slot of the recent answers.
constexpr quint32 NoColor = 0xFFFFFFFFu;

// Squared distance along one axis between v and the nearest and the farthest
// of the levels lo … hi.
inline int nearAxis(int v, int lo, int hi)
{
    const int d = v < lo ? lo - v : (v > hi ? v - hi : 0);
    return d * d;
}

inline int farAxis(int v, int lo, int hi)
{
    const int d = qMax(qAbs(v - lo), qAbs(v - hi));
    return d * d;
}

inline int coarseOf(int red, int green, int blue)
{
    return (red >> 5) << 6 | (green >> 5) << 3 | (blue >> 5);
}

inline int fineOf(int red, int green, int blue)
{
    return (red >> 3 & 3) << 4 | (green >> 3 & 3) << 2 | (blue >> 3 & 3);
}

} // namespace

PaletteSearch::PaletteSearch(const QVector<QRgb> &table)
    : m_coarse(CoarseCells)
    , m_fineBlock(CoarseCells, -1)
    , m_recentColor(RecentSize, NoColor)
    , m_recentIndex(RecentSize, 0)
{
    m_candidates.reserve(InitialCandidates);
    m_fine.reserve(InitialFineCells);
    for (int i = 0; i < table.size(); ++i) {
        m_all.push_back({static_cast<unsigned char>(qRed(table[i])), static_cast<unsigned char>(qGreen(table[i])),
                      static_cast<unsigned char>(qBlue(table[i])), static_cast<unsigned char>(i)});
    }
}

// Keeps, in order, the entries of `from` that can be nearest to a colour of the
// cell that holds the given colour.
void PaletteSearch::buildCell(Cell &cell, int red, int green, int blue, int side, const Entry *from, int fromCount)
{
    const int loRed = red & ~(side - 1), loGreen = green & ~(side - 1), loBlue = blue & ~(side - 1);
    const int hiRed = loRed + side - 1, hiGreen = loGreen + side - 1, hiBlue = loBlue + side - 1;
    // Every colour of the cell lies within `bound` of each listed entry, so an
    // entry whose nearest point of the cell is farther than that never wins.
    int bound = std::numeric_limits<int>::max();
    for (int k = 0; k < fromCount; ++k) {
        const Entry &e = from[k];
        bound = qMin(bound, farAxis(e.red, loRed, hiRed) + farAxis(e.green, loGreen, hiGreen)
                                + farAxis(e.blue, loBlue, hiBlue));
    }
    const int start = int(m_candidates.size());
    for (int k = 0; k < fromCount; ++k) {
        const Entry &e = from[k];
        if (nearAxis(e.red, loRed, hiRed) + nearAxis(e.green, loGreen, hiGreen) + nearAxis(e.blue, loBlue, hiBlue)
            <= bound)
            m_candidates.push_back(e);
    }
    cell.start = start;
    cell.count = int(m_candidates.size()) - start;
}

void PaletteSearch::openCoarseCell(int coarse, int red, int green, int blue)
{
    buildCell(m_coarse[coarse], red, green, blue, CoarseSide, m_all.data(), int(m_all.size()));
    m_fineBlock[coarse] = int(m_fine.size());
    m_fine.resize(m_fine.size() + FinePerCoarse);
}

int PaletteSearch::search(int red, int green, int blue)
{
    const int coarse = coarseOf(red, green, blue);
    if (m_fineBlock[coarse] < 0)
        openCoarseCell(coarse, red, green, blue);
    Cell &fine = m_fine[m_fineBlock[coarse] + fineOf(red, green, blue)];
    if (fine.start < 0) {
        // The fine list is filtered from the coarse list in the same storage:
        // room is made first, so that appending does not move the source.
        const Cell from = m_coarse[coarse];
        if (m_candidates.capacity() < m_candidates.size() + from.count)
            m_candidates.reserve(2 * m_candidates.capacity() + from.count);
        buildCell(fine, red, green, blue, FineSide, m_candidates.data() + from.start, from.count);
    }
    const Entry *candidate = m_candidates.data() + fine.start;
    const Entry *end = candidate + fine.count;
    int best = candidate->index;
    int bestDistance = std::numeric_limits<int>::max();
    for (; candidate != end; ++candidate) {
        const int dr = red - candidate->red;
        const int dg = green - candidate->green;
        const int db = blue - candidate->blue;
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = candidate->index;
        }
    }
    return best;
}

} // namespace MGraphX
