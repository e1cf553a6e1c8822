/*
 * Takes drags that carry a URI list and passes the dropped URLs on as a signal, and keeps a footer
 * in a strip below the viewport. The bottom viewport margin holds the strip's height: setFooter()
 * stores it and placeFooter() reads it back after each resize.
 */
#include "ListView.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QResizeEvent>

ListView::ListView(QWidget *parent)
    : QListView(parent)
{
    setAcceptDrops(true);
    setDropIndicatorShown(true);
}

void ListView::setFooter(QWidget *footer)
{
    m_pFooter = footer;
    footer->setParent(this);
    // Applies the style sheet now, before the heights it sets are read.
    footer->ensurePolished();
    // The style sheet fixes the footer's height.
    const int height = qBound(footer->minimumHeight(), footer->sizeHint().height(), footer->maximumHeight());
    setViewportMargins(0, 0, 0, height);
    footer->show();
    placeFooter();
}

void ListView::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    placeFooter();
}

void ListView::placeFooter()
{
    if (!m_pFooter)
        return;
    const QRect inside = contentsRect();
    const int height = viewportMargins().bottom();
    // QRect::bottom() is the last row inside: for rows 0 to 99 and a height of 20, the top is 80.
    m_pFooter->setGeometry(inside.left(), inside.bottom() + 1 - height, inside.width(), height);
}

void ListView::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasFormat(QStringLiteral("text/uri-list")))
        event->acceptProposedAction();
}

void ListView::dropEvent(QDropEvent *event)
{
    // The drop is the page's to handle; the model never receives it.
    event->acceptProposedAction();
    emit dropped(event->mimeData()->urls());
}
