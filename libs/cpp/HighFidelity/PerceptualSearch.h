#pragma once

#include "PerceptualColor.h"

#include <vector>

namespace MGraphX {

// Nearest palette entry in PerceptualColor distance, lowest index on ties,
// the same answer as comparing against every entry. The coordinate space is
// cut into a grid of cells; each cell keeps, in index order, only the entries
// that can be nearest to some colour inside it, so a search compares a few
// entries instead of all. Cells are built on first use: a search over a few
// colours pays only for the cells those colours visit.
class PerceptualSearch
{
public:
    explicit PerceptualSearch(const std::vector<PerceptualColor> &palette);

    int nearest(const PerceptualColor &color);
    const PerceptualColor &color(int index) const { return m_palette[index]; }
    int size() const { return int(m_palette.size()); }

private:
    bool binsOf(const PerceptualColor &color, int bin[4]) const; // false outside the grid
    int coarseBins(int k) const;
    int fineList(const int bin[4]);
    int buildList(const int bin[4], float side, const int *from, int count);
    int nearestOf(const PerceptualColor &color, const int *indices, int count) const;

    std::vector<PerceptualColor> m_palette;
    std::vector<int> m_all;         // 0 … size − 1
    float m_low[4] = {0, 0, 0, 0};  // the grid's corner
    float m_side = 1;               // and its cells' side
    float m_inverseSide = 1;
    int m_bins[4] = {1, 1, 1, 1};   // cells along each coordinate
    // Per fine and per coarse cell: where its list starts in m_lists, −1 until built.
    std::vector<int> m_fineStart;
    std::vector<int> m_coarseStart;
    std::vector<int> m_lists;       // per built cell: its count, then its entries
    std::vector<float> m_near;      // scratch of buildList
};

} // namespace MGraphX
