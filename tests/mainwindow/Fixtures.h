#pragma once

// Small pictures and broken files made on the fly for the main window tests.

#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QString>

namespace Fixtures {

inline QString writePng(const QString &path, int width, int height, QColor color = Qt::red)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    image.save(path, "PNG");
    return path;
}

inline QString writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
    return path;
}

// A PNG whose header is intact but whose pixel data is cut off.
inline QString writeTruncatedPng(const QString &path)
{
    writePng(path, 64, 64, Qt::blue);
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QByteArray head = file.read(40);
    file.close();
    return writeBytes(path, head);
}

inline void setModified(const QString &path, const QDateTime &time)
{
    QFile file(path);
    file.open(QIODevice::ReadWrite);
    file.setFileTime(time, QFileDevice::FileModificationTime);
}

} // namespace Fixtures

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace Fixtures {

// Whether a drag carrying mime is accepted on entering target. The drag is
// left again, so no later drop is routed to a widget that no longer exists.
inline bool dragEnterAccepted(QWidget *target, const QMimeData *mime)
{
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, mime, Qt::LeftButton, {});
    enter.setAccepted(false);
    QCoreApplication::sendEvent(target, &enter);
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(target, &leave);
    return enter.isAccepted();
}

// A drag of urls that enters target and is dropped there.
inline void dropUrls(QWidget *target, const QList<QUrl> &urls)
{
    QMimeData mime;
    mime.setUrls(urls);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(target, &drop);
}

} // namespace Fixtures
