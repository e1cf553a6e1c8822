/*
 * Paints one button and tests mouse events against it. The object is shared by the rows, so
 * setButtonRect() must place it on the row in question before paint() or handleEvent() is called.
 */
#include "AddButtonAction.h"

#include <QIcon>
#include <QMouseEvent>
#include <QPainter>

AddButtonAction::AddButtonAction(QObject *parent)
    : QAction(parent)
    , m_pixPicture(QStringLiteral(":/PopupButton.png"))
{
    QIcon icon;
    icon.addPixmap(m_pixPicture, QIcon::Normal, QIcon::Off);
    icon.addPixmap(m_pixPicture, QIcon::Normal, QIcon::On);
    setIcon(icon);
}

void AddButtonAction::setButtonRect(const QRect &rect)
{
    m_rcButton = rect;
}

QRect AddButtonAction::buttonRect() const
{
    return m_rcButton;
}

void AddButtonAction::paint(QPainter *painter) const
{
    // The drawn side is a quarter of the picture's height, so a 128-pixel picture gives 32. The
    // eighth added to the top moves it 4 pixels down in a 32-pixel rectangle.
    const int side = m_pixPicture.height() / 4;
    const QRect target(m_rcButton.left(), m_rcButton.top() + m_rcButton.height() / 8, side, side);
    painter->drawPixmap(target, m_pixPicture);
}

void AddButtonAction::handleEvent(QEvent *event, const QModelIndex &index)
{
    // This test must precede the cast: only mouse events carry a position.
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease)
        return;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (!m_rcButton.contains(mouse->localPos().toPoint()))
        return;
    if (event->type() == QEvent::MouseButtonPress) {
        m_pixPicture = icon().pixmap(m_pixPicture.size(), QIcon::Normal, QIcon::Off);
        emit triggered(index, m_rcButton.topLeft());
    } else {
        m_pixPicture = icon().pixmap(m_pixPicture.size(), QIcon::Normal, QIcon::On);
    }
}
