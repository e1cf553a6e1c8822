/*
 * Paints the widget pictures in code and finds them by resource file name. image() looks the name
 * up in a table of small functions and runs the matching one, which paints a new picture from back
 * to front and returns it. Symbols come from Glyphs as outlines in a 100 unit box and are scaled
 * into place, while button bodies and the hover look are painted here. Pictures that need
 * see-through parts start from canvas(); the two backgrounds are opaque and fill all their pixels
 * themselves.
 */
#include "KitImages.h"

#include "Glyphs.h"

#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <functional>

namespace {

// A rounded square button in the theme's greys; pressed buttons are lit from
// below, so they look sunk into the panel.
void paintButtonBody(QPainter &p, const QRectF &r, bool hover, bool pressed)
{
    // A raised button runs from light to dark, 92 down to 46, and a pressed one from 28 up to 62.
    // Hovering brightens both ends in either state.
    const int top = pressed ? (hover ? 38 : 28) : (hover ? 118 : 92);
    const int bottom = pressed ? (hover ? 78 : 62) : (hover ? 66 : 46);
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    fill.setColorAt(0, QColor(top, top, top));
    fill.setColorAt(1, QColor(bottom, bottom, bottom));
    const double radius = r.width() * 0.2;
    // Border, corner radius and highlight are fractions of the width, so the small and the large
    // button get the same look.
    p.setPen(QPen(pressed ? QColor(0, 150, 0) : QColor(hover ? 170 : 130, hover ? 170 : 130, hover ? 170 : 130),
                  r.width() / 24.0));
    p.setBrush(fill);
    p.drawRoundedRect(r, radius, radius);
    if (!pressed) {
        // A thin highlight just inside the upper edge.
        p.setPen(QPen(QColor(255, 255, 255, hover ? 80 : 50), r.width() / 40.0));
        // The border is centred on the edge of r, so half of it lies inside. This inset puts the
        // highlight clear of it, at about 4.5 pixels for a body 67 wide.
        const double inset = r.width() / 24.0 + r.width() / 40.0;
        // Both ends stop one corner radius short, which keeps the line on the straight part of the
        // edge.
        p.drawLine(QPointF(r.left() + radius, r.top() + inset), QPointF(r.right() - radius, r.top() + inset));
    }
}

void fillGlyph(QPainter &p, const QPainterPath &glyph, const QColor &colour)
{
    // This replaces the painter's pen and brush; a caller that paints on has to set its own again.
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(glyph);
}

} // namespace

QImage KitImages::canvas(int width, int height)
{
    QImage img(width, height, QImage::Format_ARGB32_Premultiplied);
    // The pixels of a new QImage are undefined, so without this fill the parts left unpainted
    // would show garbage.
    img.fill(Qt::transparent);
    return img;
}

QImage KitImages::browseButton(bool hover, bool checked)
{
    const int s = 48;
    QImage img = canvas(s, s);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    paintButtonBody(p, QRectF(1, 1, s - 2, s - 2), hover, checked);
    // A checked button moves its folder down by one pixel, to go with the sunken body.
    const double shift = checked ? 1.0 : 0.0;
    const QRectF box(7, 8 + shift, 34, 34);
    // The checked colour wins over hovering; under a checked button only the body shows the hover
    // state.
    QColor colour = checked ? QColor(90, 230, 90) : (hover ? QColor(Qt::white) : QColor(215, 215, 215));
    QColor back = colour;
    // The back of the folder has the same colour at about 59 percent opacity, so the front flap
    // painted over it stands out without an outline.
    back.setAlpha(150);
    fillGlyph(p, Glyphs::fitted(Glyphs::folderBack(), box), back);
    fillGlyph(p, Glyphs::fitted(Glyphs::folderFront(), box), colour);
    return img;
}

