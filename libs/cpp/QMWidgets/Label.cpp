/*
 * Paints the picture over whatever QLabel draws. The scaled pixels and the rectangle they go into
 * both derive from deviceSize() with the same ratio, which keeps them matched one to one on the
 * screen.
 */
#include "Label.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace QMWidgets {

namespace {

// The largest size in device pixels that fits and keeps the proportions: 400 x 200 in an area of
// 100 x 100 at ratio 2 gives 200 x 100.
QSize deviceSize(const QSize &pictureSize, const QSize &area, qreal ratio)
{
    return pictureSize.scaled(int(area.width() * ratio), int(area.height() * ratio), Qt::KeepAspectRatio);
}

qreal screenRatio()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

} // namespace

Label::Label(QWidget *parent)
    : QLabel(parent)
{
}

void Label::setImage(const QPixmap &picture)
{
    m_pixPicture = picture;
    update();
}

QPixmap Label::image() const
{
    return m_pixPicture;
}

QRect Label::pictureRect(const QSize &pictureSize, const QSize &area, qreal ratio)
{
    // Continuing that example, 200 x 100 device pixels are 100 x 50 logical ones, placed at (0,
    // 25).
    const QSize device = deviceSize(pictureSize, area, ratio);
    const qreal w = device.width() / ratio;
    const qreal h = device.height() / ratio;
    return QRect(int((area.width() - w) * 0.5), int((area.height() - h) * 0.5), int(w), int(h));
}

void Label::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (m_pixPicture.isNull())
        return;
    const qreal ratio = screenRatio();
    const QPixmap scaled = m_pixPicture.scaled(deviceSize(m_pixPicture.size(), size(), ratio),
                                               Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(this);
    painter.drawPixmap(pictureRect(m_pixPicture.size(), size(), ratio), scaled);
}

} // namespace QMWidgets
