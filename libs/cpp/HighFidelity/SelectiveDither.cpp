#include "SelectiveDither.h"

#include "GradientTiles.h"
#include "OrderedDither.h"

#include <cmath>

namespace MGraphX {

namespace {

// Source contrast (squared PerceptualColor distance to a 4-neighbour) above
// which a pixel takes no diffused error, and below which it takes all.
constexpr float EdgeHigh = 0.010f;
constexpr float EdgeLow = 0.0025f;
// Largest diffused error per coordinate: more only smears colour into streaks.
constexpr float MaxError = 0.08f;
// Share of a pixel's error passed on. Passing all of it makes grain that
// the tile choice then refuses, leaving bands; damped this much the grain is
// sparse enough for most gradient and textured tiles to take the diffused
// map, and the mean colour still follows the source closely.
constexpr float DiffusedShare = 0.75f;
// Weight of the fine error against the error seen from a distance. Counting
// it in full keeps a few bytes but leaves stepped blotches in finely
// textured soft areas (not smooth enough for gradient tiles).
constexpr double NoiseShare = 0.35;
// The same in gradient tiles, between the diffused and the ordered map. The
// ordered map keeps a colour between entries that do not lie along its error
// at its nearest entry, so a smooth area drifts off its mean colour (a cast
// over a sky, blotches in a shadow); diffusion keeps the mean at the cost of
// finer grain, which a gradient hides better than a drift.
constexpr double GradientNoiseShare = 0.15;
constexpr int Tile = 8;
constexpr int Block = 4;
constexpr int CacheSize = 1 << 12;
// The ordered map's cache: a colour takes up to 64 slots, one per matrix cell.
constexpr int OrderedCacheBits = 16;
// The maps chooseTiles() chooses from, in order.
enum Map { Plain, Diffused, Ordered };

std::vector<PerceptualColor> colorsOf(const QVector<QRgb> &table)
{
    std::vector<PerceptualColor> colors;
    for (QRgb c : table)
        colors.push_back(PerceptualColor::fromArgb(c));
    return colors;
}

std::vector<int> opaqueIndicesOf(const QVector<QRgb> &table)
{
    std::vector<int> indices;
    for (int i = 0; i < table.size(); ++i) {
        if (qAlpha(table[i]) == 255)
            indices.push_back(i);
    }
    // Only opaque entries, or none: every entry may serve.
    return int(indices.size()) == table.size() ? std::vector<int>() : indices;
}

std::vector<PerceptualColor> colorsAt(const QVector<QRgb> &table, const std::vector<int> &indices)
{
    std::vector<PerceptualColor> colors;
    for (int i : indices)
        colors.push_back(PerceptualColor::fromArgb(table[i]));
    return colors;
}

float clampError(float e)
{
    return e < -MaxError ? -MaxError : (e > MaxError ? MaxError : e);
}

} // namespace

SelectiveDither::SelectiveDither(const QImage &argb32, const QVector<QRgb> &table, const QAtomicInt *cancel)
    : m_source(argb32)
    , m_table(table)
    , m_search(colorsOf(table))
    , m_opaqueIndices(opaqueIndicesOf(table))
    , m_opaqueSearch(colorsAt(table, m_opaqueIndices))
    , m_transparent(table.indexOf(0u))
    , m_cancel(cancel)
{
}

QImage SelectiveDither::selective(const QImage &nearest, const std::function<void(int)> &progress)
{
    QImage diffused(m_source.size(), QImage::Format_Indexed8);
    const GradientTiles gradients(m_source, nearest, Tile);
    if (!diffusedMap(diffused, nearest, progress))
        return QImage();
    m_ordered = nearest.copy();
    orderGradients(m_ordered, gradients);
    QImage chosen = nearest.copy();
    if (!chooseTiles(chosen, {&nearest, &diffused, &m_ordered}, gradients))
        return QImage();
    progress(100);
    return chosen;
}

int SelectiveDither::nearestEntry(const PerceptualColor &color, bool opaque)
{
    if (opaque && !m_opaqueIndices.empty())
        return m_opaqueIndices[m_opaqueSearch.nearest(color)];
    return m_search.nearest(color);
}

// Gradient tiles take the ordered map: no worms, and a pattern that compresses.
void SelectiveDither::orderGradients(QImage &map, const GradientTiles &gradients)
{
    std::vector<PerceptualColor> colors;
    for (int i = 0; i < m_search.size(); ++i)
        colors.push_back(m_search.color(i));
    const OrderedDither ordered(colors);
    // A colour on one cell of the matrix always takes the same entry, and a
    // gradient repeats its colours along a row: cached as in nearest().
    std::vector<quint64> cachedKey(size_t(1) << OrderedCacheBits, ~quint64(0));
    std::vector<uchar> cachedIndex(size_t(1) << OrderedCacheBits, 0);
    const int width = m_source.width(), height = m_source.height();
    for (int y = 0; y < height; ++y) {
        const QRgb *in = reinterpret_cast<const QRgb *>(m_source.constScanLine(y));
        uchar *line = map.scanLine(y);
        for (int x = 0; x < width; ++x) {
            if (qAlpha(in[x]) == 0 || !gradients.banded(x / Tile, y / Tile))
                continue;
            const quint64 key = (quint64(in[x]) << 6) | quint64((y & 7) * 8 + (x & 7));
            const size_t slot = size_t((key * 0x9E3779B97F4A7C15ull) >> (64 - OrderedCacheBits));
            if (cachedKey[slot] != key) {
                // The tile still holds the plain map's entry, which the colour alone decides.
                const PerceptualColor p = PerceptualColor::fromArgb(in[x]);
                cachedKey[slot] = key;
                cachedIndex[slot] = uchar(nearestEntry(ordered.target(p, line[x], x, y), qAlpha(in[x]) == 255));
            }
            line[x] = cachedIndex[slot];
        }
    }
}

void SelectiveDither::convertRow(int y, std::vector<PerceptualColor> &row) const
{
    const QRgb *in = reinterpret_cast<const QRgb *>(m_source.constScanLine(y));
    const int width = m_source.width();
    for (int x = 0; x < width; ++x)
        row[x] = PerceptualColor::fromArgb(in[x]);
}

QImage SelectiveDither::nearest(const std::function<void(int)> &progress)
{
    QImage out(m_source.size(), QImage::Format_Indexed8);
    std::vector<QRgb> cachedColor(CacheSize, 0);
    std::vector<int> cachedIndex(CacheSize, -1);
    const int width = m_source.width(), height = m_source.height();
    for (int y = 0; y < height; ++y) {
        if (cancelled())
            return QImage();
        progress(y * 100 / height);
        const QRgb *in = reinterpret_cast<const QRgb *>(m_source.constScanLine(y));
        uchar *line = out.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const QRgb c = in[x];
            if (qAlpha(c) == 0) {
                line[x] = uchar(m_transparent);
                continue;
            }
            const int slot = int((c * 2654435761u) >> 20);
            if (cachedIndex[slot] < 0 || cachedColor[slot] != c) {
                cachedColor[slot] = c;
                cachedIndex[slot] = nearestEntry(PerceptualColor::fromArgb(c), qAlpha(c) == 255);
            }
            line[x] = uchar(cachedIndex[slot]);
        }
    }
    out.setColorTable(m_table);
    progress(100);
    return out;
}

