#include "DecodeGuard.h"

#include "DecoderMessages.h"
#include "SourceFile.h"

#include <QFile>
#include <QImageReader>
#include <QtEndian>

#include <cstring>
#include <unistd.h>

namespace {

// Signature, then the IHDR chunk's length and type, then width and height.
constexpr int PngHeaderBytes = 24;
const char PngStart[] = "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR";

// The size a PNG's IHDR declares; invalid when the data does not start like a PNG.
QSize pngHeaderSize(const char *header, ssize_t length)
{
    if (length < PngHeaderBytes || std::memcmp(header, PngStart, 16) != 0)
        return QSize();
    const quint32 width = qFromBigEndian<quint32>(header + 16);
    const quint32 height = qFromBigEndian<quint32>(header + 20);
    // PNG limits both to 2^31 - 1; anything else is left to the decoder to refuse.
    if (width == 0 || height == 0 || width > 0x7fffffffu || height > 0x7fffffffu)
        return QSize();
    return QSize(int(width), int(height));
}

} // namespace

DecodeGuard::DecodeGuard(int maxMegapixels, qint64 budgetPixels)
    : m_maxMegapixels(maxMegapixels)
    , m_budgetPixels(budgetPixels)
{
}

QString DecodeGuard::readSize(const QString &path, QSize &size)
{
    size = QSize();
    SourceFile source;
    if (!source.open(path))
        return source.errorString();
    char header[PngHeaderBytes];
    const ssize_t length = ::pread(source.descriptor(), header, sizeof header, 0);
    if (length >= 8 && std::memcmp(header, PngStart, 8) == 0) {
        // A PNG's size is in its first chunk: read here, without a decoder,
        // which would first take in every chunk before the image data.
        size = pngHeaderSize(header, length);
    } else {
        QFile file;
        if (!file.open(source.descriptor(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
            return tr("cannot be read (%1)").arg(file.errorString());
        const DecoderMessages quiet;
        size = QImageReader(&file).size();
    }
    return QString();
}

QString DecodeGuard::refusal(const QSize &size) const
{
    if (!size.isValid())
        return QString();
    const qint64 pixels = qint64(size.width()) * size.height();
    if (pixels > qint64(m_maxMegapixels) * 1000000)
        return tr("is %1 × %2 pixels, over the cap of %3 megapixels")
            .arg(size.width())
            .arg(size.height())
            .arg(m_maxMegapixels);
    if (pixels > m_budgetPixels)
        return tr("is %1 × %2 pixels, more than the memory budget of %3 megapixels")
            .arg(size.width())
            .arg(size.height())
            .arg(m_budgetPixels / 1000000);
    return QString();
}
