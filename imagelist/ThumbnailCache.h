#pragma once

#include "ConversionOptions.h"

#include <QCache>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QVariant>

// The 48 x 48 thumbnails of the image list, kept per path and reused while the
// file keeps its size and modification time, so scrolling a long list decodes
// each file once. Files are decoded on a small pool of the cache's own, never
// on the thread that asks (the GUI thread).
class ThumbnailCache : public QObject
{
    Q_OBJECT
public:
    explicit ThumbnailCache(QObject *parent = nullptr);
    ~ThumbnailCache() override;

    // The thumbnail of the file as it is now (a null image when none can be
    // made); no value while it is decoded, and ready(path) follows.
    QVariant thumbnail(const QString &path);

    // The thumbnail made from the file's current content, bypassing the cache;
    // none for a picture the batch would refuse (only its header is decoded).
    static QImage makeThumbnail(const QString &path, int maxMegapixels = ConversionOptions().maxMegapixels);
    // Fits a decoded picture into the transparent 48 x 48 canvas.
    static QImage fitToCanvas(const QImage &picture);

signals:
    void ready(const QString &path);

private:
    // What a thumbnail was made from: the file's size and modification time.
    struct Stamp
    {
        qint64 size = -1;
        QDateTime modified;
        bool operator==(const Stamp &other) const { return size == other.size && modified == other.modified; }
    };
    struct Entry
    {
        Stamp stamp;
        QImage image;
    };

    void decode(const QString &path, const Stamp &stamp);
    void store(const QString &path, const Stamp &stamp, const QImage &image);

    QCache<QString, Entry> m_cache;
    // The files being decoded, as they were when asked for.
    QHash<QString, Stamp> m_pending;
    QThreadPool m_pool;
};
