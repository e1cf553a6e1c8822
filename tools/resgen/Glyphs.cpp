/*
 * Builds the symbols as closed outlines from constant coordinates, with y growing downwards.
 * Shapes that are thick lines by nature are laid out as open paths and turned into areas by
 * stroked(), so a caller fills every result with a brush and needs no pen width. Overlapping
 * pieces are merged with united(), because a path's default odd-even fill would leave holes where
 * its subpaths overlap. The functions share no state; a caller takes one shape and passes it
 * through fitted() to place it in a picture.
 */
#include "Glyphs.h"

#include <QPainterPathStroker>
#include <QTransform>

#include <cmath>

namespace {

const double kPi = 3.14159265358979323846;

// The stroker's raw outline can cross itself at joins and where subpaths meet; simplified() merges
// it into one clean area that fills without gaps.
QPainterPath stroked(const QPainterPath &line, double width)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(line).simplified();
}

QPainterPath circle(QPointF centre, double radius)
{
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

} // namespace

QPainterPath Glyphs::folderBack()
{
    QPainterPath path;
    path.moveTo(8, 22);
    path.lineTo(36, 22);
    path.lineTo(44, 30);
    path.lineTo(84, 30);
    path.quadTo(90, 30, 90, 36);
    path.lineTo(90, 80);
    path.lineTo(8, 80);
    path.closeSubpath();
    // Clipping with the rounded bounding box, 8 to 90 across and 22 to 80 down, rounds the outer
    // corners that were drawn sharp. The tab's slope and the curve at its right lie inside the box
    // and keep their form.
    QPainterPath rounded;
    rounded.addRoundedRect(path.boundingRect(), 4, 4);
    return path.intersected(rounded);
}

QPainterPath Glyphs::folderFront()
{
    QPainterPath path;
    path.moveTo(22, 44);
    path.lineTo(97, 44);
    path.lineTo(84, 80);
    path.lineTo(8, 80);
    path.closeSubpath();
    return path;
}

QPainterPath Glyphs::gear()
{
    const QPointF c(50, 50);
    const int teeth = 8;
    const double outer = 46, inner = 35;
    QPolygonF outline;
    for (int i = 0; i < teeth; ++i) {
        const double a = 2 * kPi * i / teeth;
        const double step = 2 * kPi / teeth;
        // A tooth is a trapezoid: wide at the root, narrower at the tip.
        const double corners[4][2] = {{-0.30, inner}, {-0.17, outer}, {0.17, outer}, {0.30, inner}};
        // Corner offsets are fractions of the 45 degree step between teeth: the root spans 13.5
        // degrees to either side of the tooth's axis, the tip 7.65. That leaves a gap of 18
        // degrees between neighbouring roots.
        for (const auto &corner : corners) {
            const double angle = a + corner[0] * step;
            outline << c + QPointF(std::cos(angle) * corner[1], std::sin(angle) * corner[1]);
        }
    }
    QPainterPath body;
    body.addPolygon(outline);
    body.closeSubpath();
    // The polygon joins neighbouring roots by straight chords that dip inside radius 35; the disc
    // of radius 36 covers them, so the gaps get a round floor. The hole is cut last, or the disc
    // would fill it again.
    body = body.united(circle(c, inner + 1));
    return body.subtracted(circle(c, 15)).simplified();
}

QPainterPath Glyphs::menuBars()
{
    QPainterPath path;
    for (double y : {24.0, 50.0, 76.0})
        path.addRoundedRect(QRectF(12, y - 6, 76, 12), 6, 6);
    return path;
}

QPainterPath Glyphs::question()
{
    QPainterPath ring = circle(QPointF(50, 50), 46).subtracted(circle(QPointF(50, 50), 38));
    QPainterPath hook;
    hook.moveTo(36, 38);
    hook.cubicTo(36, 22, 64, 22, 64, 38);
    hook.cubicTo(64, 50, 50, 50, 50, 60);
    hook.lineTo(50, 63);
    QPainterPath mark = stroked(hook, 11).united(circle(QPointF(50, 76), 6.5));
    return ring.united(mark).simplified();
}

