#include "PaletteSearch.h"

#include <limits>

namespace MGraphX {

namespace {

constexpr int CellCount = 32 * 32 * 32;
constexpr int CellSide = 8;

// Smallest and largest squared distance along one axis between value v and the
// levels lo … lo + CellSide − 1.
inline int nearAxis(int v, int lo)
{
    const int hi = lo + CellSide - 1;
    const int d = v < lo ? lo - v : (v > hi ? v - hi : 0);
    return d * d;
}

inline int farAxis(int v, int lo)
{
    const int hi = lo + CellSide - 1;
    const int d = qMax(qAbs(v - lo), qAbs(v - hi));
    return d * d;
}

} // namespace

PaletteSearch::PaletteSearch(const QVector<QRgb> &table)
    : m_cellStart(CellCount, -1)
    , m_cellCount(CellCount, 0)
{
    m_red.reserve(table.size());
    m_green.reserve(table.size());
    m_blue.reserve(table.size());
    for (QRgb entry : table) {
        m_red.append(qRed(entry));
        m_green.append(qGreen(entry));
        m_blue.append(qBlue(entry));
    }
}

void PaletteSearch::buildCell(int cell)
{
    const int loRed = (cell >> 10) * CellSide;
    const int loGreen = (cell >> 5 & 31) * CellSide;
    const int loBlue = (cell & 31) * CellSide;
    const int n = m_red.size();
    // No colour of the cell is farther than `bound` from its nearest entry, so
    // an entry whose closest point of the cell lies beyond it is never nearest.
    int bound = std::numeric_limits<int>::max();
    for (int i = 0; i < n; ++i)
        bound = qMin(bound, farAxis(m_red[i], loRed) + farAxis(m_green[i], loGreen) + farAxis(m_blue[i], loBlue));
    m_cellStart[cell] = m_candidates.size();
    int count = 0;
    for (int i = 0; i < n; ++i) {
        if (nearAxis(m_red[i], loRed) + nearAxis(m_green[i], loGreen) + nearAxis(m_blue[i], loBlue) <= bound) {
            m_candidates.append(static_cast<unsigned char>(i));
            ++count;
        }
    }
    // At most 256 candidates: stored as count − 1 in one byte.
    m_cellCount[cell] = static_cast<unsigned char>(count - 1);
}

int PaletteSearch::nearestColor(int red, int green, int blue)
{
    const int cell = cellOf(red, green, blue);
    if (m_cellStart[cell] < 0)
        buildCell(cell);
    const unsigned char *candidate = m_candidates.constData() + m_cellStart[cell];
    const unsigned char *end = candidate + m_cellCount[cell] + 1;
    int best = *candidate;
    int bestDistance = std::numeric_limits<int>::max();
    for (; candidate != end; ++candidate) {
        const int i = *candidate;
        const int dr = red - m_red[i];
        const int dg = green - m_green[i];
        const int db = blue - m_blue[i];
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

} // namespace MGraphX
