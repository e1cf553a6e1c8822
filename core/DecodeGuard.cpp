#include "DecodeGuard.h"

#include "PngReader.h"
#include "SourceFile.h"

DecodeGuard::DecodeGuard(int maxMegapixels, qint64 budgetPixels)
    : m_maxMegapixels(maxMegapixels)
    , m_budgetPixels(budgetPixels)
{
}

DecodeGuard DecodeGuard::forOptions(const ConversionOptions &options, qint64 budgetPixels)
{
    return DecodeGuard(options.maxMegapixels, MemoryBudget::forRoad(budgetPixels, options));
}

QString DecodeGuard::readSize(const QString &path, QSize &size)
{
    size = QSize();
    SourceFile source;
    if (!source.open(path))
        return source.errorString();
    // A PNG's size is in its first chunk: read here, without a decoder, which
    // would first take in every chunk before the image data. Anything else is
    // never decoded, so it has no size.
    QByteArray header;
    if (!source.readStart(header, 24))
        return source.errorString();
    size = PngReader::declaredSize(header);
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
