/*
 * Draws two pictures under one shared zoom and centre, so the same spot of both can be compared.
 * m_center is the point, in image pixels, that lies in the middle of a pane; zooming, panning and
 * resizing change it or the scale, then clampCenter() brings it back into range before the
 * repaint. While m_fit is set, the scale is computed from the pane and m_zoom is ignored. Painting
 * maps the visible part of the image back to a rectangle of either the full picture or its smaller
 * copy.
 */
#include "CompareView.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr int kPaneGap = 4;
constexpr int kDividerGrip = 6;
constexpr int kCheckerSquare = 8;
// Must stay in ascending order: zoomIn() takes the first larger step, zoomOut() searches from the
// back, and setZoom() uses both ends as limits.
constexpr double kZoomSteps[] = {1.0 / 32, 1.0 / 16, 1.0 / 8, 1.0 / 6, 1.0 / 4, 1.0 / 3, 1.0 / 2, 2.0 / 3, 1.0,
                                 1.5,      2.0,      3.0,      4.0,      6.0,      8.0,      12.0,     16.0,    32.0};

const QBrush &checkerBrush()
{
    // Built at the first call and reused. The tile is 16 x 16 pixels with two dark squares on its
    // diagonal, so it repeats without a seam.
    static const QBrush brush = [] {
        QImage tile(2 * kCheckerSquare, 2 * kCheckerSquare, QImage::Format_RGB32);
        tile.fill(QColor(255, 255, 255));
        QPainter painter(&tile);
        const QColor dark(204, 204, 204);
        painter.fillRect(0, 0, kCheckerSquare, kCheckerSquare, dark);
        painter.fillRect(kCheckerSquare, kCheckerSquare, kCheckerSquare, kCheckerSquare, dark);
        return QBrush(tile);
    }();
    return brush;
}

