#pragma once

#include <QRgb>
#include <QVector>

namespace MGraphX {

// Nearest palette entry by Euclidean RGB distance, lowest index on ties, with
// the same answer as comparing against every entry. The colour space is cut
// into cells of 8 × 8 × 8 levels; each cell keeps, in index order, only the
// entries that can be nearest to some colour inside it (built on first use).
class PaletteSearch
{
public:
    explicit PaletteSearch(const QVector<QRgb> &table);

    // Index of the entry nearest to the colour; the table must not be empty.
    int nearestColor(int red, int green, int blue);

private:
    static int cellOf(int red, int green, int blue) { return (red >> 3) << 10 | (green >> 3) << 5 | (blue >> 3); }
    void buildCell(int cell);

    QVector<int> m_red;
    QVector<int> m_green;
    QVector<int> m_blue;
    QVector<int> m_cellStart; // -1 until the cell is built
    QVector<unsigned char> m_cellCount;
    QVector<unsigned char> m_candidates;
};

} // namespace MGraphX
