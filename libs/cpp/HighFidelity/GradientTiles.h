#pragma once

#include <QImage>

#include <vector>

namespace MGraphX {

// Where a plain nearest-colour map shows bands: the tiles of a picture that
// lie in a smooth region of the source (no pixel steps more than a few levels
// from its neighbours), where the source changes across the tile and its
// neighbours or the map changes entry there. Such a region is a gradient the
// palette can only follow in steps; diffusing the error there hides the
// steps. Flat areas (one source colour all round) and textured or
// hard-edged areas are left out.
class GradientTiles
{
public:
    // `argb32` the source, `plain` its nearest map (Format_Indexed8), `tile` the side in pixels.
    GradientTiles(const QImage &argb32, const QImage &plain, int tile);

    bool banded(int tileX, int tileY) const { return m_banded[size_t(tileY) * m_across + tileX]; }

private:
    struct Tile
    {
        int rough = 0;
        int low[4] = {255, 255, 255, 255};
        int high[4] = {0, 0, 0, 0};
        int lowIndex = 255;
        int highIndex = 0;
    };

    void measure(const QImage &argb32, const QImage &plain, int tile);
    bool changesAround(int tileX, int tileY) const;

    int m_across = 0;
    int m_down = 0;
    std::vector<Tile> m_tiles;
    std::vector<bool> m_banded;
};

} // namespace MGraphX
