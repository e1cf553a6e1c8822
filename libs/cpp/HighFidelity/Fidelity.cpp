/*
 * Compares two images of equal size in one pass over their rows. measure() picks the rows, a
 * RowReader per image hands them out as ARGB32, and for each background and colour channel the
 * values are written into the row buffers of an SsimWindows, which a BlurredError reads too. Both
 * accumulate as rows arrive, so no full-size plane is kept. After the last row their averages are
 * taken, the worse background is chosen for each measure, and the two are joined into the score.
 */
#include "Fidelity.h"

#include <QVector>

#include <algorithm>
#include <cmath>
#include <vector>

namespace MGraphX {

namespace {

constexpr int Channels = 3;
constexpr int SsimWindow = 7;
// Windows on every second column of every fourth row: an eighth of them,
// still overlapping, move no score on the sample corpus by half a point.
constexpr int WindowStep = 2;
constexpr int RowStep = 4;
// As tall as a band, so on a sampled image a converted strip starts at the top of a measured band
// and holds none of the skipped rows.
constexpr int StripRows = 32;
// SSIM's stabilising constants for 8-bit data: (0.01 * 255)^2 and (0.03 * 255)^2.
constexpr double C1 = 6.5025;
constexpr double C2 = 58.5225;
// The blur runs on 2x2 cell means; the cell adds a variance of 0.25 px^2, the
// Gaussian the rest of 1.5^2, in cell units: sqrt(2.25 - 0.25) / 2.
constexpr double CellSigma = 0.7071067811865476;
// Three cells are more than four sigmas (3 / 0.7071 = 4.24); the first weight left out is exp(-16)
// of the centre one.
constexpr int CellRadius = 3;

// The rows of any image as ARGB32, without a full-size copy of it.
class RowReader
{
public:
    explicit RowReader(const QImage &image)
        : m_image(image)
        , m_row(size_t(image.width()))
        , m_table(256)
    {
        if (image.format() == QImage::Format_Indexed8) {
            const QVector<QRgb> table = image.colorTable();
            // Entries past the end of a short colour table stay 0, so any 8-bit index can be
            // looked up without leaving m_table.
            std::copy(table.begin(), table.begin() + std::min(table.size(), 256), m_table.begin());
        }
    }

