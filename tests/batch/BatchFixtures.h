#pragma once

#include "TestFiles.h"

// Files and pictures the batch tests are made of.

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>
#include <QtTest>

#include <cmath>

namespace BatchFixtures {

// quality 100 stores the pixels without compression, as some exporters do.
inline QByteArray pngBytes(const QImage &image, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG", quality);
    return bytes;
}

// Many colours: the reduced file is much smaller than this source.
inline QImage colorImage(int width, int height, quint32 seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, int(random.bounded(256))));
    return image;
}

// A soft round glow whose alpha stays below 127: the classic road leaves
// nothing of it, the high-fidelity road keeps it.
inline QImage glowImage(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    const double centre = size / 2.0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double d = std::hypot(x - centre, y - centre) / centre;
            image.setPixel(x, y, qRgba(255, 200, 80 + x * 60 / size, qBound(0, int(120 * (1 - d)), 255)));
        }
    return image;
}

} // namespace BatchFixtures
