#pragma once

#include <QRgb>
#include <QVector>

namespace MGraphX {

// Nearest palette entry by Euclidean RGB distance, lowest index on ties, with
// the same answer as comparing against every entry. The colour space is cut
// into coarse cells of 16 levels per channel and fine cells of 4; each cell
// keeps, in index order, only the entries that can be nearest to some colour
// inside it. A fine cell's list is filtered from its coarse cell's list; both
// are built on first use.
class PaletteSearch
{
public:
    explicit PaletteSearch(const QVector<QRgb> &table);

    // Index of the entry nearest to the colour; the table must not be empty.
    int nearestColor(int red, int green, int blue);

private:
    struct Level
    {
        int shift;              // log2 of the cell side
        QVector<int> start;     // offset of the cell's list in candidates, −1 until built
        QVector<unsigned char> lastOffset; // list length − 1: a list is never empty
        QVector<unsigned char> candidates;
    };

    static int cellOf(const Level &level, int red, int green, int blue);
    void buildCell(Level &level, int cell, const unsigned char *from, int fromCount);
    void ensureFineCell(int cell, int red, int green, int blue);

    QVector<int> m_red;
    QVector<int> m_green;
    QVector<int> m_blue;
    QVector<unsigned char> m_all;
    Level m_coarse;
    Level m_fine;
};

} // namespace MGraphX
