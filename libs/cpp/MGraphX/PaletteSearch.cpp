#include "PaletteSearch.h"

#include <limits>

namespace MGraphX {

namespace {

constexpr int CoarseShift = 4;
constexpr int FineShift = 2;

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

} // namespace

PaletteSearch::PaletteSearch(const QVector<QRgb> &table)
    : m_coarse{CoarseShift, QVector<int>(1 << (3 * (8 - CoarseShift)), -1), QVector<unsigned char>(1 << (3 * (8 - CoarseShift))), {}}
    , m_fine{FineShift, QVector<int>(1 << (3 * (8 - FineShift)), -1), QVector<unsigned char>(1 << (3 * (8 - FineShift))), {}}
{
    for (int i = 0; i < table.size(); ++i) {
        m_red.append(qRed(table[i]));
        m_green.append(qGreen(table[i]));
        m_blue.append(qBlue(table[i]));
        m_all.append(static_cast<unsigned char>(i));
    }
}

int PaletteSearch::cellOf(const Level &level, int red, int green, int blue)
{
    const int bits = 8 - level.shift;
    return (red >> level.shift) << (2 * bits) | (green >> level.shift) << bits | (blue >> level.shift);
}

// Keeps, in order, the entries of `from` that can be nearest to a colour of the cell.
void PaletteSearch::buildCell(Level &level, int cell, const unsigned char *from, int fromCount)
{
    const int bits = 8 - level.shift;
    const int mask = (1 << bits) - 1;
    const int side = 1 << level.shift;
    const int loRed = (cell >> (2 * bits)) * side, loGreen = (cell >> bits & mask) * side, loBlue = (cell & mask) * side;
    const int hiRed = loRed + side - 1, hiGreen = loGreen + side - 1, hiBlue = loBlue + side - 1;
    // Every colour of the cell lies within `bound` of each listed entry, so an
    // entry whose nearest point of the cell is farther than that never wins.
    int bound = std::numeric_limits<int>::max();
    for (int k = 0; k < fromCount; ++k) {
        const int i = from[k];
        bound = qMin(bound, farAxis(m_red[i], loRed, hiRed) + farAxis(m_green[i], loGreen, hiGreen)
                                + farAxis(m_blue[i], loBlue, hiBlue));
    }
    level.start[cell] = level.candidates.size();
    int count = 0;
    for (int k = 0; k < fromCount; ++k) {
        const int i = from[k];
        if (nearAxis(m_red[i], loRed, hiRed) + nearAxis(m_green[i], loGreen, hiGreen)
                + nearAxis(m_blue[i], loBlue, hiBlue)
            <= bound) {
            level.candidates.append(static_cast<unsigned char>(i));
            ++count;
        }
    }
    // The entry that sets the bound always qualifies, so count ≥ 1.
    level.lastOffset[cell] = static_cast<unsigned char>(count - 1);
}

void PaletteSearch::ensureFineCell(int cell, int red, int green, int blue)
{
    const int coarse = cellOf(m_coarse, red, green, blue);
    if (m_coarse.start[coarse] < 0)
        buildCell(m_coarse, coarse, m_all.constData(), m_all.size());
    buildCell(m_fine, cell, m_coarse.candidates.constData() + m_coarse.start[coarse],
              m_coarse.lastOffset[coarse] + 1);
}

int PaletteSearch::nearestColor(int red, int green, int blue)
{
    const int cell = cellOf(m_fine, red, green, blue);
    if (m_fine.start[cell] < 0)
        ensureFineCell(cell, red, green, blue);
    const unsigned char *candidate = m_fine.candidates.constData() + m_fine.start[cell];
    const unsigned char *end = candidate + m_fine.lastOffset[cell] + 1;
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
