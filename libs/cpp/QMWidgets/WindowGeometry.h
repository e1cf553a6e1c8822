#pragma once

#include <QRect>
#include <QSize>

class QWidget;

namespace QMWidgets {

// The window's stored size and position ("Width", "Height", "X", "Y"), kept
// within the available area of the screen it opens on.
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
};

} // namespace QMWidgets
