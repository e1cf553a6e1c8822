/*
 * Counts the picture's colours in 15-bit cells, splits the occupied cells into boxes by median
 * cuts, averages each box into a palette entry, and maps or dithers the pixels to that palette. A
 * wholly gray source takes a separate road with evenly spaced levels. Both roads keep index 255
 * for hidden pixels when the source has an alpha channel. The constructor fills the histogram and
 * reduce overwrites it, so an object serves for a single reduction.
 */
#include "ReferenceReducer.h"

#include <algorithm>

namespace {

// Keeps the top five bits of each channel, with red lowest and blue highest: (250, 10, 3) gives
// 31, 1 and 0, so the key is 1 * 32 + 31 = 63.
int keyOf(QRgb c)
{
    return (qBlue(c) >> 3) << 10 | (qGreen(c) >> 3) << 5 | (qRed(c) >> 3);
}

// Axis 0 is red, 1 green, 2 blue. The lost low bits come back as zero, so key 63 reads as 248, 8,
// 0.
int channel(int key, int axis)
{
    return (key >> (5 * axis) & 31) * 8;
}

// Alpha is the top byte, so comparing the whole value tests for an alpha of 126 or less, whatever
// the colour.
bool hidden(QRgb c)
{
    return c <= 0x7EFFFFFFu;
}

} // namespace

ReferenceReducer::ReferenceReducer(const QImage &image)
    : m_source(image)
    , m_rgb(image.convertToFormat(QImage::Format_RGB32))
    , m_histogram(32768, 0)
{
    for (int y = 0; y < m_rgb.height(); ++y)
        for (int x = 0; x < m_rgb.width(); ++x)
            ++m_histogram[keyOf(m_rgb.pixel(x, y))];
}

void ReferenceReducer::fit(Box &box) const
{
    // The limits start reversed, so the first key sets both.
    for (int a = 0; a < 3; ++a) {
        box.lo[a] = 255;
        box.hi[a] = 0;
    }
    for (int i = box.first; i <= box.last; ++i) {
        for (int a = 0; a < 3; ++a) {
            box.lo[a] = std::min(box.lo[a], channel(m_keys[i], a));
            box.hi[a] = std::max(box.hi[a], channel(m_keys[i], a));
        }
    }
}