// Drawn often and from any part: one premultiplied format for both sides.
QImage drawable(QImage image)
{
    if (image.isNull() || image.format() == QImage::Format_ARGB32_Premultiplied)
        return image;
    return std::move(image).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

CompareView::CompareView(QWidget *parent)
    : QWidget(parent)
    , m_sourceName(tr("Source"))
    , m_resultName(tr("Result"))
{
    setFocusPolicy(Qt::StrongFocus);
    // Moves must arrive without a pressed button too, for the cursor change over the divider.
    setMouseTracking(true);
    setMinimumSize(200, 150);
    // Qt no longer clears the background, so paintEvent() has to fill the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CompareView::setImages(QImage source, QImage result)
{
    // The old pictures go before the new ones are converted, so both sets need not be in memory
    // together. The copies must be null here, because makeDisplayCopies() leaves them untouched
    // for small pictures.
    m_sourceCopy = QImage();
    m_resultCopy = QImage();
    m_source = QImage();
    m_result = QImage();
    m_source = drawable(std::move(source));
    m_result = drawable(std::move(result));
    makeDisplayCopies();
    zoomToFit();
}

void CompareView::setMessage(const QString &message)
{
    m_message = message;
    update();
}

void CompareView::setSideNames(const QString &source, const QString &result)
{
    m_sourceName = source;
    m_resultName = result;
    update();
}

QString CompareView::message() const
{
    return m_message;
}

void CompareView::setLayoutMode(Layout layout)
{
    m_layout = layout;
    // Panes change their width with the layout, which changes the fitted zoom and the allowed
    // range of the centre.
    clampCenter();
    update();
    emit zoomChanged();
}

CompareView::Layout CompareView::layoutMode() const
{
    return m_layout;
}

void CompareView::setBackground(Background background)
{
    m_background = background;
    update();
}

CompareView::Background CompareView::background() const
{
    return m_background;
}

bool CompareView::isFit() const
{
    return m_fit;
}

double CompareView::zoom() const
{
    return m_fit ? fitZoom() : m_zoom;
}

QPointF CompareView::center() const
{
    return m_center;
}

double CompareView::dividerPosition() const
{
    return m_divider;
}

void CompareView::zoomToFit()
{
    m_fit = true;
    const QSize size = logicalSize();
    m_center = QPointF(size.width() / 2.0, size.height() / 2.0);
    update();
    emit zoomChanged();
}

void CompareView::zoomTo100()
{
    setZoom(1.0);
}

void CompareView::zoomIn()
{
    const double now = zoom();
    // The 0.1 % margin keeps rounding from selecting the current step again. From a fitted zoom of
    // 0.3 the next step is 1/3, from 1.0 it is 1.5.
    for (double step : kZoomSteps)
        if (step > now * 1.001)
            return setZoom(step);
}

void CompareView::zoomOut()
{
    const double now = zoom();
    for (auto it = std::rbegin(kZoomSteps); it != std::rend(kZoomSteps); ++it)
        if (*it < now / 1.001)
            return setZoom(*it);
}

void CompareView::setZoom(double zoom)
{
    m_fit = false;
    m_zoom = std::clamp(zoom, kZoomSteps[0], std::end(kZoomSteps)[-1]);
    clampCenter();
    update();
    emit zoomChanged();
}

QSize CompareView::logicalSize() const
{
    // The source sets the coordinate system; a result of another size is stretched over the same
    // area.
    return m_source.isNull() ? m_result.size() : m_source.size();
}

QList<QRect> CompareView::panes() const
{
    if (m_layout == Layout::Split)
        return {rect()};
    // Both panes get the same width and an odd pixel goes to the gap: at width 805 each has 400
    // and the gap 5.
    const int half = (width() - kPaneGap) / 2;
    return {QRect(0, 0, half, height()), QRect(width() - half, 0, half, height())};
}

double CompareView::fitZoom() const
{
    const QSize size = logicalSize();
    if (size.isEmpty())
        return 1.0;
    const QRect pane = panes().first();
    // Fitting shrinks but never enlarges: 4000 x 1000 in a pane of 800 x 600 gives min(1, 0.2,
    // 0.6) = 0.2.
    return std::min({1.0, double(pane.width()) / size.width(), double(pane.height()) / size.height()});
}

void CompareView::clampCenter()
{
    const QSize size = logicalSize();
    const QRect pane = panes().first();
    const double z = zoom();
    // Keeps the pane filled where the image is larger and centres it where it is smaller. For
    // length 1000, pane 400 and zoom 2, half is 100 and the centre may lie from 100 to 900. The
    // small case must be handled first, since std::clamp needs its lower limit not to exceed the
    // upper one.
    auto clampAxis = [z](double value, int imageLength, int paneLength) {
        const double half = paneLength / 2.0 / z;
        if (imageLength * z <= paneLength)
            return imageLength / 2.0;
        return std::clamp(value, half, imageLength - half);
    };
    m_center.setX(clampAxis(m_center.x(), size.width(), pane.width()));
    m_center.setY(clampAxis(m_center.y(), size.height(), pane.height()));
}

void CompareView::panBy(const QPointF &widgetDelta)
{
    // The picture follows the delta, so the centre moves the other way: 10 widget pixels to the
    // right at zoom 2 take 5 image pixels off x.
    m_center -= widgetDelta / zoom();
    clampCenter();
    update();
}

int CompareView::dividerX() const
{
    // The divider is stored as a fraction of the width, so it keeps its relative place when the
    // widget is resized.
    return int(std::lround(m_divider * width()));
}

void CompareView::makeDisplayCopies()
{
    const QScreen *shown = screen() ? screen() : QGuiApplication::primaryScreen();
    const QSize screenPixels = shown ? shown->size() * shown->devicePixelRatio() : QSize(1920, 1080);
    const QSize size = logicalSize();
    if (size.width() <= screenPixels.width() && size.height() <= screenPixels.height())
        return;
    // Both copies get one size, so the two sides stay aligned: 8000 x 4000 on a screen of 1920 x
    // 1080 becomes 1920 x 960.
    const QSize copySize = size.scaled(screenPixels, Qt::KeepAspectRatio);
    if (!m_source.isNull())
        m_sourceCopy = m_source.scaled(copySize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (!m_result.isNull())
        m_resultCopy = m_result.scaled(copySize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

const QImage &CompareView::pictureFor(const QImage &full, const QImage &copy) const
{
    if (copy.isNull())
        return full;
    // The copy serves as long as it has enough pixels. With 1920 of 8000 the limit is 0.24: zoom
    // 0.2 uses the copy at a device ratio of 1, but the full picture at a ratio of 2.
    const double devicePixelsPerImagePixel = zoom() * devicePixelRatioF();
    return devicePixelsPerImagePixel <= double(copy.width()) / full.width() ? copy : full;
}

void CompareView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(40, 40, 40));
    const QList<QRect> areas = panes();
    if (m_layout == Layout::Split) {
        const QRect pane = areas.first();
        const int x = dividerX();
        painter.save();
        // Both sides are painted into the same full pane and differ just in the clip, so the
        // picture continues across the divider without a shift.
        painter.setClipRect(QRect(0, 0, x, height()));
        paintPane(painter, pane, m_source, m_sourceCopy);
        painter.setClipRect(QRect(x, 0, width() - x, height()));
        paintPane(painter, pane, m_result, m_resultCopy);
        painter.restore();
        painter.setPen(QPen(QColor(0, 200, 0), 2));
        painter.drawLine(x, 0, x, height());
        painter.setBrush(QColor(0, 150, 0));
        painter.drawEllipse(QPoint(x, height() / 2), kDividerGrip + 2, kDividerGrip + 2);
    } else {
        paintPane(painter, areas.at(0), m_source, m_sourceCopy);
        paintPane(painter, areas.at(1), m_result, m_resultCopy);
    }
    paintSideName(painter, areas.first(), m_sourceName, false);
    paintSideName(painter, areas.last(), m_resultName, true);
    paintMessage(painter);
}

void CompareView::paintPane(QPainter &painter, const QRect &pane, const QImage &full, const QImage &copy) const
{
    const QSize size = logicalSize();
    if (size.isEmpty())
        return;
    const double z = zoom();
    // Places m_center at the middle of the pane: with a pane 800 wide, centre 500 and zoom 2, the
    // left edge is 400 - 1000 = -600.
    const QRectF imageRect(QRectF(pane).center() - m_center * z, QSizeF(size) * z);
    const QRectF visible = imageRect.intersected(pane);
    if (visible.isEmpty())
        return;
    paintBackground(painter, visible);
    // A missing picture still leaves its background, in the area it would have covered.
    if (full.isNull())
        return;
    const QImage &picture = pictureFor(full, copy);
    // Picture pixels per widget pixel. A copy of 1920 for 8000 at zoom 0.2 gives 0.24 / 0.2 = 1.2,
    // so 100 visible widget pixels read 120 from the copy.
    const double sx = double(picture.width()) / size.width() / z;
    const double sy = double(picture.height()) / size.height() / z;
    const QRectF from((visible.x() - imageRect.x()) * sx, (visible.y() - imageRect.y()) * sy, visible.width() * sx,
                      visible.height() * sy);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, sx > 1.0 / devicePixelRatioF());
    painter.drawImage(visible, picture, from);
}

void CompareView::paintBackground(QPainter &painter, const QRectF &area) const
{
    switch (m_background) {
    case Background::Checkerboard:
        painter.fillRect(area, checkerBrush());
        break;
    case Background::Black:
        painter.fillRect(area, Qt::black);
        break;
    case Background::White:
        painter.fillRect(area, Qt::white);
        break;
    }
}

void CompareView::paintSideName(QPainter &painter, const QRect &pane, const QString &name, bool right) const
{
    const QRect box = painter.fontMetrics().boundingRect(name).adjusted(-6, -3, 6, 3);
    // The measured box lies around the text's origin; its size is kept and it is moved into the
    // pane's upper corner. In split layout both names share one pane, hence the left and right
    // placement.
    QRect placed = box;
    placed.moveTop(pane.top() + 6);
    if (right)
        placed.moveRight(pane.right() - 6);
    else
        placed.moveLeft(pane.left() + 6);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 170));
    painter.drawRoundedRect(placed, 4, 4);
    painter.setPen(Qt::white);
    painter.drawText(placed, Qt::AlignCenter, name);
}

