/*
 * Wraps libdeflate and Zopfli for whole buffers and for pieces cut out of longer data. The plain
 * forms share one helper that differs only in the container. A piece with a window takes a detour:
 * compress window and piece together, read the tokens back, drop those of the window and write the
 * rest, falling back to the piece alone if that fails. The row sampling is separate and only thins
 * out input.
 */
#include "PngDeflate.h"

#include "PngDeflateTokens.h"
#include "PngDeflateWriter.h"
#include "PngZopfliParts.h"

#include <libdeflate.h>

#include <algorithm>
#include <memory>

namespace {

struct CompressorDeleter
{
    void operator()(libdeflate_compressor *c) const { libdeflate_free_compressor(c); }
};

QByteArray compressed(const QByteArray &data, int level, bool zlib)
{
    std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(libdeflate_alloc_compressor(level));
    // Allocation fails for a level outside libdeflate's range as well as for lack of memory.
    if (!compressor)
        return {};
    // The bound is the worst case for this size, so incompressible data still fits; a size of 0
    // would mean that it did not.
    const size_t bound = zlib ? libdeflate_zlib_compress_bound(compressor.get(), size_t(data.size()))
                              : libdeflate_deflate_compress_bound(compressor.get(), size_t(data.size()));
    QByteArray out(int(bound), '\0');
    const size_t size = zlib ? libdeflate_zlib_compress(compressor.get(), data.constData(), size_t(data.size()),
                                                        out.data(), size_t(out.size()))
                             : libdeflate_deflate_compress(compressor.get(), data.constData(), size_t(data.size()),
                                                           out.data(), size_t(out.size()));
    out.resize(int(size));
    return size ? out : QByteArray();
}

} // namespace

QByteArray PngDeflate::zlib(const QByteArray &data, int level)
{
    return compressed(data, level, true);
}

QByteArray PngDeflate::raw(const QByteArray &data, int level)
{
    return compressed(data, level, false);
}

// libdeflate takes no preset window: the window is deflated together with
// the piece, and the piece's matches and literals (some reaching back into
// the window) are written again without the window's.
QByteArray PngDeflate::raw(const QByteArray &data, qsizetype start, qsizetype end, int level)
{
    // For start 100000 the window begins at 67232; a start below 32768 gets whatever precedes it.
    const qsizetype from = std::max<qsizetype>(0, start - Window);
    const QByteArray piece = data.mid(start, end - start);
    // Only a piece at the very beginning has nothing before it.
    if (from == start)
        return raw(piece, level);
    const QByteArray withWindow = data.mid(from, end - from);
    const QByteArray deflated = raw(withWindow, level);
    PngDeflateTokens tokens;
    if (deflated.isEmpty() || !tokens.read(deflated))
        return raw(piece, level);
    // The first start - from bytes are the window's; its bytes are passed along because the tokens
    // refer to them.
    tokens.dropFirst(start - from, withWindow);
    return PngDeflateWriter::write(tokens.blocks(), piece.constData());
}

QByteArray PngDeflate::rawZopfli(const QByteArray &data, qsizetype start, qsizetype end, int iterations)
{
    PngZopfliParts parts(data, start, end, iterations, PngZopfliParts::countFor(end - start));
    // Every part has to be deflated before joined is called.
    for (int i = 0; i < parts.count(); ++i)
        parts.deflate(i);
    return parts.joined();
}

QByteArray PngDeflate::trialRows(const QByteArray &rows, int rowBytes, int maxBytes, int band)
{
    // A zero row length also leaves here, before it would divide below.
    if (rows.size() <= maxBytes || rowBytes == 0)
        return rows;
    // Rounded up: 1000000 bytes with a limit of 300000 give step 4, so with bands of 8 rows, rows
    // 0 to 7, 32 to 39 and so on are kept. Whole bands keep neighbouring rows together, which
    // matches between rows depend on.
    const int step = (rows.size() + maxBytes - 1) / maxBytes;
    const int height = rows.size() / rowBytes;
    QByteArray sample;
    sample.reserve(maxBytes + band * rowBytes);
    for (int y = 0; y < height; ++y) {
        if ((y / band) % step == 0)
            sample.append(rows.constData() + qsizetype(y) * rowBytes, rowBytes);
    }
    return sample;
}
