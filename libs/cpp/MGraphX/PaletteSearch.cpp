#include "PaletteSearch.h"

#include <limits>

namespace MGraphX {

namespace {

constexpr int CoarseSide = 16;
constexpr int FineSide = 4;
constexpr int CoarseCells = 16 * 16 * 16;
constexpr int FinePerCoarse = 4 * 4 * 4;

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
    return (red >> 4) << 8 | (green >> 4) << 4 | (blue >> 4);
}

inline int fineOf(int red, int green, int blue)
{
    return (red >> 2 & 3) << 4 | (green >> 2 & 3) << 2 | (blue >> 2 & 3);
}

} // namespace

PaletteSearch::PaletteSearch(const QVector<QRgb> &table)
    : m_coarse(CoarseCells)
    , m_fineBlock(CoarseCells, -1)
{
    for (int i = 0; i < table.size(); ++i) {
        m_red.append(qRed(table[i]));
        m_green.append(qGreen(table[i]));
        m_blue.append(qBlue(table[i]));
        m_all.append(static_cast<unsigned char>(i));
    }
}

// Keeps, in order, the entries of `from` that can be nearest to a colour of the
// cell whose lowest corner holds the given colour.
void PaletteSearch::buildCell(Cell &cell, int red, int green, int blue, int side, const unsigned char *from,
                              int fromCount)
{
    const int loRed = red & ~(side - 1), loGreen = green & ~(side - 1), loBlue = blue & ~(side - 1);
    const int hiRed = loRed + side - 1, hiGreen = loGreen + side - 1, hiBlue = loBlue + side - 1;
    // Every colour of the cell lies within `bound` of each listed entry, so an
    // entry whose nearest point of the cell is farther than that never wins.
    int bound = std::numeric_limits<int>::max();
    const int *tableRed = m_red.constData();
    const int *tableGreen = m_green.constData();
    const int *tableBlue = m_blue.constData();
    for (int k = 0; k < fromCount; ++k) {
        const int i = from[k];
        bound = qMin(bound, farAxis(tableRed[i], loRed, hiRed) + farAxis(tableGreen[i], loGreen, hiGreen)
                                + farAxis(tableBlue[i], loBlue, hiBlue));
    }
    const int start = m_candidates.size();
    for (int k = 0; k < fromCount; ++k) {
        const int i = from[k];
        if (nearAxis(tableRed[i], loRed, hiRed) + nearAxis(tableGreen[i], loGreen, hiGreen)
                + nearAxis(tableBlue[i], loBlue, hiBlue)
            <= bound)
            m_candidates.append(static_cast<unsigned char>(i));
    }
    cell.start = start;
    cell.count = m_candidates.size() - start;
}

void PaletteSearch::openCoarseCell(int coarse, int red, int green, int blue)
{
    buildCell(m_coarse[coarse], red, green, blue, CoarseSide, m_all.constData(), m_all.size());
    m_fineBlock[coarse] = m_fine.size();
    m_fine.resize(m_fine.size() + FinePerCoarse);
}

int PaletteSearch::nearestColor(int red, int green, int blue)
{
    const int coarse = coarseOf(red, green, blue);
    if (m_fineBlock.at(coarse) < 0)
        openCoarseCell(coarse, red, green, blue);
    Cell &fine = m_fine.data()[m_fineBlock.at(coarse) + fineOf(red, green, blue)];
    if (fine.start < 0) {
        // Copied out: building the fine list may move the candidate storage.
        const Cell from = m_coarse.at(coarse);
        const QVector<unsigned char> list = m_candidates.mid(from.start, from.count);
        buildCell(fine, red, green, blue, FineSide, list.constData(), list.size());
    }
    const unsigned char *candidate = m_candidates.constData() + fine.start;
    const unsigned char *end = candidate + fine.count;
    const int *tableRed = m_red.constData();
    const int *tableGreen = m_green.constData();
    const int *tableBlue = m_blue.constData();
    int best = *candidate;
    int bestDistance = std::numeric_limits<int>::max();
    for (; candidate != end; ++candidate) {
        const int i = *candidate;
        const int dr = red - tableRed[i];
        const int dg = green - tableGreen[i];
        const int db = blue - tableBlue[i];
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

} // namespace MGraphX
