#include "GradientTiles.h"

#include "PerceptualColor.h"

#include <algorithm>

namespace MGraphX {

namespace {

// A pixel steps "roughly" when its squared PerceptualColor distance to the
// pixel right of it or below it exceeds this, about four 8-bit levels of
// green: smooth gradients step by a level or two, texture and edges by more.
constexpr float RoughStep = 2.5e-4f;
// A tile with more rough pixels than this is texture or an edge.
constexpr int MaxRough = 2;

} // namespace

GradientTiles::GradientTiles(const QImage &argb32, const QImage &plain, int tile)
    : m_across((argb32.width() + tile - 1) / tile)
    , m_down((argb32.height() + tile - 1) / tile)
    , m_tiles(size_t(m_across) * m_down)
    , m_banded(m_tiles.size(), false)
{
    measure(argb32, plain, tile);
    for (int ty = 0; ty < m_down; ++ty)
        for (int tx = 0; tx < m_across; ++tx)
            m_banded[size_t(ty) * m_across + tx] =
                m_tiles[size_t(ty) * m_across + tx].rough <= MaxRough && changesAround(tx, ty);
}

void GradientTiles::measure(const QImage &argb32, const QImage &plain, int tile)
{
    const int width = argb32.width(), height = argb32.height();
    std::vector<PerceptualColor> here(width), below(width);
    const auto convert = [&argb32, width](int y, std::vector<PerceptualColor> &row) {
        const QRgb *in = reinterpret_cast<const QRgb *>(argb32.constScanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = PerceptualColor::fromArgb(in[x]);
    };
    convert(0, here);
    for (int y = 0; y < height; ++y) {
        if (y + 1 < height)
            convert(y + 1, below);
        const QRgb *in = reinterpret_cast<const QRgb *>(argb32.constScanLine(y));
        const uchar *map = plain.constScanLine(y);
        Tile *row = &m_tiles[size_t(y / tile) * m_across];
        for (int x = 0; x < width; ++x) {
            Tile &t = row[x / tile];
            const bool rough = (x + 1 < width && here[x].distance(here[x + 1]) > RoughStep)
                               || (y + 1 < height && here[x].distance(below[x]) > RoughStep);
            t.rough += rough ? 1 : 0;
            const int channel[4] = {qRed(in[x]), qGreen(in[x]), qBlue(in[x]), qAlpha(in[x])};
            for (int k = 0; k < 4; ++k) {
                t.low[k] = std::min(t.low[k], channel[k]);
                t.high[k] = std::max(t.high[k], channel[k]);
            }
            t.lowIndex = std::min(t.lowIndex, int(map[x]));
            t.highIndex = std::max(t.highIndex, int(map[x]));
        }
        here.swap(below);
    }
}

// Whether the source or the map changes within the tile and its eight neighbours.
bool GradientTiles::changesAround(int tileX, int tileY) const
{
    int low[4] = {255, 255, 255, 255}, high[4] = {0, 0, 0, 0};
    int lowIndex = 255, highIndex = 0;
    for (int ty = std::max(0, tileY - 1); ty <= std::min(m_down - 1, tileY + 1); ++ty)
        for (int tx = std::max(0, tileX - 1); tx <= std::min(m_across - 1, tileX + 1); ++tx) {
            const Tile &t = m_tiles[size_t(ty) * m_across + tx];
            for (int k = 0; k < 4; ++k) {
                low[k] = std::min(low[k], t.low[k]);
                high[k] = std::max(high[k], t.high[k]);
            }
            lowIndex = std::min(lowIndex, t.lowIndex);
            highIndex = std::max(highIndex, t.highIndex);
        }
    if (lowIndex != highIndex)
        return true;
    for (int k = 0; k < 4; ++k) {
        if (high[k] > low[k])
            return true;
    }
    return false;
}

} // namespace MGraphX
