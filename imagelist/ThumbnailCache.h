#pragma once

#include <QCache>
#include <QDateTime>
#include <QImage>
#include <QString>

#include "ConversionOptions.h"

// The 48 x 48 thumbnails of the image list, kept per path and reused while the
// file keeps its size and modification time, so scrolling a long list decodes
// each file once.
class ThumbnailCache
{
public:
    ThumbnailCache();

    QImage thumbnail(const QString &path);

    // The thumbnail made from the file's current content, bypassing the cache;
    // none for a picture over the cap (only its header is read).
    static QImage makeThumbnail(const QString &path, int maxMegapixels = ConversionOptions().maxMegapixels);
    // Fits a decoded picture into the transparent 48 x 48 canvas.
    static QImage fitToCanvas(const QImage &picture);

private:
    struct Entry
    {
        qint64 size;
        QDateTime modified;
        QImage image;
    };

    QCache<QString, Entry> m_cache;
};