void CompareView::paintMessage(QPainter &painter) const
{
    if (m_message.isEmpty())
        return;
    // An eighth stays free on each side, so a widget 800 wide wraps the message at 600.
    const QRect area = rect().adjusted(width() / 8, 0, -width() / 8, 0);
    QRect box = painter.fontMetrics().boundingRect(area, Qt::AlignCenter | Qt::TextWordWrap, m_message);
    box.adjust(-12, -8, 12, 8);
    painter.setPen(QPen(QColor(255, 170, 60), 1));
    painter.setBrush(QColor(20, 20, 20, 220));
    painter.drawRoundedRect(box, 6, 6);
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, m_message);
}

void CompareView::keyPressEvent(QKeyEvent *event)
{
    const QRect pane = panes().first();
    const QPointF stepX(pane.width() / 8.0, 0);
    const QPointF stepY(0, pane.height() / 8.0);
    switch (event->key()) {
    // Arrows move the view, not the picture: Left shifts the picture to the right by an eighth of
    // the pane.
    case Qt::Key_Left:
        return panBy(stepX);
    case Qt::Key_Right:
        return panBy(-stepX);
    case Qt::Key_Up:
        return panBy(stepY);
    case Qt::Key_Down:
        return panBy(-stepY);
    case Qt::Key_PageUp:
        emit previousRequested();
        return;
    case Qt::Key_PageDown:
        emit nextRequested();
        return;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        return zoomIn();
    case Qt::Key_Minus:
        return zoomOut();
    case Qt::Key_0:
        return zoomToFit();
    case Qt::Key_1:
        return zoomTo100();
    default:
        // Other keys go to the base class, which ignores them so that the parent can react.
        QWidget::keyPressEvent(event);
    }
}

