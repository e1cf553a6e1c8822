#include "ThumbnailCache.h"

#include "ConversionSettings.h"
#include "DecodeGuard.h"
#include "MemoryBudget.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

namespace {

constexpr int kThumbnailSide = 48;
constexpr int kDecodeSide = 130;
// About 3,500 thumbnails of 9 KB each.
constexpr int kCacheKilobytes = 32 * 1024;

QImage::Format canvasFormat(const QImage &picture)
{
    // Formats without alpha cannot hold the transparent margins, and indexed
    // formats cannot be painted on.
    if (picture.hasAlphaChannel() && picture.format() > QImage::Format_Indexed8)
        return picture.format();
    return QImage::Format_ARGB32_Premultiplied;
}

} // namespace

ThumbnailCache::ThumbnailCache()
    : m_cache(kCacheKilobytes)
{
}

QImage ThumbnailCache::thumbnail(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return QImage();
    const qint64 size = info.size();
    const QDateTime modified = info.lastModified();
    if (const Entry *entry = m_cache.object(path)) {
        if (entry->size == size && entry->modified == modified)
            return entry->image;
    }
    const QImage image = makeThumbnail(path, ConversionSettings::options().maxMegapixels);
    const int cost = int(image.sizeInBytes() / 1024) + 1;
    m_cache.insert(path, new Entry{size, modified, image}, cost);
    return image;
}

QImage ThumbnailCache::makeThumbnail(const QString &path, int maxMegapixels)
{
    QImageReader reader(path);
    const QSize full = reader.size();
    if (full.isEmpty())
        return QImage();
    // The batch refuses such a picture; the list does not decode it either.
    if (!DecodeGuard(maxMegapixels, MemoryBudget::defaultPixels()).refusal(full).isEmpty())
        return QImage();
    const int longer = full.width() > full.height() ? full.width() : full.height();
    const double factor = double(kDecodeSide) / longer;
    reader.setScaledSize(QSize(qRound(full.width() * factor), qRound(full.height() * factor)));
    return fitToCanvas(reader.read());
}

QImage ThumbnailCache::fitToCanvas(const QImage &picture)
{
    if (picture.isNull())
        return QImage();
    const QImage scaled = picture.scaled(kThumbnailSide, kThumbnailSide, Qt::KeepAspectRatio,
                                         Qt::SmoothTransformation);
    QImage canvas(kThumbnailSide, kThumbnailSide, canvasFormat(picture));
    canvas.fill(QColor(100, 100, 100, 0));
    QPoint at(0, 0);
    if (scaled.width() < kThumbnailSide)
        at.setX((kThumbnailSide - scaled.width()) / 2);
    else if (scaled.height() < kThumbnailSide)
        at.setY((kThumbnailSide - scaled.height()) / 2);
    QPainter painter(&canvas);
    painter.drawImage(at, scaled);
    return canvas;
}
