/*
 * Paints the application icon entirely in code: a dark rounded tile, a framed landscape that is
 * smooth on the left and coarse on the right, four colour swatches and a green badge with an
 * arrow. draw() renders the landscape once and derives the coarse copy from it, so the two halves
 * meet in the same scene. Its coordinates lie in a 256-unit square scaled to the requested size,
 * and later shapes cover earlier ones, so the drawing order matters.
 */
#include "AppIcon.h"

#include "Glyphs.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

namespace {

// Keeps a few levels per channel, the way a small palette would.
QRgb posterised(QRgb c)
{
    // Rounds to the nearest multiple of 64: 90 becomes 64 and 100 becomes 128. From 224 upwards
    // the result would be 256, hence the cap at 255.
    auto level = [](int v) { return qMin(255, (v + 32) / 64 * 64); };
    return qRgb(level(qRed(c)), level(qGreen(c)), level(qBlue(c)));
}

} // namespace

QImage AppIcon::landscape(int width, int height)
{
    QImage img(width, height, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(width / 200.0, height / 130.0);
    QLinearGradient sky(0, 0, 0, 90);
    sky.setColorAt(0, QColor(40, 90, 200));
    sky.setColorAt(0.65, QColor(120, 170, 235));
    sky.setColorAt(1, QColor(250, 190, 120));
    // A new QImage holds undefined pixels, so the sky has to fill the whole 200 x 130 area before
    // anything else is drawn.
    p.fillRect(QRectF(0, 0, 200, 130), sky);
    QRadialGradient sun(QPointF(140, 38), 22);
    sun.setColorAt(0, QColor(255, 250, 200));
    sun.setColorAt(0.6, QColor(255, 215, 70));
    sun.setColorAt(1, QColor(255, 160, 40));
    p.setPen(Qt::NoPen);
    p.setBrush(sun);
    // Round on screen whatever the picture's proportions.
    p.drawEllipse(QPointF(140, 38), 18, 18 * (width / 200.0) / (height / 130.0));
    QLinearGradient far(0, 40, 0, 130);
    far.setColorAt(0, QColor(90, 120, 160));
    far.setColorAt(1, QColor(40, 70, 110));
    p.setBrush(far);
    // The outline runs ten units past both sides, so its end corners fall outside the picture.
    p.drawPolygon(QPolygonF({QPointF(-10, 130), QPointF(60, 45), QPointF(95, 80), QPointF(130, 55), QPointF(210, 130)}));
    QLinearGradient near(0, 70, 0, 130);
    near.setColorAt(0, QColor(70, 170, 70));
    near.setColorAt(1, QColor(20, 90, 40));
    p.setBrush(near);
    QPainterPath hill;
    hill.moveTo(-10, 130);
    hill.cubicTo(40, 70, 110, 120, 150, 85);
    hill.cubicTo(175, 65, 200, 80, 210, 90);
    hill.lineTo(210, 130);
    hill.closeSubpath();
    p.drawPath(hill);
    return img;
}

// block must be positive, as it is the step of both loops. The picture needs a direct-colour
// format, since setPixel() on an indexed image expects an index.
QImage AppIcon::reduced(const QImage &picture, int block)
{
    QImage out = picture;
    for (int by = 0; by < out.height(); by += block)
        for (int bx = 0; bx < out.width(); bx += block) {
            // The centre pixel stands for its block. At a width of 376 the last 16-pixel block
            // starts at 368 and its centre would be 376, so it is held at 375, the last column.
            const int cx = qMin(bx + block / 2, out.width() - 1);
            const int cy = qMin(by + block / 2, out.height() - 1);
            const QRgb c = posterised(picture.pixel(cx, cy));
            for (int y = by; y < qMin(by + block, out.height()); ++y)
                for (int x = bx; x < qMin(bx + block, out.width()); ++x)
                    out.setPixel(x, y, c);
        }
    return out;
}

QImage AppIcon::draw(int size)
{
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.scale(size / 256.0, size / 256.0);

    QLinearGradient tile(0, 8, 0, 248);
    tile.setColorAt(0, QColor(82, 82, 82));
    tile.setColorAt(1, QColor(28, 28, 28));
    p.setPen(QPen(QColor(125, 125, 125), 3));
    p.setBrush(tile);
    p.drawRoundedRect(QRectF(10, 10, 236, 236), 46, 46);

    const QRect frame(34, 34, 188, 122);
    // Twice the frame's size, 376 x 244, so icons up to 512 pixels do not enlarge it. Blocks of 16
    // pixels then appear 8 units wide.
    const QImage smooth = landscape(frame.width() * 2, frame.height() * 2);
    const QImage coarse = reduced(smooth, 16);
    QPainterPath clip;
    clip.addRoundedRect(frame, 14, 14);
    p.save();
    p.setClipPath(clip);
    const int half = frame.width() / 2;
    p.drawImage(QRectF(frame.x(), frame.y(), half, frame.height()), smooth,
                QRectF(0, 0, half * 2, smooth.height()));
    p.drawImage(QRectF(frame.x() + half, frame.y(), frame.width() - half, frame.height()), coarse,
                QRectF(half * 2, 0, smooth.width() - half * 2, smooth.height()));
    p.setPen(QPen(QColor(255, 255, 255, 220), 3));
    // Drawn while the clip is active, so the divider ends at the frame. bottom() of a QRect is one
    // less than its edge, hence the + 1.
    p.drawLine(QPointF(frame.x() + half, frame.y()), QPointF(frame.x() + half, frame.bottom() + 1));
    p.restore();
    p.setPen(QPen(QColor(20, 20, 20), 2));
    p.setBrush(Qt::NoBrush);
    // Follows restore(), because the clip would cut off the outer half of the outline.
    p.drawPath(clip);

    // The palette: colours sampled from the reduced half.
    const QPoint samples[] = {{320, 15}, {263, 71}, {216, 160}, {338, 225}};
    for (int i = 0; i < 4; ++i) {
        p.setPen(QPen(QColor(15, 15, 15), 2));
        p.setBrush(QColor(coarse.pixel(samples[i])));
        // Swatches 24 wide at steps of 29 leave gaps of 5. The last ends at 145, clear of the
        // badge, whose ring begins at 152.5.
        p.drawRoundedRect(QRectF(34 + i * 29, 174, 24, 46), 5, 5);
    }

    const QPointF badge(196, 196);
    p.setPen(QPen(QColor(28, 28, 28), 7));
    QLinearGradient green(0, 154, 0, 238);
    green.setColorAt(0, QColor(40, 225, 40));
    green.setColorAt(1, QColor(0, 140, 0));
    p.setBrush(green);
    p.drawEllipse(badge, 40, 40);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(Glyphs::fitted(Glyphs::downArrow(), QRectF(badge.x() - 24, badge.y() - 23, 48, 48)));
    return img;
}
