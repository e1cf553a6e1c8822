/*
 * Turns PNG bytes into a QImage laid out like Qt's own or into raw stored samples, through one
 * libpng decode in two steps. start() reads the header and lets a callback choose the
 * transformations, the caller then allocates a buffer to match, and finish() fills it through row
 * pointers. Both steps report errors by a jump, so the buffers belong to the callers, whose frames
 * the jump does not cross. The layout must be settled before finish(), because libpng writes
 * directly into the final pixels.
 */
#include "PngReader.h"

#include <QtEndian>

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <new>

namespace {

// The terminating zero makes this array nine bytes long, so comparisons pass 8 and not sizeof.
const char Signature[] = "\x89PNG\r\n\x1a\n";

// The libpng read state of one decode. Its functions with a jump point keep
// only trivially destructible locals: libpng reports errors by a longjmp.
class Decoder
{
public:
    // Keeps a reference, so the bytes must outlive the decoder. If either libpng struct cannot be
    // created, m_info stays null and start() reports it.
    Decoder(const QByteArray &png, qint64 maxPixels)
        : m_png(png)
        , m_maxPixels(maxPixels)
    {
        m_read = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, &Decoder::onError, &Decoder::onWarning);
        if (m_read)
            m_info = png_create_info_struct(m_read);
    }
    ~Decoder() { png_destroy_read_struct(&m_read, m_info ? &m_info : nullptr, nullptr); }
    // libpng holds this object's address for its callbacks and the destructor frees both structs;
    // a copy would leave the callbacks on the old object and free the structs twice.
    Decoder(const Decoder &) = delete;
    Decoder &operator=(const Decoder &) = delete;

    png_structp read() const { return m_read; }
    png_infop info() const { return m_info; }
    QString error() const
    {
        return m_message.isEmpty() ? QString() : QStringLiteral("libpng error: ") + QString::fromUtf8(m_message);
    }

    // Reads every chunk up to the image data and lets setup() choose the
    // transformations (it must not fail); false on an error.
    template <typename Setup>
    bool start(Setup setup)
    {
        if (!m_info) {
            m_message = "Out of memory";
            return false;
        }
        // An error in any libpng call below comes back here with a non-zero value, after onError()
        // has stored the message. finish() needs a jump point of its own, since this one dies when
        // start() returns.
        if (setjmp(png_jmpbuf(m_read)))
            return false;
        // Neither side can exceed the pixel count of a non-empty picture, so maxPixels also bounds
        // each side. With a limit of 1000000, a 2000000 x 1 header is refused by libpng itself,
        // while 2000 x 1000 gets through and fails the product test below.
        const png_uint_32 side = png_uint_32(qBound<qint64>(1, m_maxPixels, PNG_UINT_31_MAX));
        png_set_user_limits(m_read, side, side);
        png_set_chunk_malloc_max(m_read, PngReader::ChunkLimit);
        png_set_chunk_cache_max(m_read, 1000);
        // As Qt's reader does: a stream whose window size is declared wrongly is still read.
        png_set_option(m_read, PNG_MAXIMUM_INFLATE_WINDOW, PNG_OPTION_ON);
        png_set_read_fn(m_read, this, &Decoder::readData);
        png_read_info(m_read, m_info);
        // Multiplied in 64 bits, as two 31-bit sides would overflow 32. Using png_error gives this
        // refusal the same way out as libpng's own errors.
        if (qint64(png_get_image_width(m_read, m_info)) * png_get_image_height(m_read, m_info) > m_maxPixels)
            png_error(m_read, "Image exceeds the pixel limit");
        setup(m_read, m_info);
        // Inside setup() the getters describe the file; from here on info describes the
        // transformed rows, so a 2-bit picture with packing now reports depth 8.
        png_read_update_info(m_read, m_info);
        return true;
    }

    // Reads the rows (every pass) into rows[0 .. height) and the chunks after them.
    bool finish(png_bytep *rows)
    {
        if (setjmp(png_jmpbuf(m_read)))
            return false;
        png_read_image(m_read, rows);
        // Also reads what follows the pixels, so an error there fails the decode although every
        // row is already filled.
        png_read_end(m_read, nullptr);
        return true;
    }

private:
    // libpng requires this handler not to return. The text is copied before the jump, because
    // libpng may have built it in a frame that the jump abandons.
    static void onError(png_structp read, png_const_charp message)
    {
        auto *self = static_cast<Decoder *>(png_get_error_ptr(read));
        self->m_message = QByteArray(message);
        png_longjmp(read, 1);
    }