    // The pointer holds until the next call, which may overwrite m_row or replace the strip. Rows
    // are best asked for from top to bottom, since going back above the current strip converts
    // again.
    const QRgb *row(int y)
    {
        const int width = m_image.width();
        switch (m_image.format()) {
        case QImage::Format_ARGB32:
            return reinterpret_cast<const QRgb *>(m_image.constScanLine(y));
        case QImage::Format_RGB32: {
            const QRgb *in = reinterpret_cast<const QRgb *>(m_image.constScanLine(y));
            // Alpha is forced to 255, whatever the fourth byte of the pixel holds.
            for (int x = 0; x < width; ++x)
                m_row[x] = in[x] | 0xff000000u;
            return m_row.data();
        }
        case QImage::Format_Indexed8: {
            const uchar *in = m_image.constScanLine(y);
            for (int x = 0; x < width; ++x)
                m_row[x] = m_table[in[x]];
            return m_row.data();
        }
        default:
            // A strip begins at the row asked for, not at a multiple of 32. Near the bottom it is
            // shorter: in an image of 100 rows, the strip from row 96 has 4.
            if (m_strip.isNull() || y < m_stripFirst || y >= m_stripFirst + m_strip.height()) {
                m_stripFirst = y;
                const int rows = std::min(StripRows, m_image.height() - y);
                m_strip = m_image.copy(0, y, width, rows).convertToFormat(QImage::Format_ARGB32);
            }
            return reinterpret_cast<const QRgb *>(m_strip.constScanLine(y - m_stripFirst));
        }
    }

private:
    QImage m_image;
    std::vector<QRgb> m_row;
    std::vector<QRgb> m_table;
    QImage m_strip;
    int m_stripFirst = 0;
};

// Large images are measured on every other band of rows: half the work,
// while damage taller than a band is always seen.
constexpr qint64 SampleAbove = 1000000;
constexpr int BandRows = 32;

std::vector<int> measuredRows(int width, int height)
{
    // Widened before multiplying, because a large width times height would overflow an int. An
    // image of exactly 1000 x 1000 is still measured in full.
    const bool sampled = qint64(width) * height > SampleAbove;
    std::vector<int> rows;
    for (int y = 0; y < height; ++y) {
        // Even bands stay: rows 0 to 31 are kept, 32 to 63 skipped, 64 to 95 kept.
        if (!sampled || (y / BandRows) % 2 == 0)
            rows.push_back(y);
    }
    return rows;
}

// Looks for alpha in the measured rows alone, as the others do not enter the score. An image
// without an alpha channel, or with a fully opaque palette, is answered without reading a pixel.
bool hasTranslucentPixel(const QImage &image, const std::vector<int> &rows)
{
    if (!image.hasAlphaChannel())
        return false;
    if (image.format() == QImage::Format_Indexed8) {
        const QVector<QRgb> table = image.colorTable();
        if (std::all_of(table.begin(), table.end(), [](QRgb c) { return qAlpha(c) == 255; }))
            return false;
    }
    RowReader reader(image);
    const int width = image.width();
    for (int y : rows) {
        const QRgb *row = reader.row(y);
        for (int x = 0; x < width; ++x) {
            if (qAlpha(row[x]) < 255)
                return true;
        }
    }
    return false;
}

// Mean SSIM over windows lying wholly inside one plane, fed row by row:
// running column sums over the last rows, slid along each row. Sums of 8-bit
// values and their products stay below 2^24, so floats hold them exactly.
class SsimWindows
{
public:
    // The window must be at least 1 and no larger than the width, or the count of positions makes
    // no sense. The ring and the sums have to start at zero, because the first rows subtract ring
    // rows that were never filled.
    SsimWindows(int width, int window)
        : m_width(width)
        , m_window(window)
        , m_ringX(window, std::vector<float>(width))
        , m_ringY(window, std::vector<float>(width))
        , m_x(width)
        , m_y(width)
        , m_sx(width)
        , m_sy(width)
        , m_sxx(width)
        , m_syy(width)
        , m_sxy(width)
        , m_pairs(width / 2)
        , m_windows(Sums, std::vector<float>(width))
        , m_values(width)
    {
    }

    // Where the caller puts the next row of each image.
    float *nextX() { return m_x.data(); }
    float *nextY() { return m_y.data(); }

    // Call it once both row buffers are completely filled. The buffers are swapped into the ring
    // rather than copied, so nextX() and nextY() must be asked again for each row; what they then
    // point to still holds old values.
    void addNextRow()
    {
        // This slot holds the row added m_window rows ago, the one that now leaves the window; it
        // is then reused for the new row.
        std::vector<float> &oldX = m_ringX[m_rows % m_window];
        std::vector<float> &oldY = m_ringY[m_rows % m_window];
        updateColumns(oldX.data(), oldY.data());
        oldX.swap(m_x);
        oldY.swap(m_y);
        ++m_rows;
        // With a window of 7, windows are evaluated after 7, 11, 15 rows and so on.
        if (m_rows >= m_window && (m_rows - m_window) % RowStep == 0)
            slideWindows();
    }

    double sum() const { return m_sum; }
    qint64 count() const { return m_count; }

private:
    // The row leaving the window (zeros while it fills) out, the new one in.
    void updateColumns(const float *oldX, const float *oldY)
    {
        // The values are whole numbers that floats hold exactly, so adding and removing rows
        // leaves no rounding drift, however tall the image.
        addDifference(m_x.data(), oldX, m_sx.data(), m_width);
        addDifference(m_y.data(), oldY, m_sy.data(), m_width);
        addProductDifference(m_x.data(), m_x.data(), oldX, oldX, m_sxx.data(), m_width);
        addProductDifference(m_y.data(), m_y.data(), oldY, oldY, m_syy.data(), m_width);
        addProductDifference(m_x.data(), m_y.data(), oldX, oldY, m_sxy.data(), m_width);
    }

