#pragma once

#include <QRect>
#include <QSize>

class QWidget;

namespace QMWidgets {

// The window's stored size and position ("Width", "Height", "X", "Y": the
// window's own place, inside its frame), kept within the available area of
// the screen it opens on.
class WindowGeometry
{
public:
    // The stored geometry moved and shrunk into the available area; when even
    // the least size does not fit, the least size at the area's top left.
    static QRect fitted(const QRect &stored, const QSize &minimum, const QRect &available);
    static bool fits(const QSize &size, const QRect &available);

    // Without a stored position the window manager places the window, unless
    // even its least size does not fit.
    static void restore(QWidget *window, const QSize &defaultSize);
    static void save(const QWidget *window);

    // A dialog's remembered size (NAME + "Width" and "Height"), centred over
    // its parent and kept within the available area of the parent's screen.
    static void restoreDialog(QWidget *dialog, const QString &name, const QSize &defaultSize);
    static void saveDialog(const QWidget *dialog, const QString &name);
    // The dialog at this size, centred over its parent, within the available area.
    static void placeDialog(QWidget *dialog, const QSize &size);
    // The available area of the screen the widget is on (or will open on).
    static QRect availableArea(const QWidget *widget);
};

} // namespace QMWidgets
