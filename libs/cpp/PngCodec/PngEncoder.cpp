#include "PngEncoder.h"

#include "PngChunkStream.h"
#include "PngPalette.h"
#include "PngScanlines.h"

#include <libdeflate.h>
#include <png.h>

#include <csetjmp>
#include <limits>
#include <memory>

namespace {

// Trials rank candidates at a quick level; only the winner gets the slow one.
// Level 10 is libdeflate's first optimal-parsing level: on the sample corpus
// 11 and 12 save another 1.8 % and 2.8 % of the bytes at 1.8 and 3 times its
// time, which would make deflate alone most of a high-fidelity batch.
constexpr int TrialLevel = 5;
constexpr int FinalLevel = 10;
constexpr int TrialBytes = 1 << 18;
constexpr int TrialBand = 16;

struct CompressorDeleter
{
    void operator()(libdeflate_compressor *c) const { libdeflate_free_compressor(c); }
};

QByteArray deflated(const QByteArray &data, int level)
{
    std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(libdeflate_alloc_compressor(level));
    if (!compressor)
        return {};
    QByteArray out(int(libdeflate_zlib_compress_bound(compressor.get(), size_t(data.size()))), '\0');
    const size_t size = libdeflate_zlib_compress(compressor.get(), data.constData(), size_t(data.size()),
                                                 out.data(), size_t(out.size()));
    out.resize(int(size));
    return size ? out : QByteArray();
}

void appendBigEndian(QByteArray &out, quint32 v)
{
    const char bytes[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    out.append(bytes, 4);
}

QByteArray header(const QImage &image, int depth)
{
    QByteArray ihdr;
    appendBigEndian(ihdr, quint32(image.width()));
    appendBigEndian(ihdr, quint32(image.height()));
    const char rest[5] = {char(depth), 3 /* palette */, 0, 0, 0};
    ihdr.append(rest, 5);
    return ihdr;
}

QByteArray paletteChunks(const QVector<QRgb> &colors)
{
    QByteArray plte;
    QByteArray trns;
    for (QRgb c : colors) {
        const char rgb[3] = {char(qRed(c)), char(qGreen(c)), char(qBlue(c))};
        plte.append(rgb, 3);
        trns.append(char(qAlpha(c)));
    }
    // Entries past the last translucent one are opaque by default.
    while (!trns.isEmpty() && uchar(trns.back()) == 255)
        trns.chop(1);
    QByteArray out = PngChunkStream::make("PLTE", plte);
    if (!trns.isEmpty())
        out.append(PngChunkStream::make("tRNS", trns));
    return out;
}

// Large images are ranked on an even spread of row bands, enough to tell
// the candidates apart at a fraction of the work.
QByteArray trialRows(const QByteArray &packed, int rowBytes)
{
    if (packed.size() <= TrialBytes)
        return packed;
    const int step = (packed.size() + TrialBytes - 1) / TrialBytes;
    const int height = packed.size() / rowBytes;
    QByteArray sample;
    sample.reserve(TrialBytes + TrialBand * rowBytes);
    for (int y = 0; y < height; ++y) {
        if ((y / TrialBand) % step == 0)
            sample.append(packed.constData() + qsizetype(y) * rowBytes, rowBytes);
    }
    return sample;
}

// Reads a palette PNG from memory, one row of indexes at a time.
class PaletteRows
{
public:
    explicit PaletteRows(const QByteArray &png)
        : m_png(png)
    {
        m_read = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        if (m_read)
            m_info = png_create_info_struct(m_read);
    }
    ~PaletteRows() { png_destroy_read_struct(&m_read, &m_info, nullptr); }

    // Whether every pixel decodes to the colour it has in indexed; false on
    // any decoding error.
    bool compare(const QImage &indexed)
    {
        if (!m_info)
            return false;
        QByteArray row(indexed.width(), '\0');
        const QVector<QRgb> table = indexed.colorTable();
        // libpng reports errors by a jump back here: nothing local changes after it.
        if (setjmp(png_jmpbuf(m_read)))
            return false;
        png_set_read_fn(m_read, this, &PaletteRows::readData);
        png_read_info(m_read, m_info);
        if (png_get_color_type(m_read, m_info) != PNG_COLOR_TYPE_PALETTE
            || png_get_interlace_type(m_read, m_info) != PNG_INTERLACE_NONE
            || png_get_image_width(m_read, m_info) != png_uint_32(indexed.width())
            || png_get_image_height(m_read, m_info) != png_uint_32(indexed.height()))
            return false;
        readPalette();
        png_set_packing(m_read);
        png_read_update_info(m_read, m_info);
        const int width = indexed.width();
        const QVector<QRgb> &colors = m_colors;
        for (int y = 0; y < indexed.height(); ++y) {
            png_read_row(m_read, reinterpret_cast<png_bytep>(row.data()), nullptr);
            const uchar *expected = indexed.constScanLine(y);
            const auto *decoded = reinterpret_cast<const uchar *>(row.constData());
            for (int x = 0; x < width; ++x) {
                const uchar index = decoded[x];
                if (expected[x] >= table.size() || index >= colors.size() || colors[index] != table[expected[x]])
                    return false;
            }
        }
        // Through IEND: a file cut after its pixels is still broken.
        png_read_end(m_read, nullptr);
        return true;
    }

private:
    void readPalette()
    {
        png_colorp palette = nullptr;
        int count = 0;
        png_get_PLTE(m_read, m_info, &palette, &count);
        png_bytep alpha = nullptr;
        int alphaCount = 0;
        png_get_tRNS(m_read, m_info, &alpha, &alphaCount, nullptr);
        for (int i = 0; i < count && i < 256; ++i)
            m_colors.append(qRgba(palette[i].red, palette[i].green, palette[i].blue, i < alphaCount ? alpha[i] : 255));
    }

    static void readData(png_structp read, png_bytep out, png_size_t length)
    {
        auto *self = static_cast<PaletteRows *>(png_get_io_ptr(read));
        if (length > size_t(self->m_png.size() - self->m_at))
            png_error(read, "truncated");
        std::copy(self->m_png.constData() + self->m_at, self->m_png.constData() + self->m_at + length,
                  reinterpret_cast<char *>(out));
        self->m_at += int(length);
    }

    const QByteArray &m_png;
    int m_at = 0;
    QVector<QRgb> m_colors;
    png_structp m_read = nullptr;
    png_infop m_info = nullptr;
};

} // namespace

QByteArray PngEncoder::encode(const QImage &indexed, const PngChunks &chunks)
{
    if (indexed.format() != QImage::Format_Indexed8 || indexed.isNull())
        return {};
    const PngPalette palette(indexed);
    if (!palette.isValid() || palette.size() == 0)
        return {};
    const int depth = PngScanlines::bitDepthFor(palette.size());
    const int rowBytes = (indexed.width() * depth + 7) / 8;
    if (qint64(rowBytes + 1) * indexed.height() > std::numeric_limits<int>::max() / 2)
        return {};

    // Every palette order with every filter choice, ranked by a quick deflate
    // of a sample; the winner alone gets the slow one.
    const QVector<PngPalette::Order> orders = palette.orders();
    const PngPalette::Order *bestOrder = nullptr;
    QByteArray bestPacked;
    PngScanlines::Filter bestFilter = PngScanlines::Filter::None;
    int bestSize = std::numeric_limits<int>::max();
    for (const PngPalette::Order &order : orders) {
        QByteArray packed = PngScanlines::pack(indexed, order.remap, depth);
        const QByteArray sample = trialRows(packed, rowBytes);
        for (auto filter : {PngScanlines::Filter::None, PngScanlines::Filter::Adaptive}) {
            const int size = deflated(PngScanlines::filter(sample, rowBytes, filter), TrialLevel).size();
            if (size > 0 && size < bestSize) {
                bestOrder = &order;
                bestPacked = packed;
                bestFilter = filter;
                bestSize = size;
            }
        }
    }
    if (!bestOrder)
        return {};
    const QByteArray idat = deflated(PngScanlines::filter(bestPacked, rowBytes, bestFilter), FinalLevel);
    if (idat.isEmpty())
        return {};

    QByteArray png = PngChunkStream::signature();
    png.append(PngChunkStream::make("IHDR", header(indexed, depth)));
    png.append(chunks.bytes());
    png.append(paletteChunks(bestOrder->colors));
    png.append(PngChunkStream::make("IDAT", idat));
    png.append(PngChunkStream::make("IEND", {}));
    return png;
}

bool PngEncoder::verify(const QByteArray &png, const QImage &indexed)
{
    if (indexed.format() != QImage::Format_Indexed8 || indexed.isNull())
        return false;
    if (PngChunkStream::split(png).isEmpty())
        return false;
    PaletteRows rows(png);
    return rows.compare(indexed);
}
