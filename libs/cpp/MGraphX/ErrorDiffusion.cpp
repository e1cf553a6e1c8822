#include "ErrorDiffusion.h"

#include "PaletteSearch.h"

namespace MGraphX {

namespace {

inline int clampChannel(int v)
{
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

} // namespace

// Floyd–Steinberg diffusion as a column-by-column walk defines it: the share
// of (x − 1, y + 1) is dropped, and a pixel receives its shares in the order
// 1/16 (from x − 1, y − 1), 7/16 (from x − 1, y), 5/16 (from x, y − 1), each
// clamped. Walking row by row with the 5/16 shares held back until the pixel
// is mapped gives the same result with memory-friendly access.
QImage ErrorDiffusion::apply(const QImage &source, const QVector<QRgb> &table,
                             const std::function<void(int)> &progress)
{
    const int width = source.width();
    const int height = source.height();
    QImage out(width, height, QImage::Format_Indexed8);
    PaletteSearch search(table);
    QVector<int> tableRed(table.size()), tableGreen(table.size()), tableBlue(table.size());
    for (int i = 0; i < table.size(); ++i) {
        tableRed[i] = qRed(table[i]);
        tableGreen[i] = qGreen(table[i]);
        tableBlue[i] = qBlue(table[i]);
    }

    QVector<int> current(3 * width), next(3 * width), below(3 * width, 0);
    auto loadRow = [&source, width](QVector<int> &row, int y) {
        const QRgb *in = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            row[3 * x] = qRed(in[x]);
            row[3 * x + 1] = qGreen(in[x]);
            row[3 * x + 2] = qBlue(in[x]);
        }
    };
    if (height > 0)
        loadRow(current, 0);

    // One progress value per column, spread evenly over the rows.
    int columnsReported = 0;
    auto reportColumns = [&progress, &columnsReported, width](int upTo) {
        for (; columnsReported <= upTo && columnsReported < width; ++columnsReported)
            progress(int(qint64(columnsReported) * 90 / width + 10));
    };

    for (int y = 0; y < height; ++y) {
        reportColumns(int(qint64(y) * width / height));
        const bool hasBelow = y + 1 < height;
        if (hasBelow)
            loadRow(next, y + 1);
        uchar *line = out.scanLine(y);
        int *cur = current.data();
        int *nxt = next.data();
        int *held = below.data();
        const int *red = tableRed.constData();
        const int *green = tableGreen.constData();
        const int *blue = tableBlue.constData();
        for (int x = 0; x < width; ++x) {
            int *p = cur + 3 * x;
            const int r = clampChannel(p[0] + held[3 * x]);
            const int g = clampChannel(p[1] + held[3 * x + 1]);
            const int b = clampChannel(p[2] + held[3 * x + 2]);
            const int index = search.nearestColor(r, g, b);
            line[x] = static_cast<uchar>(index);
            const int er = r - red[index];
            const int eg = g - green[index];
            const int eb = b - blue[index];
            const bool hasRight = x + 1 < width;
            if (hasRight) {
                p[3] = clampChannel(p[3] + er * 7 / 16);
                p[4] = clampChannel(p[4] + eg * 7 / 16);
                p[5] = clampChannel(p[5] + eb * 7 / 16);
            }
            if (hasBelow) {
                held[3 * x] = er * 5 / 16;
                held[3 * x + 1] = eg * 5 / 16;
                held[3 * x + 2] = eb * 5 / 16;
                if (hasRight) {
                    int *q = nxt + 3 * x + 3;
                    q[0] = clampChannel(q[0] + er / 16);
                    q[1] = clampChannel(q[1] + eg / 16);
                    q[2] = clampChannel(q[2] + eb / 16);
                }
            }
        }
        current.swap(next);
    }
    reportColumns(width - 1);
    out.setColorTable(table);
    return out;
}

} // namespace MGraphX
