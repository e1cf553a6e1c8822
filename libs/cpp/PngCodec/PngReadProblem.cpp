#include "PngReadProblem.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

namespace {

// Rows wider than this are not read: libpng's message is about the data,
// and such a header has been refused before it got here.
constexpr png_uint_32 MaxWidth = 1u << 20;

struct Reader
{
    const QByteArray &data;
    size_t at = 0;
    QString message;
};

void onError(png_structp read, png_const_charp message)
{
    auto *reader = static_cast<Reader *>(png_get_error_ptr(read));
    reader->message = QString::fromUtf8(message);
    png_longjmp(read, 1);
}

void onWarning(png_structp, png_const_charp)
{
}

void readData(png_structp read, png_bytep out, png_size_t length)
{
    auto *reader = static_cast<Reader *>(png_get_io_ptr(read));
    if (length > size_t(reader->data.size()) - reader->at)
        png_error(read, "Read Error");
    std::memcpy(out, reader->data.constData() + reader->at, length);
    reader->at += length;
}

// Reads every row into one row buffer; false with reader.message on an error.
bool readAll(png_structp read, png_infop info, Reader &reader)
{
    // Declared before the jump point: a longjmp must not skip a destructor.
    std::vector<png_byte> row;
    if (setjmp(png_jmpbuf(read)))
        return false;
    png_set_user_limits(read, MaxWidth, PNG_USER_HEIGHT_MAX);
    png_set_read_fn(read, &reader, &readData);
    png_read_info(read, info);
    const int passes = png_set_interlace_handling(read);
    png_read_update_info(read, info);
    row.resize(png_get_rowbytes(read, info));
    const png_uint_32 height = png_get_image_height(read, info);
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 y = 0; y < height; ++y)
            png_read_row(read, row.data(), nullptr);
    }
    png_read_end(read, nullptr);
    return true;
}

} // namespace

QString PngReadProblem::describe(const QByteArray &png)
{
    if (png.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(png.constData()), 0, 8) != 0)
        return QString();
    Reader reader{png, 0, QString()};
    png_structp read = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, &onError, &onWarning);
    png_infop info = read ? png_create_info_struct(read) : nullptr;
    const bool ok = info && readAll(read, info, reader);
    png_destroy_read_struct(&read, info ? &info : nullptr, nullptr);
    if (ok || reader.message.isEmpty())
        return QString();
    return QStringLiteral("libpng error: ") + reader.message;
}
