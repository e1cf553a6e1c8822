/*
 * Reduces an indexed image to the distinct colours its pixels use, with counts of uses and of
 * horizontal neighbours, and proposes palette orders from them. The constructor gathers the
 * statistics; orders() turns them into sort rules, and orderBy() makes each rule into a colour
 * list and a table from old to new indices. isValid() must hold before orders() is called, since
 * the neighbour counts are not filled otherwise.
 */
#include "PngPalette.h"

#include <QHash>

#include <algorithm>
#include <functional>
#include <numeric>
#include <vector>

namespace {

bool translucent(QRgb c)
{
    return qAlpha(c) < 255;
}

int luma(QRgb c)
{
    // Weights add up to 1000 and the sum is not scaled back, as it only serves to compare colours.
    return 299 * qRed(c) + 587 * qGreen(c) + 114 * qBlue(c);
}

} // namespace

PngPalette::PngPalette(const QImage &indexed)
    : m_colorOf(256, -1)
{
    const QVector<QRgb> table = indexed.colorTable();
    const int width = indexed.width();
    std::vector<qint64> indexUses(256);
    for (int y = 0; y < indexed.height(); ++y) {
        const uchar *row = indexed.constScanLine(y);
        for (int x = 0; x < width; ++x)
            ++indexUses[row[x]];
    }
    QHash<QRgb, int> distinct;
    for (int i = 0; i < 256; ++i) {
        if (!indexUses[i])
            continue;
        if (i >= table.size()) {
            m_valid = false;
            return;
        }
        // Table entries with equal colours share one slot: if indices 3 and 7 are both red, both
        // map to it and their uses add up.
        auto found = distinct.find(table[i]);
        if (found == distinct.end()) {
            found = distinct.insert(table[i], m_colors.size());
            m_colors.append(table[i]);
            m_uses.append(0);
        }
        m_colorOf[i] = found.value();
        m_uses[found.value()] += indexUses[i];
    }

    const int n = m_colors.size();
    m_pairs.fill(0, n * n);
    qint64 *pairs = m_pairs.data();
    const int *colorOf = m_colorOf.constData();
    for (int y = 0; y < indexed.height(); ++y) {
        const uchar *row = indexed.constScanLine(y);
        for (int x = 1; x < width; ++x) {
            const int a = colorOf[row[x - 1]];
            const int b = colorOf[row[x]];
            if (a != b) {
                // Counted in both directions, so the n by n matrix is symmetric and one row holds
                // all neighbours of a colour.
                ++pairs[a * n + b];
                ++pairs[b * n + a];
            }
        }
    }
}

bool PngPalette::isValid() const
{
    return m_valid;
}

int PngPalette::size() const
{
    return m_colors.size();
}

PngPalette::Order PngPalette::orderBy(const std::function<bool(int, int)> &before) const
{
    QVector<int> sequence(m_colors.size());
    std::iota(sequence.begin(), sequence.end(), 0);
    std::stable_sort(sequence.begin(), sequence.end(), [&](int a, int b) {
        // Comes before any rule, so translucent colours lead in every order and tRNS can stop
        // after them.
        if (translucent(m_colors[a]) != translucent(m_colors[b]))
            return translucent(m_colors[a]);
        return before(a, b);
    });
    Order order;
    QVector<int> position(m_colors.size());
    for (int i = 0; i < sequence.size(); ++i) {
        order.colors.append(m_colors[sequence[i]]);
        // The inverse of sequence: for 2, 0, 1 the positions of colours 0, 1, 2 are 1, 2, 0.
        position[sequence[i]] = i;
    }
    order.remap.fill(0, 256);
    // Indices that no pixel uses keep 0, which never reaches a pixel.
    for (int i = 0; i < 256; ++i) {
        if (m_colorOf[i] >= 0)
            order.remap[i] = uchar(position[m_colorOf[i]]);
    }
    return order;
}

QVector<PngPalette::Order> PngPalette::orders() const
{
    // Neighbour chain: each colour followed by the one it most often sits
    // beside, so that runs and filter differences stay small.
    const int n = m_colors.size();
    QVector<int> rank(n, -1);
    int placed = 0;
    // Translucent colours are chained first, matching the grouping in orderBy(); the opaque chain
    // starts afresh.
    for (bool group : {true, false}) {
        int last = -1;
        for (;;) {
            int next = -1;
            for (int c = 0; c < n; ++c) {
                if (rank[c] >= 0 || translucent(m_colors[c]) != group)
                    continue;
                // A chain starts with its most used colour. After that the most frequent neighbour
                // of the last one wins, then the more used, then the lower index.
                if (next < 0)
                    next = c;
                else if (last < 0)
                    next = m_uses[c] > m_uses[next] ? c : next;
                else if (m_pairs[last * n + c] != m_pairs[last * n + next])
                    next = m_pairs[last * n + c] > m_pairs[last * n + next] ? c : next;
                else if (m_uses[c] > m_uses[next])
                    next = c;
            }
            if (next < 0)
                break;
            rank[next] = placed++;
            last = next;
        }
    }

    QVector<Order> orders;
    // Slots were filled by rising table index, so this keeps the source's own order within each
    // group.
    orders.append(orderBy([](int a, int b) { return a < b; }));
    orders.append(orderBy([this](int a, int b) { return m_uses[a] > m_uses[b]; }));
    orders.append(orderBy([this](int a, int b) { return luma(m_colors[a]) < luma(m_colors[b]); }));
    orders.append(orderBy([&rank](int a, int b) { return rank[a] < rank[b]; }));
    return orders;
}