bool SelectiveDither::diffusedMap(QImage &out, const QImage &nearest, const std::function<void(int)> &progress)
{
    const int width = m_source.width(), height = m_source.height();
    std::vector<PerceptualColor> here(width), below(width);
    // Error arriving at this row and the next, with a pixel of margin either side.
    std::vector<PerceptualColor> errHere(width + 2), errNext(width + 2);
    // Each neighbour distance serves both pixels: right[x] between x and x + 1,
    // up and down between the row and the ones above and below.
    std::vector<float> right(width, 0.0f), up(width, 0.0f), down(width, 0.0f);
    convertRow(0, here);
    if (height > 1)
        convertRow(1, below);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x + 1 < width; ++x)
            right[x] = here[x].distance(here[x + 1]);
        for (int x = 0; y + 1 < height && x < width; ++x)
            down[x] = here[x].distance(below[x]);
        if (cancelled())
            return false;
        progress(y * 90 / height);
        const QRgb *in = reinterpret_cast<const QRgb *>(m_source.constScanLine(y));
        const uchar *plain = nearest.constScanLine(y);
        uchar *line = out.scanLine(y);
        std::fill(errNext.begin(), errNext.end(), PerceptualColor());
        const bool forward = (y % 2) == 0;
        const int step = forward ? 1 : -1;
        for (int i = 0; i < width; ++i) {
            const int x = forward ? i : width - 1 - i;
            if (qAlpha(in[x]) == 0) {
                line[x] = uchar(m_transparent);
                continue;
            }
            const PerceptualColor &p = here[x];
            float contrast = 0;
            if (x > 0)
                contrast = std::max(contrast, right[x - 1]);
            if (x + 1 < width)
                contrast = std::max(contrast, right[x]);
            if (y > 0)
                contrast = std::max(contrast, up[x]);
            if (y + 1 < height)
                contrast = std::max(contrast, down[x]);
            const float take = contrast >= EdgeHigh ? 0.0f
                               : contrast <= EdgeLow ? 1.0f
                                                     : (EdgeHigh - contrast) / (EdgeHigh - EdgeLow);
            PerceptualColor target = p;
            for (int k = 0; k < 4; ++k)
                target.c[k] += take * clampError(errHere[x + 1].c[k]);
            const int index = take > 0 ? nearestEntry(target, qAlpha(in[x]) == 255) : plain[x];
            line[x] = uchar(index);
            const PerceptualColor &chosen = m_search.color(index);
            float e[4];
            for (int k = 0; k < 4; ++k)
                e[k] = DiffusedShare * (target.c[k] - chosen.c[k]);
            // An opaque pixel cannot take alpha error: it would travel on for ever.
            if (qAlpha(in[x]) == 255)
                e[3] = 0;
            for (int k = 0; k < 4; ++k) {
                errHere[x + 1 + step].c[k] += e[k] * (7.0f / 16);
                errNext[x + 1 - step].c[k] += e[k] * (3.0f / 16);
                errNext[x + 1].c[k] += e[k] * (5.0f / 16);
                errNext[x + 1 + step].c[k] += e[k] * (1.0f / 16);
            }
        }
        errHere.swap(errNext);
        up.swap(down);
        here.swap(below);
        if (y + 2 < height)
            convertRow(y + 2, below);
    }
    return true;
}