QPainterPath Glyphs::star()
{
    QPolygonF points;
    for (int i = 0; i < 10; ++i) {
        // Even steps are tips and odd steps are notches, 36 degrees apart, starting with a tip
        // straight up.
        const double radius = (i % 2 == 0) ? 48 : 20;
        const double angle = -kPi / 2 + i * kPi / 5;
        // The centre sits at 54 because a star reaches 48 up but only about 39 down; this balances
        // it in the box.
        points << QPointF(50 + radius * std::cos(angle), 54 + radius * std::sin(angle));
    }
    QPainterPath path;
    path.addPolygon(points);
    path.closeSubpath();
    // The stroke alone is a band along the edge. Uniting it with the polygon fills the middle, and
    // its round joins blunt the tips by a radius of 3.
    return stroked(path, 6).united(path).simplified();
}

QPainterPath Glyphs::share()
{
    const QPointF a(74, 20), b(26, 50), d(74, 80);
    QPainterPath links;
    links.moveTo(a);
    links.lineTo(b);
    links.lineTo(d);
    return stroked(links, 8).united(circle(a, 14)).united(circle(b, 14)).united(circle(d, 14)).simplified();
}

QPainterPath Glyphs::join()
{
    QPainterPath person = circle(QPointF(38, 32), 17);
    QPainterPath shoulders;
    shoulders.moveTo(6, 90);
    shoulders.cubicTo(6, 52, 70, 52, 70, 90);
    shoulders.closeSubpath();
    person = person.united(shoulders);
    QPainterPath plus;
    plus.moveTo(82, 30);
    plus.lineTo(82, 62);
    plus.moveTo(66, 46);
    plus.lineTo(98, 46);
    return person.united(stroked(plus, 10)).simplified();
}

QPainterPath Glyphs::appGrid()
{
    QPainterPath path;
    // The bars lie apart, so they can stay subpaths of one path without a union.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            path.addRoundedRect(QRectF(10 + col * 29, 10 + row * 29, 22, 22), 5, 5);
    return path;
}

QPainterPath Glyphs::dots()
{
    return circle(QPointF(18, 50), 11).united(circle(QPointF(50, 50), 11)).united(circle(QPointF(82, 50), 11));
}

QPainterPath Glyphs::checkMark()
{
    QPainterPath tick;
    tick.moveTo(14, 52);
    tick.lineTo(40, 78);
    tick.lineTo(88, 22);
    // Half the stroke width lies outside the line, so the tick reaches from 4 to 98 across.
    return stroked(tick, 20);
}

QPainterPath Glyphs::cross()
{
    QPainterPath path;
    path.moveTo(24, 24);
    path.lineTo(76, 76);
    path.moveTo(76, 24);
    path.lineTo(24, 76);
    return stroked(path, 14);
}

QPainterPath Glyphs::downArrow()
{
    QPainterPath path;
    path.moveTo(50, 86);
    path.lineTo(16, 48);
    path.lineTo(37, 48);
    path.lineTo(37, 12);
    path.lineTo(63, 12);
    path.lineTo(63, 48);
    path.lineTo(84, 48);
    path.closeSubpath();
    return path;
}

QPainterPath Glyphs::pointer()
{
    QPainterPath path;
    path.moveTo(20, 4);
    path.lineTo(20, 80);
    path.lineTo(38, 63);
    path.lineTo(51, 94);
    path.lineTo(65, 88);
    path.lineTo(52, 58);
    path.lineTo(76, 58);
    path.closeSubpath();
    return path;
}

QPainterPath Glyphs::fitted(const QPainterPath &shape, const QRectF &box)
{
    // Points are scaled first and moved second, though the calls read the other way round. With a
    // box at (15, 15) of 40 by 40, the point (50, 50) becomes 15 + 50 * 0.4 = 35 on both axes. A
    // box that isn't square stretches the shape.
    QTransform t;
    t.translate(box.x(), box.y());
    t.scale(box.width() / 100.0, box.height() / 100.0);
    return t.map(shape);
}
