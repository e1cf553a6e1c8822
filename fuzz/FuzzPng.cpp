// libFuzzer entry: arbitrary bytes go the way of one batch file, decode,
// header guard, reduce on every road, encode, and decode again; the pixels
// written must be the pixels read back.
#include "ColorReducer.h"
#include "GrayImage.h"
#include "PngChunkCheck.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Small, so that each input stays fast; the guard itself is what is tested.
constexpr qint64 PixelCap = 512 * 512;

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "lumo-fuzz-png: %s\n", what);
    std::abort();
}

// Checks the chunks, then reads the header and decodes only what passes the
// pixel cap.
QImage guardedDecode(const QByteArray &data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    if (!RAVedavUvudo::PngChunkCheck::problem(buffer).isEmpty())
        return QImage();
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid() || qint64(size.width()) * size.height() > PixelCap)
        return QImage();
    QImage image = reader.read();
    if (!image.isNull() && qint64(image.width()) * image.height() > PixelCap)
        fail("decoded more pixels than the header allowed");
    return image;
}

// What the batch hands the gray road: a 32-bit image.
QImage grayInput(const QImage &image)
{
    QImage wide = image;
    const QImage::Format format = image.format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32
        && format != QImage::Format_ARGB32_Premultiplied)
        wide = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    return MGraphX::grayImage(wide);
}

void checkIndexed(const QImage &source, const QImage &reduced)
{
    if (reduced.format() != QImage::Format_Indexed8)
        fail("reduced image is not indexed");
    if (reduced.size() != source.size())
        fail("reduced image changed size");
    const int colors = reduced.colorCount();
    if (colors < 1 || colors > 256)
        fail("palette size out of range");
    for (int y = 0; y < reduced.height(); ++y) {
        const uchar *line = reduced.constScanLine(y);
        for (int x = 0; x < reduced.width(); ++x) {
            if (line[x] >= colors)
                fail("pixel index beyond the palette");
        }
    }
}

void checkRoundTrip(const QImage &reduced)
{
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setQuality(0);
    if (!writer.write(reduced))
        fail("encoding the reduced image failed");
    const QImage decoded = QImage::fromData(encoded, "png");
    if (decoded.isNull())
        fail("the written PNG does not decode");
    if (decoded.convertToFormat(QImage::Format_ARGB32) != reduced.convertToFormat(QImage::Format_ARGB32))
        fail("pixels differ after the round trip");
}

void reduceRoad(const QImage &image, int colors, bool dither)
{
    MGraphX::ColorReducer reducer(image);
    reducer.setDither(dither);
    const QImage reduced = reducer.reduce(colors);
    checkIndexed(image, reduced);
    checkRoundTrip(reduced);
}

// FNV-1a over the input: any change of the bytes picks a road afresh.
quint32 inputHash(const uint8_t *data, size_t size)
{
    quint32 hash = 2166136261u;
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ data[i]) * 16777619u;
    return hash;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    // The decoder's complaints about broken input are expected by the thousand.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QImage image = guardedDecode(QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size)));
    if (image.isNull())
        return 0;
    // One road per input (colour or gray, dithered or not, 1 to 256
    // colours), chosen by the bytes, so every road and count gets its turn.
    const quint32 hash = inputHash(data, size);
    const bool gray = hash & 1;
    const bool dither = hash & 2;
    const int colors = 1 + int((hash >> 2) % 256);
    reduceRoad(gray ? grayInput(image) : image, colors, dither);
    return 0;
}