// Per tile of the row of tiles at `tileTop` and per map, the squared block
// means of the error (what a slightly blurred view shows) and the squared
// pixel errors (noise).
void SelectiveDither::tileCosts(int tileTop, const std::vector<const QImage *> &maps,
                                std::vector<std::vector<TileCost>> &costs) const
{
    const int width = m_source.width();
    const int tileBottom = std::min(m_source.height(), tileTop + Tile);
    const int blocksAcross = (width + Block - 1) / Block;
    const int tilesAcross = (width + Tile - 1) / Tile;
    const int count = int(maps.size());
    for (auto &c : costs)
        c.assign(tilesAcross, TileCost());
    std::vector<PerceptualColor> row(width);
    std::vector<std::vector<double>> blockSum(count);
    for (int blockTop = tileTop; blockTop < tileBottom; blockTop += Block) {
        for (auto &b : blockSum)
            b.assign(4 * blocksAcross, 0.0);
        for (int y = blockTop; y < std::min(tileBottom, blockTop + Block); ++y) {
            convertRow(y, row);
            for (int m = 0; m < count; ++m) {
                const uchar *map = maps[m]->constScanLine(y);
                for (int x = 0; x < width; ++x) {
                    const PerceptualColor &entry = m_search.color(map[x]);
                    double *sum = &blockSum[m][4 * (x / Block)];
                    double noise = 0;
                    for (int k = 0; k < 4; ++k) {
                        const double e = double(row[x].c[k]) - entry.c[k];
                        sum[k] += e;
                        noise += e * e;
                    }
                    costs[m][x / Tile].noise += noise;
                }
            }
        }
        for (int m = 0; m < count; ++m)
            for (int b = 0; b < blocksAcross; ++b) {
                const double *sum = &blockSum[m][4 * b];
                const double pixels = double(Block * Block);
                costs[m][b * Block / Tile].blocks += (sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2] + sum[3] * sum[3]) / pixels;
            }
    }
}

// A gradient tile takes whichever of the ordered and the diffused map shows
// less error, any other tile whichever of the plain and the diffused one.
bool SelectiveDither::chooseTiles(QImage &chosen, const std::vector<const QImage *> &maps, const GradientTiles &gradients)
{
    const int width = m_source.width(), height = m_source.height();
    const int tilesAcross = (width + Tile - 1) / Tile;
    std::vector<std::vector<TileCost>> costs(maps.size());
    for (int tileTop = 0; tileTop < height; tileTop += Tile) {
        if (cancelled())
            return false;
        tileCosts(tileTop, maps, costs);
        for (int t = 0; t < tilesAcross; ++t) {
            const bool gradient = gradients.banded(t, tileTop / Tile);
            const double share = gradient ? GradientNoiseShare : NoiseShare;
            const auto error = [&costs, t, share](int map) { return costs[map][t].blocks + share * costs[map][t].noise; };
            int best = gradient ? Ordered : Plain;
            if (error(Diffused) < error(best))
                best = Diffused;
            if (best == Plain)
                continue;
            const int end = std::min(width, (t + 1) * Tile);
            for (int y = tileTop; y < std::min(height, tileTop + Tile); ++y) {
                const uchar *from = maps[best]->constScanLine(y);
                std::copy(from + t * Tile, from + end, chosen.scanLine(y) + t * Tile);
            }
        }
    }
    return true;
}

} // namespace MGraphX
