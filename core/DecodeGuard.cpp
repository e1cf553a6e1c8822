#include "DecodeGuard.h"

#include "DecoderMessages.h"
#include "PngChunkCheck.h"
#include "SourceFile.h"

#include <QFile>
#include <QImageReader>

DecodeGuard::DecodeGuard(int maxMegapixels, qint64 budgetPixels)
    : m_maxMegapixels(maxMegapixels)
    , m_budgetPixels(budgetPixels)
{
}

QString DecodeGuard::check(const QString &path, QSize &size) const
{
    size = QSize();
    SourceFile source;
    if (!source.open(path))
        return source.errorString();
    QFile file;
    if (!file.open(source.descriptor(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return tr("cannot be read (%1)").arg(file.errorString());
    // A chunk declaring more than the file holds makes even the header
    // reader allocate it.
    const QString chunks = RAVedavUvudo::PngChunkCheck::problem(file);
    if (!chunks.isEmpty())
        return tr("not a readable PNG image (%1)").arg(chunks);
    {
        const DecoderMessages quiet;
        size = QImageReader(&file).size();
    }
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