    static void onWarning(png_structp, png_const_charp) {}

    static void readData(png_structp read, png_bytep out, png_size_t length)
    {
        auto *self = static_cast<Decoder *>(png_get_io_ptr(read));
        // Compares with what is left instead of adding to m_at, so a large length cannot wrap.
        // m_at never passes the size, which keeps the subtraction from going below zero. A cut-off
        // file ends here: with 10 bytes left, a request for 12 fails.
        if (length > size_t(self->m_png.size()) - self->m_at)
            png_error(read, "Read Error");
        std::memcpy(out, self->m_png.constData() + self->m_at, length);
        self->m_at += length;
    }

    const QByteArray &m_png;
    const qint64 m_maxPixels;
    size_t m_at = 0;
    QByteArray m_message;
    png_structp m_read = nullptr;
    png_infop m_info = nullptr;
};

// What must be known before the image is allocated: the QImage format whose scan lines take
// libpng's transformed rows unchanged, and a colour table that stays empty for direct colour.
struct QtLayout
{
    QImage::Format format = QImage::Format_Invalid;
    QVector<QRgb> colors;
};

// An even ramp from black to white: a count of 4 gives 0, 85, 170 and 255. The tRNS key is a
// stored gray value and therefore also an index, so that one entry turns transparent. count must
// be at least 2, or the division fails.
QVector<QRgb> grayTable(int count, png_structp read, png_infop info)
{
    QVector<QRgb> colors;
    for (int i = 0; i < count; ++i) {
        const int c = i * 255 / (count - 1);
        colors.append(qRgba(c, c, c, 0xff));
    }
    png_color_16p key = nullptr;
    if (png_get_tRNS(read, info, nullptr, nullptr, &key) && key && key->gray < count)
        colors[key->gray] = 0;
    return colors;
}

// tRNS may list fewer alphas than PLTE has colours, and the rest are opaque. Entries asked for
// beyond the palette stay 0, transparent black.
QVector<QRgb> paletteTable(int count, png_structp read, png_infop info)
{
    png_colorp palette = nullptr;
    int entries = 0;
    png_get_PLTE(read, info, &palette, &entries);
    png_bytep alpha = nullptr;
    int alphas = 0;
    if (!png_get_tRNS(read, info, &alpha, &alphas, nullptr) || !alpha)
        alphas = 0;
    QVector<QRgb> colors(count, 0);
    for (int i = 0; i < qMin(count, entries); ++i)
        colors[i] = qRgba(palette[i].red, palette[i].green, palette[i].blue, i < alphas ? alpha[i] : 0xff);
    return colors;
}