int ReferenceReducer::nearest(QRgb c, const QVector<QRgb> &table)
{
    int best = 0;
    long long bestDistance = -1;
    for (int i = 0; i < table.size(); ++i) {
        const long long dr = qRed(c) - qRed(table[i]);
        const long long dg = qGreen(c) - qGreen(table[i]);
        const long long db = qBlue(c) - qBlue(table[i]);
        const long long d = dr * dr + dg * dg + db * db;
        // Strictly less, so among equally near entries the lowest index wins.
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

QImage ReferenceReducer::dither(const QImage &source, const QVector<QRgb> &table, QVector<int> *progress) const
{
    QImage out = source.copy();
    QImage work = source.copy();
    const int w = source.width(), h = source.height();
    for (int x = 0; x < w; ++x) {
        // Runs from 10 towards 100: a width of 4 reports 10, 32, 55, 77.
        progress->append(int(x * 90.0 / w + 10.0));
        for (int y = 0; y < h; ++y) {
            const QRgb old = work.pixel(x, y);
            const QRgb c = table[nearest(old, table)];
            out.setPixel(x, y, c);
            // The error is taken from the working copy, which already carries what earlier pixels
            // passed on. Of it, 13/16 goes on to the right, below and diagonally; the rest is
            // dropped.
            const int e[3] = {qRed(old) - qRed(c), qGreen(old) - qGreen(c), qBlue(old) - qBlue(c)};
            auto spread = [&](int nx, int ny, int weight) {
                const QRgb n = work.pixel(nx, ny);
                const int v[3] = {qRed(n), qGreen(n), qBlue(n)};
                int r[3];
                for (int a = 0; a < 3; ++a)
                    r[a] = std::clamp(v[a] + e[a] * weight / 16, 0, 255);
                work.setPixel(nx, ny, qRgba(r[0], r[1], r[2], 255));
            };
            if (x + 1 < w)
                spread(x + 1, y, 7);
            if (y + 1 < h)
                spread(x, y + 1, 5);
            if (x + 1 < w && y + 1 < h)
                spread(x + 1, y + 1, 1);
        }
    }
    return out;
}

QImage ReferenceReducer::gray(int maxColors, bool dither, QVector<int> *progress) const
{
    // Gives c + 1 levels. For c = 2, values up to 127 become 0, 128 to 254 become 127, and 255
    // stays 255.
    const int c = std::max(2, maxColors / 2);
    const int b = 255 - c;
    int level[256];
    for (int v = 0; v < 256; ++v) {
        const int a = int(b + v * c / 255.0);
        level[v] = a < b ? 0 : (a - b) * 255 / c;
    }
    QImage post(m_rgb.size(), QImage::Format_ARGB32);
    for (int y = 0; y < m_rgb.height(); ++y)
        for (int x = 0; x < m_rgb.width(); ++x) {
            const QRgb s = m_rgb.pixel(x, y);
            post.setPixel(x, y, qRgba(level[qRed(s)], level[qGreen(s)], level[qBlue(s)], 255));
        }
    // A used level is put in the slot of its own value. Sorting then moves the levels to the
    // front, dark to light, with the white fillers behind them.
    QVector<QRgb> table(256, 0xFFFFFFFFu);
    for (int y = 0; y < post.height(); ++y)
        for (int x = 0; x < post.width(); ++x) {
            const int r = qRed(post.pixel(x, y));
            table[r] = qRgb(r, r, r);
        }
    std::sort(table.begin(), table.end());
    if (dither)
        post = this->dither(m_rgb, table, progress);
    // Cleared after dithering, so that the search cannot pick the transparent entry as a colour.
    if (m_source.hasAlphaChannel())
        table[255] = 0;
    QImage out(m_rgb.size(), QImage::Format_Indexed8);
    out.setColorTable(table);
    for (int x = 0; x < out.width(); ++x)
        for (int y = 0; y < out.height(); ++y) {
            if (m_source.hasAlphaChannel() && hidden(m_source.pixel(x, y))) {
                out.setPixel(x, y, 255);
                continue;
            }
            const int i = table.indexOf(post.pixel(x, y));
            out.setPixel(x, y, i < 0 ? 255 : i);
        }
    return out;
}

// Call it once per object: m_keys is appended to, and the counts in m_histogram are replaced by
// box numbers.
QImage ReferenceReducer::reduce(int colors, bool dither, QVector<int> *progress)
{
    progress->append(0);
    int maxColors = colors;
    // Leaves index 255 free for hidden pixels.
    if (m_source.hasAlphaChannel() && maxColors >= 255)
        maxColors = 254;
    if (m_source.isNull())
        return QImage();
    if (m_source.allGray())
        return gray(maxColors, dither, progress);

    for (int k = 0; k < 32768; ++k)
        if (m_histogram[k])
            m_keys.append(k);
    QVector<Box> boxes;
    Box first{0, int(m_keys.size()) - 1, qint64(m_rgb.width()) * m_rgb.height(), 0, {}, {}};
    fit(first);
    boxes.append(first);
    while (maxColors >= 2 && boxes.size() < maxColors) {
        progress->append(int(boxes.size() * 10.0 / maxColors));
        int chosen = -1;
        // Picks the shallowest box that still holds two keys or more; among equals, the earliest.
        for (int k = 0; k < boxes.size(); ++k)
            if (boxes[k].last > boxes[k].first && (chosen < 0 || boxes[k].depth < boxes[chosen].depth))
                chosen = k;
        if (chosen < 0)
            break;
        const Box parent = boxes[chosen];
        const int len[3] = {parent.hi[0] - parent.lo[0], parent.hi[1] - parent.lo[1], parent.hi[2] - parent.lo[2]};
        // Ties go to blue before green before red.
        int axis = 0;
        if (len[1] >= len[0] && len[1] >= len[2])
            axis = 1;
        if (len[2] >= len[0] && len[2] >= len[1])
            axis = 2;
        // Order by the axis channel, then blue, green, red for the others.
        const int o1 = axis == 2 ? 1 : 2, o2 = axis == 0 ? 1 : 0;
        std::sort(m_keys.begin() + parent.first, m_keys.begin() + parent.last + 1, [&](int a, int b) {
            const int ka[3] = {channel(a, axis), channel(a, o1), channel(a, o2)};
            const int kb[3] = {channel(b, axis), channel(b, o1), channel(b, o2)};
            return std::lexicographical_compare(ka, ka + 3, kb, kb + 3);
        });
        int i = parent.first;
        int sum = 0;
        // The lower part gets at least one key, and the upper one keeps at least the last. Five
        // keys of count 1 have a half of 2, so they split into two and three.
        do {
            sum += m_histogram[m_keys[i++]];
        } while (i < parent.last && sum < parent.count / 2);
        Box lower{parent.first, i - 1, sum, parent.depth + 1, {}, {}};
        Box upper{i, parent.last, parent.count - sum, parent.depth + 1, {}, {}};
        fit(lower);
        fit(upper);
        boxes[chosen] = lower;
        boxes.append(upper);
    }

    QVector<QRgb> table;
    for (int k = 0; k < boxes.size(); ++k) {
        // The sum is rounded to float at each step, and that can show: 187113640 becomes
        // 187113632, which over 870296 pixels truncates to 214 instead of 215.
        float sums[3] = {0, 0, 0};
        for (int i = boxes[k].first; i <= boxes[k].last; ++i)
            for (int a = 0; a < 3; ++a)
                sums[a] = float((long long)(sums[a]) + (long long)channel(m_keys[i], a) * m_histogram[m_keys[i]]);
        int v[3];
        for (int a = 0; a < 3; ++a)
            v[a] = int((long double)sums[a] / boxes[k].count);
        // A channel read back from a key is at most 248, so pure white would turn gray without
        // this.
        if (v[0] == 248 && v[1] == 248 && v[2] == 248)
            v[0] = v[1] = v[2] = 255;
        table.append(qRgb(v[0], v[1], v[2]));
        // A key belongs to one box, so its count is no longer needed and the slot can hold the
        // palette index.
        for (int i = boxes[k].first; i <= boxes[k].last; ++i)
            m_histogram[m_keys[i]] = k;
    }

    QImage out;
    if (dither) {
        out = this->dither(m_rgb, table, progress);
    } else {
        out = QImage(m_rgb.size(), QImage::Format_RGB32);
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x)
                out.setPixel(x, y, table[m_histogram[keyOf(m_rgb.pixel(x, y))]]);
    }
    out = out.convertToFormat(QImage::Format_Indexed8);
    if (m_source.hasAlphaChannel()) {
        QVector<QRgb> colors = out.colorTable();
        colors.resize(256);
        colors[255] = 0;
        out.setColorTable(colors);
        for (int x = 0; x < out.width(); ++x)
            for (int y = 0; y < out.height(); ++y)
                if (hidden(m_source.pixel(x, y)))
                    out.setPixel(x, y, 255);
    }
    return out;
}
