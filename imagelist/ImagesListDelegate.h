#pragma once

#include <QList>
#include <QStyledItemDelegate>

class AddButtonAction;
class QAction;

// Paints the dark rows of the image list (thumbnail, name, date, "today"
// badge, menu button) and turns presses into preview and menu requests.
class ImagesListDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    ImagesListDelegate();

    void addButtonAction(AddButtonAction *action);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

    // Row geometry, from the row rectangle the view gives.
    static QRect innerRect(const QRect &row);
    static QRect thumbnailRect(const QRect &row);
    static QRect buttonRect(const QRect &row);
    static QRect badgeRect(const QRect &row);

signals:
    void play(const QModelIndex &index);

private:
    void paintThumbnail(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;

    QList<QAction *> m_lstActions;
};
