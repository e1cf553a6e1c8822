// libFuzzer entry: arbitrary bytes go the way of one batch file through the
// batch's own per-file function (guard, decode, road, encode, check, keep
// rule) with a road and settings chosen by the bytes. Whatever it hands back
// to be written must decode, in Qt's decoder as well as ours, to the pixels it
// stands for: the reduced picture on the lossy roads, exactly the input's
// samples on the lossless road and for a source kept losslessly.
#include "DecodeGuard.h"
#include "FileConversion.h"
#include "PngReader.h"

#include <QCoreApplication>
#include <QImage>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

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

// FNV-1a over the input: any change of the bytes picks a road afresh.
quint32 inputHash(const uint8_t *data, size_t size)
{
    quint32 hash = 2166136261u;
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ data[i]) * 16777619u;
    return hash;
}

ConversionOptions optionsFor(quint32 hash, QSize size)
{
    ConversionOptions options;
    options.colors = 1 + int((hash >> 4) % 256);
    options.dither = hash & 2;
    options.gray = hash & 1;
    const bool small = size.isValid() && qint64(size.width()) * size.height() <= HighFidelityCap;
    switch ((hash >> 12) % 3) {
    case 0:
        options.road = small ? FileResult::Road::HighFidelity : FileResult::Road::Classic;
        options.fidelityTarget = int(50 + (hash >> 14) % 51);
        break;
    case 1:
        options.road = FileResult::Road::Lossless;
        break;
    default:
        options.road = FileResult::Road::Classic;
        break;
    }
    // Effort 3 (Zopfli) would make each input slow; its deflate is no new decoding risk.
    options.effort = 1 + int((hash >> 20) % 2);
    options.cleanTransparent = hash & (1u << 22);
    options.keepMetadata = hash & (1u << 23);
    options.keptLossless = hash & (1u << 24);
    options.minFidelity = (hash & (1u << 25)) ? 101 : 0; // 101: every lossy result keeps its source
    return options;
}

// Qt's decoding at 16 bits per channel shows exactly the source's visible
// samples, and transparency where the source has it (our own check, inside
// the conversion, has already compared the colours under it too).
void checkExact(const QByteArray &png, const QByteArray &source)
{
    PngSamples samples;
    QString error;
    if (!PngReader(PixelCap).samples(source, samples, error))
        fail("a lossless result of a source our reader refuses");
    const QImage image = QImage::fromData(png, "png").convertToFormat(QImage::Format_RGBA64);
    if (image.size() != QSize(samples.width, samples.height))
        fail("lossless result of another size");
    std::vector<quint16> row(size_t(samples.width) * 4);
    for (int y = 0; y < samples.height; ++y) {
        samples.rgba16(y, row.data());
        const auto *got = reinterpret_cast<const quint16 *>(image.constScanLine(y));
        for (size_t i = 0; i < row.size(); i += 4) {
            const bool hidden = row[i + 3] == 0;
            if (hidden ? got[i + 3] != 0 : (got[i] != row[i] || got[i + 1] != row[i + 1] || got[i + 2] != row[i + 2]
                                            || got[i + 3] != row[i + 3]))
                fail("lossless result differs from the source in Qt's decoder");
        }
    }
}

void checkReduced(const QByteArray &png, const QImage &reduced)
{
    if (reduced.format() != QImage::Format_Indexed8 || reduced.colorCount() < 1 || reduced.colorCount() > 256)
        fail("reduced image is not an indexed picture of 1 to 256 colours");
    const QImage decoded = QImage::fromData(png, "png");
    if (decoded.isNull())
        fail("a lossy result Qt cannot decode");
    if (decoded.convertToFormat(QImage::Format_ARGB32) != reduced.convertToFormat(QImage::Format_ARGB32))
        fail("pixels differ after our encoder");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    // Qt's decoder, used as the independent check, complains about broken input by the thousand.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    const ConversionOptions options = optionsFor(inputHash(data, size), PngReader::declaredSize(bytes));
    // A budget of PixelCap pixels: anything larger is refused from its header.
    const FileConversion conversion(options, DecodeGuard(1, PixelCap), nullptr);
    const FileConversion::Result result = conversion.convert(bytes);
    if (!result.error.isEmpty() || result.encoded.isEmpty())
        return 0;
    if (qint64(result.picture.width()) * result.picture.height() > PixelCap)
        fail("decoded more pixels than the guard allowed");
    if (result.encoded.size() > bytes.size())
        fail("a file to be written larger than its source");
    if (options.road == FileResult::Road::Lossless || result.keptLossless) {
        if (options.road == FileResult::Road::Lossless && result.fidelity != 100)
            fail("a lossless result without fidelity 100");
        checkExact(result.encoded, bytes);
    } else {
        if (result.fidelity < 0 || result.fidelity > 100)
            fail("fidelity score out of range");
        checkReduced(result.encoded, result.picture);
    }
    return 0;
}
