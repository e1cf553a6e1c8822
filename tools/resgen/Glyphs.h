#pragma once

#include <QPainterPath>

// Outline shapes shared by the button faces, icons and help slides. Every
// shape is laid out in a 100 × 100 box; callers scale it where they need it.
class Glyphs
{
public:
    static QPainterPath folderBack();
    static QPainterPath folderFront();
    static QPainterPath gear();
    static QPainterPath menuBars();
    static QPainterPath question();
    static QPainterPath star();
    static QPainterPath share();
    static QPainterPath join();
    static QPainterPath appGrid();
    static QPainterPath dots();
    static QPainterPath checkMark();
    static QPainterPath cross();
    static QPainterPath downArrow();
    static QPainterPath pointer();

    // The same shape mapped from the 100 × 100 box into the given rectangle.
    static QPainterPath fitted(const QPainterPath &shape, const QRectF &box);
};
