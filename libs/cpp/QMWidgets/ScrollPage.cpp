#include "ScrollPage.h"

#include <QScrollBar>

namespace QMWidgets {

ScrollPage::ScrollPage(QWidget *content, QWidget *parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    // The page shows what lies behind it, as an unscrolled page would.
    setStyleSheet(QStringLiteral("QScrollArea { background: transparent }"));
    viewport()->setAutoFillBackground(false);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidget(content);
    // Set after setWidget(), which turns it on.
    content->setAutoFillBackground(false);
}

QSize ScrollPage::sizeHint() const
{
    const int frame = 2 * frameWidth();
    return widget()->sizeHint().expandedTo(widget()->minimumSizeHint()) + QSize(frame, frame);
}

QSize ScrollPage::minimumSizeHint() const
{
    // Room for the scroll bars and a little of the content.
    const int bar = verticalScrollBar()->sizeHint().width();
    return QSize(4 * bar, 4 * bar);
}

} // namespace QMWidgets