    static void addDifference(const float *__restrict in, const float *__restrict out, float *__restrict sum, int n)
    {
        for (int i = 0; i < n; ++i)
            sum[i] += in[i] - out[i];
    }

    static void addProductDifference(const float *__restrict inA, const float *__restrict inB,
                                     const float *__restrict outA, const float *__restrict outB,
                                     float *__restrict sum, int n)
    {
        for (int i = 0; i < n; ++i)
            sum[i] += inA[i] * inB[i] - outA[i] * outB[i];
    }

    // Windows start on every second column: a window is a run of column
    // pairs, plus one column when its width is odd.
    void slideWindows()
    {
        // ssimOfWindows() reads the window sums by index in this same order.
        const std::vector<float> *columns[Sums] = {&m_sx, &m_sy, &m_sxx, &m_syy, &m_sxy};
        // A width of 100 and a window of 7 give 93 / 2 + 1 = 47 positions; the last covers columns
        // 92 to 98.
        const int positions = (m_width - m_window) / WindowStep + 1;
        for (int q = 0; q < Sums; ++q) {
            addPairs(columns[q]->data(), m_pairs.data(), m_width / 2);
            windowSums(m_pairs.data(), columns[q]->data(), m_windows[q].data(), positions, m_window);
        }
        ssimOfWindows(positions);
        // Four running sums keep the additions independent; the order is fixed.
        const double *values = m_values.data();
        double partial[4] = {0, 0, 0, 0};
        for (int p = 0; p < positions; ++p)
            partial[p % 4] += values[p];
        m_sum += (partial[0] + partial[1]) + (partial[2] + partial[3]);
        m_count += positions;
    }

    static void addPairs(const float *__restrict columns, float *__restrict pairs, int count)
    {
        for (int j = 0; j < count; ++j)
            pairs[j] = columns[2 * j] + columns[2 * j + 1];
    }

    static void windowSums(const float *__restrict pairs, const float *__restrict columns, float *__restrict sums,
                           int positions, int window)
    {
        std::fill(sums, sums + positions, 0.0f);
        // For a window of 7 at p = 2, pairs 2, 3 and 4 cover columns 4 to 9, and the odd column
        // added afterwards is 2 * 2 + 6 = 10.
        for (int k = 0; k < window / 2; ++k) {
            for (int p = 0; p < positions; ++p)
                sums[p] += pairs[p + k];
        }
        if (window % 2) {
            for (int p = 0; p < positions; ++p)
                sums[p] += columns[2 * p + window - 1];
        }
    }

    void ssimOfWindows(int positions)
    {
        // A double, so the products below are too: 49 times a sum of squares can reach 156
        // million, more than a float holds exactly. The variances come from whole sums as (n * Sxx
        // - Sx * Sx) / (n * (n - 1)). For a single-pixel window the norm is 0 and brightness alone
        // counts.
        const double n = double(m_window) * m_window;
        // Sample covariance, as the reference measure uses.
        const double norm = n > 1 ? 1.0 / (n * (n - 1)) : 0.0;
        const float *__restrict wx = m_windows[0].data();
        const float *__restrict wy = m_windows[1].data();
        const float *__restrict wxx = m_windows[2].data();
        const float *__restrict wyy = m_windows[3].data();
        const float *__restrict wxy = m_windows[4].data();
        double *__restrict values = m_values.data();
        for (int p = 0; p < positions; ++p) {
            const double sx = wx[p], sy = wy[p];
            const double mx = sx / n;
            const double my = sy / n;
            const double vx = (n * wxx[p] - sx * sx) * norm;
            const double vy = (n * wyy[p] - sy * sy) * norm;
            const double vxy = (n * wxy[p] - sx * sy) * norm;
            // Equal windows make both factors 1. Flat windows of 100 and 110 have no variance, so
            // the second factor is C2 / C2 = 1, and the first is 22006.5 / 22106.5, about 0.995.
            // The constants also keep the divisor above zero for black windows.
            values[p] = (2.0 * mx * my + C1) * (2.0 * vxy + C2) / ((mx * mx + my * my + C1) * (vx + vy + C2));
        }
    }