// The transformations and layout with which Qt's PNG reader turns each kind
// of PNG into a QImage; the lossy roads have always started from these pixels.
QtLayout qtLayout(png_structp read, png_infop info)
{
    QtLayout layout;
    const int depth = png_get_bit_depth(read, info);
    const int type = png_get_color_type(read, info);
    const bool trns = png_get_valid(read, info, PNG_INFO_tRNS);
    png_set_interlace_handling(read);
    int paletteSize = 0;
    png_colorp palette = nullptr;
    png_get_PLTE(read, info, &palette, &paletteSize);
    if (type == PNG_COLOR_TYPE_GRAY && depth == 1) {
        // Inverting makes a stored 0, black, arrive as index 1. That is why the table puts white
        // first and why a key of 0 clears entry 1.
        png_set_invert_mono(read);
        layout.format = QImage::Format_Mono;
        layout.colors = {qRgb(255, 255, 255), qRgb(0, 0, 0)};
        png_color_16p key = nullptr;
        if (png_get_tRNS(read, info, nullptr, nullptr, &key) && key) {
            if (key->gray == 0)
                layout.colors[1] = qRgba(0, 0, 0, 0);
            else if (key->gray == 1)
                layout.colors[0] = qRgba(255, 255, 255, 0);
        }
    } else if (type == PNG_COLOR_TYPE_GRAY && depth == 16 && trns) {
        // Expanding turns the colour key into a real alpha channel, and the gray is then copied to
        // three channels, which gives the four 16-bit values of an RGBA64 pixel. PNG stores them
        // big-endian, hence the swap.
        png_set_expand(read);
        png_set_gray_to_rgb(read);
        layout.format = QImage::Format_RGBA64;
        if (QSysInfo::ByteOrder == QSysInfo::LittleEndian)
            png_set_swap(read);
    } else if (type == PNG_COLOR_TYPE_GRAY && depth == 16) {
        layout.format = QImage::Format_Grayscale16;
        if (QSysInfo::ByteOrder == QSysInfo::LittleEndian)
            png_set_swap(read);
    } else if (type == PNG_COLOR_TYPE_GRAY && depth == 8 && !trns) {
        layout.format = QImage::Format_Grayscale8;
    } else if (type == PNG_COLOR_TYPE_GRAY) {
        // Indexed8 needs one byte per pixel. Packing only spreads the bits and does not scale
        // them, so a 2-bit 3 stays index 3 and fits the table.
        if (depth < 8)
            png_set_packing(read);
        layout.format = QImage::Format_Indexed8;
        layout.colors = grayTable(depth < 8 ? 1 << depth : 256, read, info);
    } else if (type == PNG_COLOR_TYPE_PALETTE && png_get_valid(read, info, PNG_INFO_PLTE) && paletteSize <= 256) {
        // One-bit rows stay packed, since Format_Mono also puts the leftmost pixel in the highest
        // bit.
        if (depth != 1)
            png_set_packing(read);
        layout.format = depth == 1 ? QImage::Format_Mono : QImage::Format_Indexed8;
        layout.colors = paletteTable(depth == 1 ? 2 : paletteSize, read, info);
        // A new 1-bit QImage starts black and white; the palette overwrites what it has.
        if (depth == 1 && paletteSize < 2)
            layout.colors[1] = qRgb(255, 255, 255);
    } else if (depth == 16) {
        layout.format = QImage::Format_RGBA64;
        if (!(type & PNG_COLOR_MASK_ALPHA) && !trns) {
            // Without alpha a pixel has only 6 bytes here; the filler adds the fourth 16-bit value
            // that RGBX64 expects.
            png_set_filler(read, 0xffff, PNG_FILLER_AFTER);
            layout.format = QImage::Format_RGBX64;
        }
        if (!(type & PNG_COLOR_MASK_COLOR))
            png_set_gray_to_rgb(read);
        if (QSysInfo::ByteOrder == QSysInfo::LittleEndian)
            png_set_swap(read);
    } else {
        // Mainly 8-bit RGB, RGBA and gray with alpha get here, all brought to 4 bytes per pixel.
        // Expanding also turns a colour key into alpha, so keyed pictures need no filler.
        png_set_expand(read);
        if (type == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_gray_to_rgb(read);
        layout.format = QImage::Format_ARGB32;
        if (!(type & PNG_COLOR_MASK_ALPHA) && !trns) {
            png_set_filler(read, 0xff,
                           QSysInfo::ByteOrder == QSysInfo::BigEndian ? PNG_FILLER_BEFORE : PNG_FILLER_AFTER);
            layout.format = QImage::Format_RGB32;
        }
        if (QSysInfo::ByteOrder == QSysInfo::BigEndian)
            png_set_swap_alpha(read);
    }
    // The 32-bit formats are whole words, so blue comes first in little-endian memory while libpng
    // delivers red first. The 64-bit formats keep red first on every machine and must not be
    // swapped.
    if (QSysInfo::ByteOrder == QSysInfo::LittleEndian && layout.format != QImage::Format_RGBA64
        && layout.format != QImage::Format_RGBX64)
        png_set_bgr(read);
    return layout;
}

// Qt maps indexes past the palette to entry 0.
void clampIndexes(QImage &image)
{
    const int count = image.colorCount();
    for (int y = 0; y < image.height(); ++y) {
        uchar *line = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            // The bit depth can allow more values than the palette has: with 5 colours at 4 bits,
            // indexes 5 to 15 can occur, and each becomes 0.
            if (line[x] >= count)
                line[x] = 0;
        }
    }
}

