#pragma once

#include <QRgb>
#include <QVector>

#include <vector>

namespace MGraphX {

// Nearest palette entry by Euclidean RGB distance, lowest index on ties, with
// the same answer as comparing against every entry. The colour space is cut
// into coarse cells of 32 levels per channel, each split into 64 fine cells of
// 8 levels. Each cell keeps, in index order, only the entries that can be
// nearest to some colour inside it; a fine cell's list is filtered from its
// coarse cell's list. Everything is built on first use, so a small picture
// pays only for the colours it visits.
class PaletteSearch
{
public:
    explicit PaletteSearch(const QVector<QRgb> &table);

    // Index of the entry nearest to the colour; the table must not be empty.
    int nearestColor(int red, int green, int blue)
    {
        const quint32 color = quint32(red) << 16 | quint32(green) << 8 | quint32(blue);
        const int slot = int((color * 2654435761u) >> 20); // 12-bit multiplicative hash
        if (m_recentColor[slot] != color) {
            m_recentColor[slot] = color;
            m_recentIndex[slot] = static_cast<unsigned char>(search(red, green, blue));
        }
        return m_recentIndex[slot];
    }

private:
    struct Entry
    {
        unsigned char red, green, blue, index;
    };
    struct Cell
    {
        int start = -1; // offset of the list in the candidates, −1 until built
        int count = 0;
    };

    int search(int red, int green, int blue);
    void buildCell(Cell &cell, int red, int green, int blue, int side, const Entry *from, int fromCount);
    void openCoarseCell(int coarse, int red, int green, int blue);

    // Growing lists of plain values: std::vector moves them with one memmove.
    std::vector<Entry> m_all;
    std::vector<Cell> m_coarse;
    std::vector<int> m_fineBlock; // per coarse cell: first of its 64 fine cells, −1 until opened
    std::vector<Cell> m_fine;
    std::vector<Entry> m_candidates;
    // The last answers by exact colour: diffusion often meets a colour again.
    std::vector<quint32> m_recentColor;
    std::vector<unsigned char> m_recentIndex;
};

} // namespace MGraphX
