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
// The size a dialog opened at: only a size the user gave it is remembered.
const char *const kOpenedSize = "lumoOpenedSize";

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
    const QPoint frameOffset(margins.left(), margins.top());
    const QRect fitting = fitted(
        QRect(positioned ? position - frameOffset : available.topLeft(), size + frame), minimum, available);
    if (!fits(minimum, available)) {
        window->resize(fitting.size() - frame);
        window->move(fitting.topLeft());
    } else if (positioned) {
        // The window's own place, as saved: window managers keep it where it
        // was asked to be and put the frame around it.
        window->setGeometry(QRect(fitting.topLeft() + frameOffset, fitting.size() - frame));
    } else {
        window->resize(fitting.size() - frame);
    }
}

QRect WindowGeometry::availableArea(const QWidget *widget)
{
    const QWidget *anchor = widget->parentWidget() ? widget->parentWidget()->window() : widget;
    QScreen *screen = anchor->isVisible() ? anchor->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::screenAt(anchor->frameGeometry().center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen->availableGeometry();
}

void WindowGeometry::restoreDialog(QWidget *dialog, const QString &name, const QSize &defaultSize)
{
    const QSize stored(app()->value(name + kWidth).toInt(), app()->value(name + kHeight).toInt());
    placeDialog(dialog, stored.isEmpty() ? defaultSize : stored);
    dialog->setProperty(kOpenedSize, dialog->size());
}

void WindowGeometry::placeDialog(QWidget *dialog, const QSize &size)
{
    const QRect available = availableArea(dialog);
    if (dialog->layout())
        dialog->layout()->activate();
    // Dialogs are framed by the window manager; the main window's frame is the best guess before one is shown.
    const QWidget *parent = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    const QSize frame = parent && parent->isVisible() ? parent->frameGeometry().size() - parent->size() : QSize();
    QRect wanted(QPoint(), size + frame);
    wanted.moveCenter(parent && parent->isVisible() ? parent->frameGeometry().center() : available.center());
    const QRect fitting = fitted(wanted, dialog->minimumSize() + frame, available);
    dialog->resize(fitting.size() - frame);
    dialog->move(fitting.topLeft());
}

void WindowGeometry::saveDialog(const QWidget *dialog, const QString &name)
{
    if (dialog->property(kOpenedSize).toSize() == dialog->size())
        return;
    app()->setValue(name + kWidth, dialog->width());
    app()->setValue(name + kHeight, dialog->height());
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
    // The place inside the frame: the frame is not known when the window is
    // placed again, and saving the frame's place moved the window up by a
    // title bar on every start.
    app()->setValue(kX, window->geometry().x());
    app()->setValue(kY, window->geometry().y());
}

} // namespace QMWidgets