    static constexpr int Sums = 5;

    int m_width;
    int m_window;
    int m_rows = 0;
    std::vector<std::vector<float>> m_ringX;
    std::vector<std::vector<float>> m_ringY;
    std::vector<float> m_x, m_y;
    std::vector<float> m_sx, m_sy, m_sxx, m_syy, m_sxy;
    std::vector<float> m_pairs;
    std::vector<std::vector<float>> m_windows;
    std::vector<double> m_values;
    double m_sum = 0;
    qint64 m_count = 0;
};

// Mean squared difference after the Gaussian blur, on the 2x2 cell means of
// the difference (the blur leaves nothing finer than a cell to see).
class BlurredError
{
public:
    // Cell counts round up, so an odd last column or row gets cells of its own: a width of 5 makes
    // 3 cells.
    BlurredError(int width, int height)
        : m_cellsX((width + 1) / 2)
        , m_cellsY((height + 1) / 2)
        , m_width(width)
        , m_height(height)
        , m_cells(size_t(m_cellsX) * m_cellsY)
    {
    }

    // Adds signed differences, so opposite errors within a cell cancel, as fine dithering does
    // from a distance: +4 beside -4 leaves 0. Rows 0 and 1 share the first row of cells, and each
    // row may be added just once.
    void addRow(int row, const float *x, const float *y)
    {
        float *cells = m_cells.data() + qsizetype(row / 2) * m_cellsX;
        const int pairs = m_width / 2;
        for (int i = 0; i < pairs; ++i)
            cells[i] += (x[2 * i] - y[2 * i]) + (x[2 * i + 1] - y[2 * i + 1]);
        if (m_width % 2)
            cells[pairs] += x[m_width - 1] - y[m_width - 1];
    }

    // Call it once, after the last row: it divides the cell sums in place, and a second call would
    // divide them again. The blur is separable, so all rows are blurred across first; the vertical
    // pass then needs a single output line at a time.
    double meanSquare()
    {
        normaliseCells();
        const std::vector<float> kernel = gaussianKernel();
        std::vector<float> across(m_cells.size());
        for (int y = 0; y < m_cellsY; ++y)
            blurAcross(m_cells.data() + qsizetype(y) * m_cellsX, across.data() + qsizetype(y) * m_cellsX, kernel);
        double sum = 0;
        std::vector<float> line(m_cellsX);
        for (int y = 0; y < m_cellsY; ++y) {
            float *__restrict out = line.data();
            std::fill(line.begin(), line.end(), 0.0f);
            for (int k = -CellRadius; k <= CellRadius; ++k) {
                // Vertical neighbours beyond the top or bottom are taken from the mirrored rows
                // inside.
                const float *__restrict in = across.data() + qsizetype(mirrored(y + k, m_cellsY)) * m_cellsX;
                const float weight = kernel[k + CellRadius];
                for (int x = 0; x < m_cellsX; ++x)
                    out[x] += weight * in[x];
            }
            sum += sumOfSquares(out, m_cellsX);
        }
        return sum / double(m_cells.size());
    }

private:
    void normaliseCells()
    {
        for (int cy = 0; cy < m_cellsY; ++cy) {
            // Cells at an odd edge hold fewer pixels: in a 5 x 5 plane the inner cells average 4,
            // those on the right and bottom edges 2, and the corner cell 1.
            const int rows = std::min(2, m_height - 2 * cy);
            for (int cx = 0; cx < m_cellsX; ++cx)
                m_cells[size_t(cy) * m_cellsX + cx] /= float(rows * std::min(2, m_width - 2 * cx));
        }
    }

