#include "HelpDisplay.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace QMWidgets {

HelpDisplay::HelpDisplay(QWidget *parent)
    : QFrame(parent)
{
}

void HelpDisplay::setPath(const QString &path)
{
    m_strPath = path;
    m_imgSlide = path.isEmpty() ? QImage() : QImage(path);
    update();
}

QString HelpDisplay::path() const
{
    return m_strPath;
}

void HelpDisplay::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    if (m_strPath.isEmpty())
        return;

    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);

    if (m_imgSlide.isNull())
        return;
    const int w = width();
    const int h = height();
    // On a high-density screen the slide is scaled to device pixels, so it is
    // drawn one to one instead of being blown up from a logical-size copy.
    const int e = qMax(1, int(QGuiApplication::primaryScreen()->devicePixelRatio()));
    const QImage fitted = m_imgSlide.scaled(e * w, e * h, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const int pw = fitted.width() / e;
    const int ph = fitted.height() / e;
    painter.drawImage(QRect((w - pw) / 2, (h - ph) / 2, pw, ph), fitted);
}

} // namespace QMWidgets