// Runs as the setup step of start(), while info still describes the file. Samples are only
// unpacked to bytes and put in native byte order; nothing is expanded or scaled, so the values
// remain those stored.
void readSampleLayout(png_structp read, png_infop info, PngSamples &out)
{
    out.width = int(png_get_image_width(read, info));
    out.height = int(png_get_image_height(read, info));
    out.depth = png_get_bit_depth(read, info);
    out.colorType = png_get_color_type(read, info);
    out.interlaced = png_get_interlace_type(read, info) != PNG_INTERLACE_NONE;
    png_colorp palette = nullptr;
    int entries = 0;
    if (png_get_PLTE(read, info, &palette, &entries))
        out.palette = paletteTable(entries, read, info);
    png_color_16p key = nullptr;
    // For a palette picture tRNS is a list of alphas, which paletteTable() has already merged, so
    // only other types can have a key.
    if (out.colorType != PngSamples::Palette && png_get_tRNS(read, info, nullptr, nullptr, &key) && key) {
        out.hasKey = true;
        out.key[0] = out.colorType == PngSamples::Gray ? key->gray : key->red;
        out.key[1] = key->green;
        out.key[2] = key->blue;
    }
    png_set_interlace_handling(read);
    if (out.depth < 8)
        png_set_packing(read);
    if (out.depth == 16 && QSysInfo::ByteOrder == QSysInfo::LittleEndian)
        png_set_swap(read);
}

} // namespace

PngReader::PngReader(qint64 maxPixels)
    : m_maxPixels(maxPixels)
{
}

bool PngReader::hasSignature(const QByteArray &bytes)
{
    return bytes.size() >= 8 && std::memcmp(bytes.constData(), Signature, 8) == 0;
}

QSize PngReader::declaredSize(const QByteArray &bytes)
{
    // The signature fills bytes 0 to 7, the IHDR length of 13 and the chunk name bytes 8 to 15,
    // width starts at 16 and height at 20; so 24 bytes are enough.
    if (!hasSignature(bytes) || bytes.size() < 24 || std::memcmp(bytes.constData() + 8, "\0\0\0\x0dIHDR", 8) != 0)
        return QSize();
    const quint32 width = qFromBigEndian<quint32>(bytes.constData() + 16);
    const quint32 height = qFromBigEndian<quint32>(bytes.constData() + 20);
    // PNG limits both to 2^31 - 1; anything else is left to the decoder to refuse.
    if (width == 0 || height == 0 || width > 0x7fffffffu || height > 0x7fffffffu)
        return QSize();
    return QSize(int(width), int(height));
}

QImage PngReader::image(const QByteArray &png, QString &error) const
{
    error.clear();
    // Leaves error empty: a null image without a message means the data is not PNG at all.
    if (!hasSignature(png))
        return QImage();
    Decoder decoder(png, m_maxPixels);
    QtLayout layout;
    if (!decoder.start([&layout](png_structp read, png_infop info) { layout = qtLayout(read, info); })) {
        error = decoder.error();
        return QImage();
    }
    QImage image(int(png_get_image_width(decoder.read(), decoder.info())),
                 int(png_get_image_height(decoder.read(), decoder.info())), layout.format);
    // QImage reports a failed allocation only by being null. It is thrown, so that it is not taken
    // for an error in the data.
    if (image.isNull())
        throw std::bad_alloc();
    if (!layout.colors.isEmpty())
        image.setColorTable(layout.colors);
    // QImage pads its lines to 4 bytes, so each row needs its own pointer from scanLine().
    std::vector<png_bytep> rows(size_t(image.height()));
    for (int y = 0; y < image.height(); ++y)
        rows[size_t(y)] = image.scanLine(y);
    if (!decoder.finish(rows.data())) {
        error = decoder.error();
        return QImage();
    }
    // Gray Indexed8 pictures need no clamping, because grayTable() covers every value their depth
    // can hold.
    if (layout.format == QImage::Format_Indexed8 && png_get_color_type(decoder.read(), decoder.info()) == PNG_COLOR_TYPE_PALETTE)
        clampIndexes(image);
    return image;
}

bool PngReader::samples(const QByteArray &png, PngSamples &out, QString &error) const
{
    error.clear();
    out = PngSamples();
    if (!hasSignature(png))
        return false;
    Decoder decoder(png, m_maxPixels);
    if (!decoder.start([&out](png_structp read, png_infop info) { readSampleLayout(read, info, out); })) {
        error = decoder.error();
        return false;
    }
    // start() has filled in the size, depth and colour type on which rowBytes() and row() depend,
    // so the buffer cannot be sized any earlier.
    out.data.resize(out.rowBytes() * size_t(out.height));
    std::vector<png_bytep> rows(size_t(out.height));
    for (int y = 0; y < out.height; ++y)
        rows[size_t(y)] = out.row(y);
    if (!decoder.finish(rows.data())) {
        error = decoder.error();
        out = PngSamples();
        return false;
    }
    return true;
}
