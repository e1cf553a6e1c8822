/*
 * Builds PNG files in memory from a Shape, which holds the layout and the wanted traits of the
 * pixels. Sample values are a pure function of shape, position and channel, so a test can call
 * sample() and palette() again to learn what a decoder should return. png() lays the samples out
 * in rows and hands them to writeRows(), which drives libpng and collects the bytes. table() lists
 * named shapes for data-driven tests.
 */
#pragma once

#include <QByteArray>
#include <QRgb>
#include <QVector>

#include <png.h>

#include <csetjmp>
#include <vector>

// Small PNG files of any colour type, bit depth and layout, written by libpng
// directly (not by the code under test), with their samples known.
namespace PngFixture {

struct Shape
{
    // 13 pixels at depth 1 fill one byte and 5 bits of the next. With 13 x 7 pixels, all seven
    // Adam7 passes hold pixels too.
    int width = 13; // odd: part-filled last bytes at depths below 8
    int height = 7;
    int depth = 8;
    int colorType = PNG_COLOR_TYPE_RGB;
    bool interlaced = false;
    // Must be 1 to 256 for colour type 3: sample() takes a remainder by it, and writeRows() has
    // room for 256 entries.
    int paletteSize = 0;   // colour type 3
    int translucent = 0;   // palette entries with alpha below 255
    bool key = false;      // tRNS colour key: the sample values of pixel (0, 0)
    bool gamma = false;    // a gAMA chunk of 1/2.2
    int distinct = 0;      // > 0: only this many distinct pixels (their samples drawn from the pattern)
    bool opaque = false;   // every alpha sample at its maximum
    bool grayAsColour = false;  // R = G = B
    bool eightBitValues = false; // 16-bit samples that are multiples of 257
    bool hiddenNoise = false;   // alpha either 0 or maximum, colours under alpha 0 random
    bool hiddenKey = false;     // alpha either 0 or maximum, every pixel under alpha 0 magenta
};

// Gray and palette images both have one channel; for a palette it is the index.
inline int channels(int colorType)
{
    switch (colorType) {
    case PNG_COLOR_TYPE_RGB:
        return 3;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        return 4;
    default:
        return 1;
    }
}

// A well-spread hash, so that no filter predicts the pattern.
inline quint32 mix(quint32 v)
{
    // Shifts with xor and odd multipliers can be undone, so different inputs never give the same
    // 32-bit result. Zero stays zero.
    v ^= v >> 16;
    v *= 0x7feb352du;
    v ^= v >> 15;
    v *= 0x846ca68bu;
    return v ^ (v >> 16);
}

// Sample c of pixel (x, y): a pattern using the whole range of the depth.
inline quint32 sample(const Shape &shape, int x, int y, int c)
{
    // 1 at depth 1, 255 at depth 8, 65535 at depth 16.
    const quint32 max = (1u << shape.depth) - 1;
    if (shape.colorType == PNG_COLOR_TYPE_PALETTE)
        return mix(quint32(y * shape.width + x)) % quint32(shape.paletteSize);
    const bool alpha = c == channels(shape.colorType) - 1 && (shape.colorType & PNG_COLOR_MASK_ALPHA);
    quint32 i = quint32(y * shape.width + x);
    // Pixels that share a reduced number share all samples taken from it, so at most this many
    // different pixels remain.
    if (shape.distinct > 0)
        i = mix(i) % quint32(shape.distinct);
    // The order of the tests from here on matters: alpha is settled before the rules for hidden
    // colours, and i may already be reduced by distinct.
    if (alpha && shape.opaque)
        return max;
    if (alpha && (shape.hiddenNoise || shape.hiddenKey))
        return (i % 3 == 0) ? 0 : max;
    // The same i % 3 test as for alpha, so magenta (max, 0, max) falls exactly on the pixels with
    // alpha 0. It returns before grayAsColour can change it.
    if (shape.hiddenKey && i % 3 == 0)
        return c == 1 ? 0 : max;
    // Goes back to the pixel position, so hidden colours still vary when distinct limits the
    // visible ones.
    if (shape.hiddenNoise && i % 3 == 0)
        i = quint32(y * shape.width + x) * 7 + 12345;
    if (!alpha && shape.grayAsColour)
        c = 0;
    // 257 repeats a byte in both halves: 255 * 257 = 65535, so no precision is lost in going to 8
    // bits.
    if (shape.eightBitValues)
        return (mix(i * 4 + quint32(c)) % 256) * 257;
    // There are at most four channels, so i * 4 + c is a different input for each channel of each
    // i.
    return mix(i * 4 + quint32(c)) % (max + 1);
}

inline QVector<QRgb> palette(const Shape &shape)
{
    QVector<QRgb> colors;
    // The remainder by 255 keeps translucent alphas at 0 to 254. Entry 1 is (73, 151, 254) with
    // alpha 37 if translucent. Blue falls by one per entry, so no two entries are equal.
    for (int i = 0; i < shape.paletteSize; ++i)
        colors.append(qRgba((i * 73) % 256, (i * 151) % 256, 255 - i, i < shape.translucent ? (i * 37) % 255 : 255));
    return colors;
}

// libpng does not allow an error handler to return, so this jumps back to the setjmp in
// writeRows().
inline void onError(png_structp write, png_const_charp)
{
    png_longjmp(write, 1);
}

inline void append(png_structp write, png_bytep data, png_size_t length)
{
    static_cast<QByteArray *>(png_get_io_ptr(write))->append(reinterpret_cast<const char *>(data), int(length));
}

// Passed instead of null, because libpng's default flush expects a stdio file.
inline void flush(png_structp) {}

inline bool writeRows(png_structp write, png_infop info, const Shape &shape, png_bytep *rows, QByteArray &out)
{
    // An error in any later libpng call lands here. The caller still owns both structs, and out
    // may hold part of a file.
    if (setjmp(png_jmpbuf(write)))
        return false;
    png_set_write_fn(write, &out, &append, &flush);
    png_set_IHDR(write, info, png_uint_32(shape.width), png_uint_32(shape.height), shape.depth, shape.colorType,
                 shape.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color plte[256];
    png_byte alpha[256];
    const QVector<QRgb> colors = palette(shape);
    for (int i = 0; i < colors.size(); ++i) {
        plte[i] = {png_byte(qRed(colors[i])), png_byte(qGreen(colors[i])), png_byte(qBlue(colors[i]))};
        alpha[i] = png_byte(qAlpha(colors[i]));
    }
    if (shape.colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_PLTE(write, info, plte, shape.paletteSize);
    // Covers just the first entries; PNG treats palette entries beyond the tRNS list as opaque.
    if (shape.translucent > 0)
        png_set_tRNS(write, info, alpha, shape.translucent, nullptr);
    if (shape.key) {
        png_color_16 key = {};
        // libpng reads gray for gray images and red, green, blue for RGB, so filling both serves
        // either type.
        key.gray = png_uint_16(sample(shape, 0, 0, 0));
        key.red = png_uint_16(sample(shape, 0, 0, 0));
        key.green = png_uint_16(sample(shape, 0, 0, 1));
        key.blue = png_uint_16(sample(shape, 0, 0, 2));
        png_set_tRNS(write, info, nullptr, 0, &key);
    }
    if (shape.gamma)
        png_set_gAMA(write, info, 1 / 2.2);
    // PLTE, tRNS and gAMA must be set before this call, which writes the chunks that precede the
    // image data.
    png_write_info(write, info);
    // The rows hold one sample per byte; libpng packs them to the real depth.
    if (shape.depth < 8)
        png_set_packing(write);
    // PNG stores 16-bit samples with the high byte first, while the rows are in host order.
    if (shape.depth == 16 && QSysInfo::ByteOrder == QSysInfo::LittleEndian)
        png_set_swap(write);
    // Runs all the passes itself when the image is interlaced.
    png_write_image(write, rows);
    png_write_end(write, info);
    return true;
}

// The file; empty if libpng refused the shape.
inline QByteArray png(const Shape &shape)
{
    const int n = channels(shape.colorType);
    const int bytes = shape.depth == 16 ? 2 : 1;
    // Sized in full up front, so the row pointers collected below stay valid.
    std::vector<std::vector<png_byte>> data(size_t(shape.height), std::vector<png_byte>(size_t(shape.width * n * bytes)));
    std::vector<png_bytep> rows;
    for (int y = 0; y < shape.height; ++y) {
        for (int x = 0; x < shape.width; ++x) {
            for (int c = 0; c < n; ++c) {
                const quint32 v = sample(shape, x, y, c);
                if (bytes == 2)
                    reinterpret_cast<quint16 *>(data[size_t(y)].data())[x * n + c] = quint16(v);
                else
                    data[size_t(y)][size_t(x * n + c)] = png_byte(v);
            }
        }
        rows.push_back(data[size_t(y)].data());
    }
    QByteArray out;
    png_structp write = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, &onError, nullptr);
    png_infop info = png_create_info_struct(write);
    // Clearing drops a half-written file, so callers see either a whole PNG or nothing.
    if (!writeRows(write, info, shape, rows.data(), out))
        out.clear();
    png_destroy_write_struct(&write, &info);
    return out;
}

// A table of fixtures covering every colour type, depth and transparency layout.
inline QVector<QPair<const char *, Shape>> table()
{
    QVector<QPair<const char *, Shape>> rows;
    // adjust is auto because every lambda has its own type; it runs last and can override the
    // defaults.
    auto add = [&rows](const char *name, int type, int depth, auto adjust) {
        Shape shape;
        shape.colorType = type;
        shape.depth = depth;
        adjust(shape);
        rows.append({name, shape});
    };
    auto plain = [](Shape &) {};
    add("gray 1", PNG_COLOR_TYPE_GRAY, 1, plain);
    add("gray 1, key", PNG_COLOR_TYPE_GRAY, 1, [](Shape &s) { s.key = true; });
    add("gray 2", PNG_COLOR_TYPE_GRAY, 2, plain);
    add("gray 4, key", PNG_COLOR_TYPE_GRAY, 4, [](Shape &s) { s.key = true; });
    add("gray 8", PNG_COLOR_TYPE_GRAY, 8, plain);
    add("gray 8, key", PNG_COLOR_TYPE_GRAY, 8, [](Shape &s) { s.key = true; });
    add("gray 16", PNG_COLOR_TYPE_GRAY, 16, plain);
    add("gray 16, key", PNG_COLOR_TYPE_GRAY, 16, [](Shape &s) { s.key = true; });
    add("gray alpha 8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, plain);
    add("gray alpha 16", PNG_COLOR_TYPE_GRAY_ALPHA, 16, plain);
    add("rgb 8", PNG_COLOR_TYPE_RGB, 8, plain);
    add("rgb 8, key", PNG_COLOR_TYPE_RGB, 8, [](Shape &s) { s.key = true; });
    add("rgb 8, gAMA", PNG_COLOR_TYPE_RGB, 8, [](Shape &s) { s.gamma = true; });
    add("rgb 16", PNG_COLOR_TYPE_RGB, 16, plain);
    add("rgb 16, key", PNG_COLOR_TYPE_RGB, 16, [](Shape &s) { s.key = true; });
    add("rgba 8", PNG_COLOR_TYPE_RGB_ALPHA, 8, plain);
    add("rgba 8, Adam7", PNG_COLOR_TYPE_RGB_ALPHA, 8, [](Shape &s) { s.interlaced = true; });
    add("rgba 16, gAMA", PNG_COLOR_TYPE_RGB_ALPHA, 16, [](Shape &s) { s.gamma = true; });
    add("palette 1", PNG_COLOR_TYPE_PALETTE, 1, [](Shape &s) { s.paletteSize = 2; });
    // Every index is 0 here, since a remainder by 1 is 0.
    add("palette 1, one entry", PNG_COLOR_TYPE_PALETTE, 1, [](Shape &s) { s.paletteSize = 1; });
    // Three of the four possible indices exist: alphas 0 and 37, then an opaque entry.
    add("palette 2, tRNS", PNG_COLOR_TYPE_PALETTE, 2, [](Shape &s) { s.paletteSize = 3; s.translucent = 2; });
    add("palette 4, Adam7", PNG_COLOR_TYPE_PALETTE, 4, [](Shape &s) { s.paletteSize = 11; s.interlaced = true; });
    add("palette 8, tRNS", PNG_COLOR_TYPE_PALETTE, 8, [](Shape &s) { s.paletteSize = 200; s.translucent = 30; });
    return rows;
}

} // namespace PngFixture