QImage KitImages::settingsButton(bool hover)
{
    const int s = 70;
    QImage img = canvas(s, s);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    paintButtonBody(p, QRectF(1.5, 1.5, s - 3, s - 3), hover, false);
    if (hover) {
        // The glow fades out at a radius of 31.8, just beyond the circle of radius 31 that is
        // painted, so no rim shows. It comes after the body and before the gear to lie between
        // them.
        QRadialGradient glow(QPointF(s / 2.0, s / 2.0), s / 2.2);
        glow.setColorAt(0, QColor(0, 190, 0, 120));
        glow.setColorAt(1, QColor(0, 190, 0, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(QRectF(4, 4, s - 8, s - 8));
    }
    fillGlyph(p, Glyphs::fitted(Glyphs::gear(), QRectF(15, 15, 40, 40)),
              hover ? QColor(Qt::white) : QColor(210, 210, 210));
    return img;
}

QImage KitImages::menuBarFace(const QPainterPath &glyph, bool hover)
{
    const int w = 110, h = 70;
    QImage img = canvas(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Without hovering only the glyph is painted and the rest stays transparent, so whatever lies
    // behind the face shows through.
    if (hover) {
        QLinearGradient fill(0, 0, 0, h);
        fill.setColorAt(0, QColor(0, 190, 0, 95));
        fill.setColorAt(1, QColor(0, 190, 0, 30));
        p.setPen(QPen(QColor(0, 220, 0, 150), 2));
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(8, 5, w - 16, h - 10), 12, 12);
    }
    // The symbol is centred: (110 - 38) / 2 gives x = 36 and (70 - 38) / 2 gives y = 16.
    fillGlyph(p, Glyphs::fitted(glyph, QRectF((w - 38) / 2.0, (h - 38) / 2.0, 38, 38)),
              hover ? QColor(Qt::white) : QColor(200, 200, 200));
    return img;
}

QImage KitImages::checkMark()
{
    const int s = 26;
    QImage img = canvas(s, s);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath tick = Glyphs::fitted(Glyphs::checkMark(), QRectF(1, 1, s - 2, s - 2));
    // A dark rim keeps the mark readable on the light gradient of a pressed box.
    p.setPen(QPen(QColor(0, 40, 0, 200), 1));
    p.setBrush(QColor(40, 220, 40));
    // Painted directly, as fillGlyph() would drop the pen that makes the rim.
    p.drawPath(tick);
    return img;
}

QImage KitImages::comboArrow()
{
    const int s = 14;
    QImage img = canvas(s, s);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 230, 230));
    p.drawPolygon(QPolygonF({QPointF(1, 4), QPointF(13, 4), QPointF(7, 11)}));
    return img;
}

QImage KitImages::popupButton()
{
    const int s = 100;
    QImage img = canvas(s, s);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient's centre lies up and left of the button's centre, which makes the disc look lit
    // from there.
    QRadialGradient fill(QPointF(40, 32), 70);
    fill.setColorAt(0, QColor(110, 110, 110));
    fill.setColorAt(1, QColor(45, 45, 45));
    p.setPen(QPen(QColor(170, 170, 170), 4));
    p.setBrush(fill);
    p.drawEllipse(QRectF(4, 4, s - 8, s - 8));
    fillGlyph(p, Glyphs::fitted(Glyphs::dots(), QRectF(22, 22, 56, 56)), Qt::white);
    return img;
}

QImage KitImages::preview()
{
    const int s = 130;
    QImage img = canvas(s, s);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // A dark disc behind the glass keeps the symbol visible on any thumbnail.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 150));
    p.drawEllipse(QRectF(3, 3, s - 6, s - 6));
    const QPointF lens(55, 55);
    // The faint glass is filled first, so that the opaque ring painted next covers its edge.
    p.setBrush(QColor(255, 255, 255, 60));
    p.drawEllipse(lens, 27, 27);
    p.setPen(QPen(Qt::white, 11, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(lens, 27, 27);
    p.setPen(QPen(Qt::white, 16, Qt::SolidLine, Qt::RoundCap));
    // The handle starts about 31 from the centre of the lens, inside the ring's outer edge at
    // 32.5, so the two join without a gap. Its round end stays within the dark disc.
    p.drawLine(QPointF(77, 77), QPointF(98, 98));
    p.setPen(QPen(QColor(255, 255, 255, 200), 5, Qt::SolidLine, Qt::RoundCap));
    // Angles of drawArc() are sixteenths of a degree, counterclockwise from three o'clock. The arc
    // runs from 100 to 170 degrees, a reflection at the upper left of the glass.
    p.drawArc(QRectF(lens.x() - 16, lens.y() - 16, 32, 32), 100 * 16, 70 * 16);
    return img;
}

QImage KitImages::close()
{
    const int s = 64;
    QImage img = canvas(s, s);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, s);
    fill.setColorAt(0, QColor(225, 70, 70));
    fill.setColorAt(1, QColor(160, 25, 25));
    p.setPen(QPen(QColor(90, 10, 10), 2));
    p.setBrush(fill);
    p.drawEllipse(QRectF(3, 3, s - 6, s - 6));
    fillGlyph(p, Glyphs::fitted(Glyphs::cross(), QRectF(12, 12, s - 24, s - 24)), Qt::white);
    return img;
}

QImage KitImages::panelBackground()
{
    // A seamless tile: 45° hatching whose period divides the tile size.
    const int s = 64;
    QImage img(s, s, QImage::Format_RGB32);
    img.fill(QColor(44, 44, 44));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 255, 255, 7), 2));
    // Starting at -s adds the lines that enter through the left edge. The line from offset 8
    // leaves on the right at y = 56, and the one from -56 enters on the left at y = 56, so they
    // meet when tiles stand side by side. A new step has to divide s to keep this.
    for (int offset = -s; offset <= s; offset += 8)
        p.drawLine(QPointF(offset, 0), QPointF(offset + s, s));
    return img;
}

