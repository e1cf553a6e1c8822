#include "WindowGeometry.h"

#include "App.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWindow>
#include <QWidget>

namespace QMWidgets {

namespace {

const QString kWidth = QStringLiteral("Width");
const QString kHeight = QStringLiteral("Height");
const QString kX = QStringLiteral("X");
const QString kY = QStringLiteral("Y");

App *app()
{
    return App::instance();
}

} // namespace

bool WindowGeometry::fits(const QSize &size, const QRect &available)
{
    return size.width() <= available.width() && size.height() <= available.height();
}

QRect WindowGeometry::fitted(const QRect &stored, const QSize &minimum, const QRect &available)
{
    if (!fits(minimum, available))
        return QRect(available.topLeft(), minimum);
    const QSize size = stored.size().expandedTo(minimum).boundedTo(available.size());
    const QPoint position(qBound(available.left(), stored.x(), available.right() + 1 - size.width()),
                          qBound(available.top(), stored.y(), available.bottom() + 1 - size.height()));
    return QRect(position, size);
}

void WindowGeometry::restore(QWidget *window, const QSize &defaultSize)
{
    const QVariant x = app()->value(kX);
    const QVariant y = app()->value(kY);
    const bool positioned = x.isValid() && y.isValid();
    const QPoint position = positioned ? QPoint(x.toInt(), y.toInt()) : QPoint();
    QScreen *screen = positioned ? QGuiApplication::screenAt(position) : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect available = screen->availableGeometry();
    const QSize size(app()->value(kWidth, defaultSize.width()).toInt(),
                     app()->value(kHeight, defaultSize.height()).toInt());
    // The frame counts too, where the platform knows it before the window is shown.
    window->createWinId();
    const QMargins margins = window->windowHandle()->frameMargins();
    const QSize frame(margins.left() + margins.right(), margins.top() + margins.bottom());
    // An active layout sets the least size the window allows.
    if (window->layout())
        window->layout()->activate();
    const QSize minimum = window->minimumSize() + frame;
    const QRect fitting =
        fitted(QRect(positioned ? position : available.topLeft(), size + frame), minimum, available);
    window->resize(fitting.size() - frame);
    if (positioned || !fits(minimum, available))
        window->move(fitting.topLeft());
}

void WindowGeometry::save(const QWidget *window)
{
    if (window->isFullScreen())
        return;
    app()->setValue(kWidth, window->width());
    app()->setValue(kHeight, window->height());
    // A window never shown has no place of its own.
    if (!window->windowHandle())
        return;
    app()->setValue(kX, window->x());
    app()->setValue(kY, window->y());
}

} // namespace QMWidgets