    static std::vector<float> gaussianKernel()
    {
        std::vector<float> kernel(2 * CellRadius + 1);
        double total = 0;
        // With this sigma the weights are exp(-i * i): 1, 0.368, 0.018 and 0.0001 before the
        // division. Dividing by the total makes them add up to 1, so an even colour shift passes
        // through the blur at full strength.
        for (int i = -CellRadius; i <= CellRadius; ++i)
            total += std::exp(-0.5 * i * i / (CellSigma * CellSigma));
        for (int i = -CellRadius; i <= CellRadius; ++i)
            kernel[i + CellRadius] = float(std::exp(-0.5 * i * i / (CellSigma * CellSigma)) / total);
        return kernel;
    }

    // Mirrored at the edges: d c b a | a b c d.
    static int mirrored(int i, int n)
    {
        // For n = 4, -1 becomes 0 and 4 becomes 3. It is a loop because a very small plane
        // reflects more than once: for n = 1, 3 goes to -2, then 1, then 0.
        while (i < 0 || i >= n)
            i = i < 0 ? -i - 1 : 2 * n - i - 1;
        return i;
    }

    // Interior cells in one vectorisable sweep per tap, then the edges mirrored.
    void blurAcross(const float *__restrict in, float *__restrict out, const std::vector<float> &kernel) const
    {
        const int n = m_cellsX;
        std::fill(out, out + n, 0.0f);
        for (int k = -CellRadius; k <= CellRadius; ++k) {
            const float weight = kernel[k + CellRadius];
            // Empty when there are 6 cells or fewer; the edge loops then do all the work.
            for (int i = CellRadius; i < n - CellRadius; ++i)
                out[i] += weight * in[i + k];
        }
        auto edge = [&](int i) {
            float v = 0;
            for (int k = -CellRadius; k <= CellRadius; ++k)
                v += kernel[k + CellRadius] * in[mirrored(i + k, n)];
            out[i] = v;
        };
        for (int i = 0; i < std::min(CellRadius, n); ++i)
            edge(i);
        // Starting no lower than CellRadius keeps the two edge loops apart: for n = 5 the first
        // handles cells 0 to 2 and this one 3 and 4.
        for (int i = std::max(CellRadius, n - CellRadius); i < n; ++i)
            edge(i);
    }

    // Four running sums keep the additions independent; the order is fixed.
    static double sumOfSquares(const float *v, int n)
    {
        double partial[4] = {0, 0, 0, 0};
        for (int i = 0; i < n; ++i)
            partial[i % 4] += double(v[i]) * v[i];
        return (partial[0] + partial[1]) + (partial[2] + partial[3]);
    }

    int m_cellsX;
    int m_cellsY;
    int m_width;
    int m_height;
    std::vector<float> m_cells;
};

// Both measures of one background, per colour channel.
struct BackgroundMeasure
{
    BackgroundMeasure(int background, int width, int height, int window)
        : background(background)
    {
        // One plane of each measure per channel; the height counts the measured rows, not those of
        // the image.
        for (int c = 0; c < Channels; ++c) {
            ssim.emplace_back(width, window);
            blurred.emplace_back(width, height);
        }
    }

    double meanSsim() const
    {
        double sum = 0;
        qint64 count = 0;
        for (const SsimWindows &s : ssim) {
            sum += s.sum();
            count += s.count();
        }
        // Without a finished window there is nothing to average, and the value of identical images
        // is returned.
        return count ? sum / count : 1.0;
    }

    // Not const, and good for one call, because meanSquare() alters its cells.
    double meanBlurredError()
    {
        double sum = 0;
        for (BlurredError &b : blurred)
            sum += b.meanSquare();
        return sum / Channels;
    }