QImage KitImages::menuBarBackground()
{
    // The height equals that of menuBarFace(), so bar and faces line up. Nothing varies from left
    // to right, so the picture can be repeated or stretched sideways without a seam.
    const int w = 64, h = 70;
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient fill(0, 0, 0, h);
    fill.setColorAt(0, QColor(86, 86, 86));
    fill.setColorAt(0.5, QColor(58, 58, 58));
    fill.setColorAt(1, QColor(36, 36, 36));
    p.fillRect(img.rect(), fill);
    // The light and dark edge lines go over the gradient and give the bar a raised look.
    p.fillRect(QRect(0, 0, w, 2), QColor(120, 120, 120));
    p.fillRect(QRect(0, h - 2, w, 2), QColor(18, 18, 18));
    return img;
}

QImage KitImages::image(const QString &name)
{
    using Maker = std::function<QImage()>;
    // Built once, on the first call. It holds functions and not pictures, so nothing is painted
    // until asked for and each lookup paints anew. Names are matched exactly, including upper and
    // lower case.
    static const QHash<QString, Maker> makers = {
        {"BrowseButton.png", [] { return browseButton(false, false); }},
        {"BrowseButton_hvr.png", [] { return browseButton(true, false); }},
        {"BrowseButton_chk.png", [] { return browseButton(false, true); }},
        {"BrowseButton_chk_hvr.png", [] { return browseButton(true, true); }},
        {"CheckBox_ch_prs.png", [] { return checkMark(); }},
        {"PopupButton.png", [] { return popupButton(); }},
        {"preview.png", [] { return preview(); }},
        {"close.png", [] { return close(); }},
        {"panelbackground.png", [] { return panelBackground(); }},
        {"backgroundbar.png", [] { return menuBarBackground(); }},
        {"exportsettingsbutton.png", [] { return settingsButton(false); }},
        {"exportsettingsbutton_hover.png", [] { return settingsButton(true); }},
        {"spinbox_button2.png", [] { return comboArrow(); }},
        {"AppButton.png", [] { return menuBarFace(Glyphs::menuBars(), false); }},
        {"AppButton_hover.png", [] { return menuBarFace(Glyphs::menuBars(), true); }},
        {"MoreAppsButton.png", [] { return menuBarFace(Glyphs::appGrid(), false); }},
        {"MoreAppsButton_hover.png", [] { return menuBarFace(Glyphs::appGrid(), true); }},
        {"join.png", [] { return menuBarFace(Glyphs::join(), false); }},
        {"join_hover.png", [] { return menuBarFace(Glyphs::join(), true); }},
        {"RateButton.png", [] { return menuBarFace(Glyphs::star(), false); }},
        {"RateButton_hover.png", [] { return menuBarFace(Glyphs::star(), true); }},
        {"share.png", [] { return menuBarFace(Glyphs::share(), false); }},
        {"share_hover.png", [] { return menuBarFace(Glyphs::share(), true); }},
        {"Help.png", [] { return menuBarFace(Glyphs::question(), false); }},
        {"Help_hover.png", [] { return menuBarFace(Glyphs::question(), true); }},
        {"More.png", [] { return menuBarFace(Glyphs::dots(), false); }},
        {"More_hover.png", [] { return menuBarFace(Glyphs::dots(), true); }},
    };
    const auto it = makers.constFind(name);
    // An unknown name must not reach the call: a default, empty std::function would throw when
    // run.
    return it == makers.constEnd() ? QImage() : (*it)();
}
