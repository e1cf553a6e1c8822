/*
 * Draws either a fill or moving stripes, chosen by whether the value is 0. The stripes are driven
 * by a timer that advances a phase and repaints; once the value is no longer 0, the next tick ends
 * that timer. From then on the setters alone trigger repaints.
 */
#include "SimpleProgress.h"

#include <QLinearGradient>
#include <QPainter>
#include <QTimerEvent>

namespace QMWidgets {

namespace {

// In milliseconds, so the stripes move about ten times a second.
const int AnimationInterval = 100;

// Equal edges around a lighter middle give the flat bar a rounded look; height must be the
// widget's, as the gradient runs in its coordinates.
QLinearGradient verticalGradient(int height, const QColor &edge, const QColor &middle)
{
    QLinearGradient gradient(0, 0, 0, height);
    gradient.setColorAt(0, edge);
    gradient.setColorAt(0.5, middle);
    gradient.setColorAt(1, edge);
    return gradient;
}

} // namespace

SimpleProgress::SimpleProgress(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumHeight(20);
    // The value starts at 0, so a new bar is busy at once and needs its timer before any
    // setValue().
    startTimer(AnimationInterval, Qt::CoarseTimer);
}

void SimpleProgress::setValue(int value)
{
    m_nValue = value;
    if (m_nValue == 0)
        startTimer(AnimationInterval, Qt::CoarseTimer);
    update();
}

int SimpleProgress::value() const
{
    return m_nValue;
}

void SimpleProgress::setText(const QString &text)
{
    m_strText = text;
    // A determinate bar has no animation that would repaint it later.
    update();
}

QString SimpleProgress::text() const
{
    return m_strText;
}

void SimpleProgress::setPaused(bool paused)
{
    m_bPaused = paused;
    update();
}

bool SimpleProgress::isPaused() const
{
    return m_bPaused;
}

void SimpleProgress::timerEvent(QTimerEvent *event)
{
    // Each timer lives only while the bar is busy.
    if (m_nValue != 0)
        killTimer(event->timerId());
    // The timer keeps ticking during a pause and only the phase stands still, so the stripes
    // resume where they stopped.
    if (m_bPaused)
        return;
    // At a width of 200 the phase runs from 0 to 10, one pixel per tick, then returns to 0.
    if (m_nPhase < width() / 20)
        ++m_nPhase;
    else
        m_nPhase = 0;
    update();
}

void SimpleProgress::paintEvent(QPaintEvent *)
{
    const int w = width();
    const int h = height();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    painter.fillRect(rect(), verticalGradient(h, QColor(100, 100, 100), QColor(150, 150, 150)));

    const QBrush bar(m_bPaused ? verticalGradient(h, QColor(150, 110, 0), QColor(220, 170, 0))
                               : verticalGradient(h, QColor(0, 140, 0), QColor(0, 230, 0)));
    // Multiplied before the integer division: 25 at a width of 200 gives 50 pixels, while 25 / 100
    // first would give 0.
    if (m_nValue != 0)
        painter.fillRect(QRect(0, 0, m_nValue * w / 100, h), bar);
    else
        paintStripes(painter, bar);

    QFont font(QStringLiteral("System"));
    font.setPointSize(int(h * 0.8));
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    painter.setFont(font);
    painter.setPen(QColor(255, 250, 255));
    // Text too wide for the bar loses its middle, so its beginning and end stay readable.
    painter.drawText(rect(), Qt::AlignCenter, painter.fontMetrics().elidedText(m_strText, Qt::ElideMiddle, w));
}

void SimpleProgress::paintStripes(QPainter &painter, const QBrush &brush)
{
    const int v = width() / 20;
    const int h = height();
    painter.setBrush(brush);
    // Eleven slanted stripes, two steps apart. At a width of 200 and phase 0, v is 10 and the top
    // right corners lie at 0, 20 and so on up to 200.
    for (int i = 0; i <= 21; i += 2) {
        const int s = i * v + m_nPhase;
        const QPoint stripe[4] = {QPoint(s - v, 0), QPoint(s, 0), QPoint(s - 2 * v, h), QPoint(s - 3 * v, h)};
        painter.drawPolygon(stripe, 4);
    }
}

} // namespace QMWidgets
