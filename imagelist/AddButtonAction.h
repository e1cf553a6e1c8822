#pragma once

#include <QAction>
#include <QModelIndex>
#include <QPixmap>
#include <QRect>

class QEvent;
class QPainter;

// The menu button painted at the right of every image list row.
class AddButtonAction : public QAction
{
    Q_OBJECT
public:
    explicit AddButtonAction(QObject *parent = nullptr);

    void setButtonRect(const QRect &rect);
    QRect buttonRect() const;

    void paint(QPainter *painter) const;
    void handleEvent(QEvent *event, const QModelIndex &index);

signals:
    void triggered(const QModelIndex &index, const QPoint &at);

private:
    QRect m_rcButton;
    QPixmap m_pixPicture;
};
