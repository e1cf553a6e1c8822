/*
 * Runs the slide show with the checked number button as its only record of the current slide. The
 * timer merely checks the next button; the button's toggled signal then goes through the mapper,
 * which turns it into a path for the display. A click takes the same route and also stops the
 * timer.
 */
#include "HelpViewArea.h"

#include "HelpDisplay.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDesktopWidget>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalMapper>
#include <QTimer>
#include <QVBoxLayout>

namespace QMWidgets {

HelpViewArea::HelpViewArea(QWidget *parent)
    : QFrame(parent)
    , m_pSlideTimer(new QTimer(this))
    , m_pMapper(new QSignalMapper(this))
    , m_pDisplay(new HelpDisplay(this))
    , m_pButtonGroup(new QButtonGroup(this))
    , m_pButtonRow(new QHBoxLayout)
{
    setObjectName(QStringLiteral("HelpViewArea"));
    m_pSlideTimer->setInterval(5000);
    m_pDisplay->setMinimumSize(isSmallDesktop() ? QSize(280, 220) : QSize(400, 300));
    // At most one button is checked, which slotShowNextSlide() relies on to find its place.
    m_pButtonGroup->setExclusive(true);
    m_pButtonRow->setContentsMargins(0, 0, 0, 0);
    m_pButtonRow->setSpacing(3);

    auto *centred = new QHBoxLayout;
    centred->setContentsMargins(0, 0, 0, 0);
    centred->addStretch();
    centred->addLayout(m_pButtonRow);
    centred->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    layout->addWidget(m_pDisplay);
    layout->addLayout(centred);

    connect(m_pSlideTimer, &QTimer::timeout, this, &HelpViewArea::slotShowNextSlide);
    connect(m_pMapper, &QSignalMapper::mappedString, this, &HelpViewArea::slotShowSlide);
}

bool HelpViewArea::isSmallDesktop()
{
    const QRect desktop = QApplication::desktop()->geometry();
    // One short side is enough: 1024 x 470 counts as small, 480 x 480 does not.
    return desktop.width() < 480 || desktop.height() < 480;
}

void HelpViewArea::addSlide(const QString &path)
{
    ++m_nSlideCount;
    auto *button = new QPushButton(QString::number(m_nSlideCount), this);
    button->setFlat(true);
    button->setFixedSize(18, 18);
    button->setObjectName(QStringLiteral("HelpSlideButton"));
    button->setCheckable(true);
    m_pButtonGroup->addButton(button);
    m_pButtonRow->addWidget(button);

    // The button losing its check also emits toggled, but before the newly checked one does, so
    // the new slide's path arrives last and stays on display.
    connect(button, &QPushButton::toggled, m_pMapper, QOverload<>::of(&QSignalMapper::map));
    // Qt emits clicked for a click but not for setChecked(), so the timer's own steps do not stop
    // the show.
    connect(button, &QPushButton::clicked, this, &HelpViewArea::slotStopSlideShow);
    m_pMapper->setMapping(button, path);
}

void HelpViewArea::slotShowSlide(const QString &path)
{
    m_pDisplay->setPath(path);
}

void HelpViewArea::slotShowNextSlide()
{
    const QList<QAbstractButton *> buttons = m_pButtonGroup->buttons();
    // Without slides the modulo below would divide by zero.
    if (buttons.isEmpty())
        return;
    // With three slides, index 2 leads to 3 % 3 = 0, the first again; with none checked indexOf()
    // gives -1, which also leads to 0.
    const int current = buttons.indexOf(m_pButtonGroup->checkedButton());
    buttons.at((current + 1) % buttons.size())->setChecked(true);
}

void HelpViewArea::slotStartSlideShow()
{
    // Only a show without a current slide begins at the first; otherwise it goes on from the
    // checked one, with a full interval before the next step.
    if (!m_pButtonGroup->checkedButton() && !m_pButtonGroup->buttons().isEmpty())
        m_pButtonGroup->buttons().constFirst()->setChecked(true);
    m_pSlideTimer->start();
}

void HelpViewArea::slotStopSlideShow()
{
    m_pSlideTimer->stop();
}

} // namespace QMWidgets
