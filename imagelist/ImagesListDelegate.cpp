/*
 * Draws the image list's rows without the base class's painting and turns mouse presses into
 * signals. Painting and hit testing share the static rectangle functions, so a change to one of
 * these moves the picture and its clickable area together. The button actions are shared by the
 * rows, and both paint() and editorEvent() move them to the current row before use. A press goes
 * to the buttons first, then to play() if the row still exists.
 */
#include "ImagesListDelegate.h"

#include "AddButtonAction.h"
#include "ImagesListModel.h"

#include <QDateTime>
#include <QLocale>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kRowHeight = 55;

// Side of the thumbnail square: the row's height less 13 pixels above and 10 below, so 55 gives
// 32.
int side(const QRect &row)
{
    return row.height() - 23;
}

// Works on a copy, so the view's font stays unchanged. Weights are on Qt's 0 to 99 scale, where 50
// is normal and 75 bold.
QFont sizedFont(const QFont &base, int weight, int pixelSize)
{
    QFont font(base);
    font.setWeight(weight);
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace

ImagesListDelegate::ImagesListDelegate()
    : QStyledItemDelegate(nullptr)
{
}

void ImagesListDelegate::addButtonAction(AddButtonAction *action)
{
    // The delegate becomes the owner and deletes the action with itself. List order is also the
    // order of painting and of event handling.
    action->setParent(this);
    m_lstActions.append(action);
}

// Both corner points belong to the rectangle: a row 200 wide and 55 high at the origin gives x 13
// to 189 and y 13 to 44, which is 32 high like the thumbnail.
QRect ImagesListDelegate::innerRect(const QRect &row)
{
    return QRect(QPoint(row.left() + 13, row.top() + 13), QPoint(row.right() - 10, row.bottom() - 10));
}

QRect ImagesListDelegate::thumbnailRect(const QRect &row)
{
    return QRect(row.left() + 13, row.top() + 13, side(row), side(row));
}

// In a row 200 wide the button starts at 167 and, being 32 wide, ends at 198, one pixel before the
// row's last.
QRect ImagesListDelegate::buttonRect(const QRect &row)
{
    return QRect(row.left() + row.width() - 33, row.top() + 13, side(row), side(row));
}

// A strip over the top third of the thumbnail, 10 pixels high for a side of 32.
QRect ImagesListDelegate::badgeRect(const QRect &row)
{
    return QRect(row.left() + 13, row.top() + 13, side(row), side(row) / 3);
}

QSize ImagesListDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // The height is fixed, so the contents are not measured; the other rectangles derive their
    // sizes from it.
    return QSize(option.rect.width(), kRowHeight);
}

void ImagesListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    const QRect row = option.rect;
    const int s = side(row);
    const bool hovered = option.state & QStyle::State_MouseOver;
    // The view goes on using this painter, so the pen, font and render hint changed below, also in
    // paintThumbnail(), are undone by restore().
    painter->save();

    // Start and end share one x, so the shading runs from top to bottom.
    QLinearGradient gradient(row.right(), row.top(), row.right(), row.bottom());
    gradient.setColorAt(0, QColor(30, 30, 30));
    gradient.setColorAt(0.5, QColor(60, 60, 60));
    gradient.setColorAt(1, QColor(30, 30, 30));
    painter->setPen(Qt::NoPen);
    painter->fillRect(row, gradient);
    if (hovered)
        painter->fillRect(row, QColor(30, 180, 30, 50));

    const QString name = index.data(Qt::DisplayRole).toString();
    const QDateTime date = index.data(ImagesListModel::DateRole).toDateTime();

    // Text starts 13 + 32 + 12 = 57 pixels from the row's left edge, clear of the thumbnail.
    const QRect textRect(QPoint(row.left() + 13 + s + 12, row.top() + 13), QPoint(row.right() + 2, row.bottom() - 10));
    const QFont nameFont = sizedFont(option.font, 75, 15);
    painter->setFont(nameFont);
    painter->setPen(Qt::white);
    // Cutting in the middle keeps the start of the name and its ending visible.
    const QString elided = QFontMetrics(nameFont).elidedText(name, Qt::ElideMiddle, row.width() - 43);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignTop, elided);

    painter->setPen(Qt::lightGray);
    painter->drawLine(row.left() + 8, row.bottom(), row.left() + row.width() - 8, row.bottom());

    const QFont dateFont = sizedFont(option.font, 50, 10);
    painter->setFont(dateFont);
    const QRect dateRect = textRect.translated(0, s - QFontMetrics(dateFont).height());
    painter->drawText(dateRect, Qt::AlignLeft | Qt::AlignTop, QLocale().toString(date, QLocale::ShortFormat));

    for (QAction *action : m_lstActions) {
        if (auto *button = qobject_cast<AddButtonAction *>(action)) {
            button->setButtonRect(buttonRect(row));
            button->paint(painter);
        }
    }

    // Must come before the badge, which lies over the thumbnail and lets it show through.
    paintThumbnail(painter, option, index);

    // Compared anew at each painting, so the badge goes with the first repaint after midnight.
    if (date.isValid() && date.date() == QDate::currentDate()) {
        const QRect badge = badgeRect(row);
        painter->fillRect(badge, QColor(0, 127, 0, 120));
        painter->setPen(Qt::white);
        const QString today = tr("today");
        // The sizes tried are 9, 8, 7 and 6; at 6 the text is drawn even if it is still too wide.
        QFont badgeFont = sizedFont(option.font, 50, 9);
        // A translation may be longer than the English word: shrink it to fit the badge.
        while (badgeFont.pixelSize() > 6 && QFontMetrics(badgeFont).horizontalAdvance(today) > badge.width())
            badgeFont.setPixelSize(badgeFont.pixelSize() - 1);
        painter->setFont(badgeFont);
        painter->drawText(badge, Qt::AlignCenter, today);
    }
    painter->restore();
}

void ImagesListDelegate::paintThumbnail(QPainter *painter, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    const QVariant value = index.data(Qt::DecorationRole);
    // A value that holds no image gives a null pixmap, and the row is then left without a
    // thumbnail.
    QPixmap pixmap = QPixmap::fromImage(value.value<QImage>());
    if (pixmap.isNull())
        return;
    if (option.state & QStyle::State_MouseOver) {
        // Draws on the local pixmap, not on the model's image. The block also ends this painter
        // before the pixmap is scaled below. On a 100 x 100 picture the sign covers 50 x 50 pixels
        // from 25, 25.
        QPainter overlay(&pixmap);
        overlay.setRenderHint(QPainter::Antialiasing);
        overlay.setOpacity(0.8);
        const int at = qRound(pixmap.width() * 0.25);
        overlay.drawPixmap(QRect(at, at, qRound(pixmap.width() * 0.5), qRound(pixmap.height() * 0.5)),
                           QPixmap(QStringLiteral(":/preview.png")));
    }
    const QRect square = thumbnailRect(option.rect);
    // Scaled to fit twice the square, 64 for a side of 32, which keeps detail for screens with two
    // device pixels per unit; the smooth hint covers the reduction elsewhere.
    const QPixmap scaled = pixmap.scaled(square.size() * 2, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawPixmap(square, scaled);
}

bool ImagesListDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                     const QModelIndex &index)
{
    // The row menu opened by a button runs modally and may remove the row.
    const QPersistentModelIndex row(index);
    for (QAction *action : qAsConst(m_lstActions)) {
        if (auto *button = qobject_cast<AddButtonAction *>(action)) {
            // The button still has the rectangle of the row handled last, so without this the
            // press would be tested against the wrong row.
            button->setButtonRect(buttonRect(option.rect));
            button->handleEvent(event, index);
        }
    }
    // Validity is asked only now, after the buttons' handlers have run, and the event type is
    // tested before the cast to a mouse event.
    if (event->type() == QEvent::MouseButtonPress && row.isValid()
        && innerRect(option.rect).contains(static_cast<QMouseEvent *>(event)->localPos().toPoint()))
        emit play(row);
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