    int background;
    std::vector<SsimWindows> ssim;
    std::vector<BlurredError> blurred;
};

// The colour a screen shows for an 8-bit channel value over the background.
inline int composite(int value, int alpha, int background)
{
    // Adding 127 rounds to the nearest level: 200 at alpha 128 over 255 gives (25600 + 32385 +
    // 127) / 255 = 227. Alpha 255 returns the value itself and alpha 0 the background, so colours
    // hidden under full transparency do not count as a difference.
    return (value * alpha + background * (255 - alpha) + 127) / 255;
}

} // namespace

double Fidelity::score(const QImage &source, const QImage &result, const QAtomicInt *cancel)
{
    return measure(source, result, cancel).score;
}

Fidelity::Parts Fidelity::measure(const QImage &source, const QImage &result, const QAtomicInt *cancel)
{
    Parts parts;
    if (source.size() != result.size()) {
        parts.score = 0;
        return parts;
    }
    const int width = source.width();
    // Two empty images of the same size count as identical and keep the default score of 100.
    if (width == 0 || source.height() == 0)
        return parts;

    // The measured rows, taken as one image.
    const std::vector<int> rows = measuredRows(width, source.height());
    // Rows on both sides of a skipped band become neighbours: image rows 31 and 64 are measured as
    // 31 and 32. Both images are joined at the same places.
    const int height = int(rows.size());
    // Small images shrink the window to fit: 5 x 3 pixels are measured with windows of 3 x 3.
    const int window = std::min({SsimWindow, width, height});
    std::vector<BackgroundMeasure> measures;
    measures.emplace_back(255, width, height, window);
    // When both images are opaque in the measured rows, compositing changes nothing and a dark
    // background would repeat the light one, so a single pass over the plain channel values is
    // enough.
    const bool opaque = !hasTranslucentPixel(source, rows) && !hasTranslucentPixel(result, rows);
    if (!opaque)
        measures.emplace_back(0, width, height, window);

    RowReader sourceRows(source);
    RowReader resultRows(result);
    for (int row = 0; row < height; ++row) {
        // Checked at the first row and each 64th after it. On cancelling, ssim and blurredError
        // keep their defaults and say nothing about the images.
        if (cancel && row % 64 == 0 && cancel->loadRelaxed()) {
            parts.score = -1;
            return parts;
        }
        const QRgb *a = sourceRows.row(rows[size_t(row)]);
        const QRgb *b = resultRows.row(rows[size_t(row)]);
        for (BackgroundMeasure &m : measures) {
            for (int c = 0; c < Channels; ++c) {
                // Red, green and blue sit at bits 16, 8 and 0 of an ARGB32 pixel.
                const int shift = 16 - 8 * c;
                float *x = m.ssim[c].nextX();
                float *y = m.ssim[c].nextY();
                if (opaque) {
                    for (int i = 0; i < width; ++i) {
                        x[i] = float(a[i] >> shift & 0xff);
                        y[i] = float(b[i] >> shift & 0xff);
                    }
                } else {
                    for (int i = 0; i < width; ++i) {
                        x[i] = float(composite(int(a[i] >> shift & 0xff), int(a[i] >> 24), m.background));
                        y[i] = float(composite(int(b[i] >> shift & 0xff), int(b[i] >> 24), m.background));
                    }
                }
                // The blur must read the row first: addNextRow() swaps the buffers away, and x and
                // y then belong to the ring.
                m.blurred[c].addRow(row, x, y);
                m.ssim[c].addNextRow();
            }
        }
    }

    double ssim = 1;
    double blurredError = 0;
    for (BackgroundMeasure &m : measures) {
        // Each measure keeps its own worst value, so the two may come from different backgrounds.
        ssim = std::min(ssim, m.meanSsim());
        blurredError = std::max(blurredError, m.meanBlurredError());
    }
    // The cap at 1 keeps rounding in the averages from making this term negative. An SSIM of 0.95
    // gives 0.5, and a blurred error of 10 adds another 0.5, so together they score 100 / 2 = 50.
    const double structural = (1.0 - std::min(ssim, 1.0)) / StructuralUnit;
    parts.score = 100.0 / (1.0 + structural + blurredError / BlurredUnit);
    parts.ssim = ssim;
    parts.blurredError = blurredError;
    return parts;
}

} // namespace MGraphX
