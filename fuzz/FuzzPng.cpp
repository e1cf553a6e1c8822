// libFuzzer entry: arbitrary bytes go the way of one batch file, decode,
// header guard, reduce on one road chosen by the bytes, encode with Qt's
// writer and with our PNG encoder (carrying the input's colour chunks), and
// decode again; the pixels written must be the pixels read back.
#include "ColorReducer.h"
#include "GrayImage.h"
#include "HighFidelityReducer.h"
#include "PngChunkCheck.h"
#include "PngChunks.h"
#include "PngEncoder.h"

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
// The high-fidelity road searches many palettes: only small pictures take it.
constexpr qint64 HighFidelityCap = 64 * 64;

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
    const int count = reduced.colorCount();
    if (count < 1 || count > 256)
        fail("palette size out of range");
    for (int y = 0; y < reduced.height(); ++y) {
        const uchar *line = reduced.constScanLine(y);
        for (int x = 0; x < reduced.width(); ++x) {
            if (line[x] >= count)
                fail("pixel index beyond the palette");
        }
    }
}

void checkDecodesTo(const QByteArray &png, const QImage &reduced, const char *what)
{
    const QImage decoded = QImage::fromData(png, "png");
    if (decoded.isNull())
        fail(what);
    if (decoded.convertToFormat(QImage::Format_ARGB32) != reduced.convertToFormat(QImage::Format_ARGB32))
        fail(what);
}

void checkQtWriter(const QImage &reduced, const PngChunks &chunks)
{
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setQuality(0);
    if (!writer.write(reduced))
        fail("Qt's writer failed on the reduced image");
    checkDecodesTo(encoded, reduced, "pixels differ after Qt's writer");
    const QByteArray carried = chunks.insertInto(encoded);
    if (carried.isEmpty())
        fail("colour chunks could not be put into Qt's PNG");
    // Colour chunks change how a viewer shows the pixels, never the pixels.
    checkDecodesTo(carried, reduced, "pixels differ after the colour chunks were carried");
}

void checkPngEncoder(const QImage &reduced, const PngChunks &chunks)
{
    const QByteArray encoded = PngEncoder::encode(reduced, chunks);
    if (encoded.isEmpty())
        fail("our encoder gave nothing for a reduced image");
    if (!PngEncoder::verify(encoded, reduced))
        fail("our encoder's own check refused its output");
    checkDecodesTo(encoded, reduced, "pixels differ after our encoder");
}

// FNV-1a over the input: any change of the bytes picks a road afresh.
quint32 inputHash(const uint8_t *data, size_t size)
{
    quint32 hash = 2166136261u;
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ data[i]) * 16777619u;
    return hash;
}

QImage reduce(const QImage &image, quint32 hash, int colors)
{
    const bool dither = hash & 2;
    const bool highFidelity = (hash >> 2) % 3 == 0 && qint64(image.width()) * image.height() <= HighFidelityCap;
    if (highFidelity) {
        MGraphX::HighFidelityReducer reducer(image);
        reducer.setDither(dither);
        reducer.setTarget(int(50 + (hash >> 12) % 51));
        const QImage reduced = reducer.reduce(colors);
        if (reducer.fidelity() < 0 || reducer.fidelity() > 100)
            fail("fidelity score out of range");
        return reduced;
    }
    MGraphX::ColorReducer reducer(image);
    reducer.setDither(dither);
    return reducer.reduce(colors);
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
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    const PngChunks chunks = PngChunks::fromPng(bytes);
    const QImage image = guardedDecode(bytes);
    if (image.isNull())
        return 0;
    // One road per input (classic or high fidelity, colour or gray, dithered
    // or not, 1 to 256 colours), chosen by the bytes, so every road and
    // count gets its turn.
    const quint32 hash = inputHash(data, size);
    const int colors = 1 + int((hash >> 4) % 256);
    const QImage source = (hash & 1) ? grayInput(image) : image;
    const QImage reduced = reduce(source, hash, colors);
    checkIndexed(source, reduced);
    checkQtWriter(reduced, chunks);
    checkPngEncoder(reduced, chunks);
    return 0;
}