void CompareView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_lastMouse = event->pos();
    // The line can be grabbed over its whole height, within 8 pixels on either side, which matches
    // the radius of the drawn handle.
    if (m_layout == Layout::Split && std::abs(event->pos().x() - dividerX()) <= kDividerGrip + 2)
        m_draggingDivider = true;
    else
        m_panning = true;
}

void CompareView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_draggingDivider) {
        // During a drag the mouse can leave the widget, so the fraction is limited to 0 to 1;
        // max() avoids dividing by a zero width.
        m_divider = std::clamp(double(event->pos().x()) / std::max(1, width()), 0.0, 1.0);
        update();
    } else if (m_panning) {
        panBy(event->pos() - m_lastMouse);
    } else {
        const bool onDivider = m_layout == Layout::Split && std::abs(event->pos().x() - dividerX()) <= kDividerGrip + 2;
        setCursor(onDivider ? Qt::SplitHCursor : Qt::ArrowCursor);
    }
    m_lastMouse = event->pos();
}

void CompareView::mouseReleaseEvent(QMouseEvent *)
{
    m_draggingDivider = false;
    m_panning = false;
}

void CompareView::wheelEvent(QWheelEvent *event)
{
    // The pane under the cursor counts; over the gap the first one is used.
    QRect pane = panes().first();
    for (const QRect &area : panes())
        if (area.contains(event->position().toPoint()))
            pane = area;
    const QPointF offset = event->position() - QRectF(pane).center();
    // The image point under the cursor is remembered and put back after the zoom. With centre 500,
    // offset 100 and zoom 1 it is 600; at zoom 1.5 the new centre is 600 - 66.7 = 533.3. zoom()
    // must be called again below, as the step has changed it.
    const QPointF underCursor = m_center + offset / zoom();
    if (event->angleDelta().y() > 0)
        zoomIn();
    else if (event->angleDelta().y() < 0)
        zoomOut();
    m_center = underCursor - offset / zoom();
    clampCenter();
    update();
}

void CompareView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    clampCenter();
    // A fitted picture changes its scale with the view.
    if (m_fit)
        emit zoomChanged();
}
