/*
 * Answers thumbnail requests from a cache keyed by path and decodes the misses on worker threads.
 * A worker touches neither m_cache nor m_pending: its image comes back as a queued call on the
 * object's own thread, where store() files it and emits ready. Null images are cached as well, so
 * a file that gives no picture is not decoded again at each repaint.
 */
#include "ThumbnailCache.h"

#include "ConversionSettings.h"
#include "DecodeGuard.h"
#include "MemoryBudget.h"
#include "PngChunkCheck.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

namespace {

constexpr int kThumbnailSide = 48;
constexpr int kDecodeSide = 130;
// About 3,500 thumbnails of 9 KB each.
constexpr int kCacheKilobytes = 32 * 1024;
// Few threads: the list stays quick to fill while a batch may start beside it.
constexpr int kDecodeThreads = 2;

QImage::Format canvasFormat(const QImage &picture)
{
    // Formats without alpha cannot hold the transparent margins, and indexed
    // formats cannot be painted on.
    if (picture.hasAlphaChannel() && picture.format() > QImage::Format_Indexed8)
        return picture.format();
    return QImage::Format_ARGB32_Premultiplied;
}

} // namespace

ThumbnailCache::ThumbnailCache(QObject *parent)
    : QObject(parent)
    , m_cache(kCacheKilobytes)
{
    m_pool.setMaxThreadCount(kDecodeThreads);
}

ThumbnailCache::~ThumbnailCache()
{
    // Decodes not yet started are dropped and running ones awaited, because their lambdas use this
    // object.
    m_pool.clear();
    m_pool.waitForDone();
}

QVariant ThumbnailCache::thumbnail(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return QImage();
    const Stamp stamp{info.size(), info.lastModified()};
    if (const Entry *entry = m_cache.object(path)) {
        if (entry->stamp == stamp)
            return entry->image;
    }
    const auto pending = m_pending.constFind(path);
    // A request with the same stamp waits for the decode under way; a file that has changed since
    // gets a new one.
    if (pending == m_pending.constEnd() || !(*pending == stamp))
        decode(path, stamp);
    return QVariant();
}

void ThumbnailCache::decode(const QString &path, const Stamp &stamp)
{
    m_pending.insert(path, stamp);
    // Read before the task starts and passed by value, so the worker does not consult the
    // settings.
    const int maxMegapixels = ConversionSettings::maxMegapixels();
    m_pool.start([this, path, stamp, maxMegapixels] {
        const QImage image = makeThumbnail(path, maxMegapixels);
        QMetaObject::invokeMethod(this, [this, path, stamp, image] { store(path, stamp, image); },
                                  Qt::QueuedConnection);
    });
}

void ThumbnailCache::store(const QString &path, const Stamp &stamp, const QImage &image)
{
    // A later decode of a changed file is still to come.
    const auto pending = m_pending.constFind(path);
    if (pending != m_pending.constEnd() && *pending == stamp)
        m_pending.erase(pending);
    // In kilobytes, plus one so that a null image also has a cost: 48 x 48 x 4 = 9216 bytes give 9
    // + 1 = 10.
    const int cost = int(image.sizeInBytes() / 1024) + 1;
    // The cache owns the entry and may evict it. An image with an outdated stamp is stored too,
    // but thumbnail() compares stamps and passes it over.
    m_cache.insert(path, new Entry{stamp, image}, cost);
    emit ready(path);
}

QImage ThumbnailCache::makeThumbnail(const QString &path, int maxMegapixels)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QImage();
    const QByteArray bytes = file.readAll();
    // A chunk declaring gigabytes would make the decoder allocate them even for the size.
    if (!PngChunkCheck::problem(bytes).isEmpty())
        return QImage();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize full = reader.size();
    if (full.isEmpty())
        return QImage();
    // The batch refuses such a picture; the list does not decode it either.
    if (!DecodeGuard(maxMegapixels, MemoryBudget::defaultPixels()).refusal(full).isEmpty())
        return QImage();
    // The longer side becomes 130 and the other follows: 2600 x 1300 has a factor of 0.05 and is
    // read as 130 x 65.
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
    // Keeping the aspect ratio brings one side to 48, so at most the other needs centring: 130 x
    // 65 becomes 48 x 24, drawn at y = 12.
    if (scaled.width() < kThumbnailSide)
        at.setX((kThumbnailSide - scaled.width()) / 2);
    else if (scaled.height() < kThumbnailSide)
        at.setY((kThumbnailSide - scaled.height()) / 2);
    QPainter painter(&canvas);
    painter.drawImage(at, scaled);
    return canvas;
}
