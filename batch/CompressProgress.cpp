/*
 * Paints a round gauge from three stored numbers: a progress value and the byte totals before and
 * after conversion. The setters only store and request a repaint, so all drawing happens in
 * paintEvent. It works from back to front: pies first, then a disc that hides all but their rim,
 * then the texts. The geometry follows the widget's current size on each paint, and the number
 * texts come from SizeText.
 */
#include "CompressProgress.h"

#include "SizeText.h"

#include <QLocale>
#include <QPainter>
#include <QRadialGradient>

#include <cmath>

CompressProgress::CompressProgress(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void CompressProgress::setProgress(int value)
{
    m_nProgress = value;
    update();
}

void CompressProgress::setSizes(qint64 before, qint64 after)
{
    m_nBefore = before;
    m_nAfter = after;
    update();
}

QPair<QString, QString> CompressProgress::formatSize(qint64 bytes)
{
    return SizeText::format(bytes, QLocale());
}

QString CompressProgress::reductionText(qint64 before, qint64 after)
{
    const QString percent = SizeText::reducedText(before, after, QLocale());
    // An empty percentage means there is nothing to report yet, so no label or percent sign is
    // added to it.
    if (percent.isEmpty())
        return QString();
    return tr("REDUCED: ") + percent + QLatin1Char('%');
}

int CompressProgress::reducedPercent(qint64 before, qint64 after)
{
    return SizeText::reducedPercent(before, after);
}

int CompressProgress::side() const
{
    // The shorter side keeps the circle inside the widget whatever its shape.
    return qMin(width(), height());
}

QRect CompressProgress::centredSquare(int size) const
{
    return QRect((width() - size) / 2, (height() - size) / 2, size, size);
}

// Draws one sector of value percent. Angles are in sixteenths of a degree, so 25 gives 25 * 3.6 *
// 16 = 1440, a quarter turn.
void CompressProgress::drawPie(QPainter &painter, int value, const QColor &c0, const QColor &c1, const QColor &c2) const
{
    const int size = side();
    const QRect square = centredSquare(size);
    const QPoint centre((square.left() + square.right()) / 2, (square.top() + square.bottom()) / 2);
    QRadialGradient gradient(centre, size / 2, centre);
    gradient.setColorAt(0, c0);
    gradient.setColorAt(0.9, c1);
    gradient.setColorAt(1, c2);
    painter.setBrush(gradient);
    // Start at 12 o'clock; a negative span runs clockwise.
    painter.drawPie(square, 90 * 16, -int(value * 3.6 * 16));
}

void CompressProgress::drawCentredText(QPainter &painter, const QRect &area, int pointSize, const QString &text,
                                       int maxWidth) const
{
    QFont font(QStringLiteral("Lucida"));
    // Point sizes must be positive, and a side under 26 pixels makes size / 26 zero.
    font.setPointSize(qMax(1, pointSize));
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    // A longer translation gets a smaller font rather than run over the ring.
    while (font.pointSize() > 1 && QFontMetrics(font).horizontalAdvance(text) > maxWidth)
        font.setPointSize(font.pointSize() - 1);
    painter.setFont(font);
    painter.drawText(area, Qt::AlignCenter, text);
}

void CompressProgress::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    const bool haveSizes = m_nBefore != 0 && m_nAfter != 0;
    drawPie(painter, 100, QColor(70, 70, 70), QColor(200, 200, 200), QColor(100, 100, 100));
    drawPie(painter, m_nProgress, QColor(0, 10, 0), QColor(0, 100, 0), QColor(0, 255, 0));
    if (haveSizes) {
        // This equals progress * after / before: at 50 percent with 1000 bytes reduced to 400, 50
        // / 2.5 = 20. The magenta sector then covers the first 20 percent and leaves green up to
        // 50. haveSizes keeps a zero total out of the division.
        const int share = int(m_nProgress / (double(m_nBefore) / double(m_nAfter)));
        drawPie(painter, share, QColor(10, 0, 10), QColor(100, 0, 10), QColor(255, 0, 255));
    }

    const int size = side();
    // With a side of 200 the disc is 180 wide, leaving a rim of 10 pixels.
    painter.setBrush(QColor(45, 45, 45));
    painter.drawEllipse(centredSquare(size - size / 10));

    painter.setPen(QColor(0, 210, 0));
    const QPair<QString, QString> saved = formatSize(m_nBefore - m_nAfter);
    // The lines above and below the middle stay within the dark disc's chord there.
    const int chord = (size - size / 10) * 3 / 4;
    drawCentredText(painter, rect(), size / 5, saved.first, size - size / 5);
    // The lower half takes the odd pixel of an odd height, so it meets the upper half without a
    // gap.
    drawCentredText(painter, QRect(0, height() / 2, width(), height() - height() / 2), size / 14,
                    saved.second + tr(" SAVED"), chord);
    if (haveSizes)
        drawCentredText(painter, QRect(0, 0, width(), height() / 2), size / 26, reductionText(m_nBefore, m_nAfter),
                        chord);
}
