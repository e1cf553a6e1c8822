#pragma once

#include <QScrollArea>

namespace QMWidgets {

// A page that asks for its content's full size, so a window opens showing
// all of it where the screen has room, and scrolls where it has not.
class ScrollPage : public QScrollArea
{
    Q_OBJECT
public:
    explicit ScrollPage(QWidget *content, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};

} // namespace QMWidgets
