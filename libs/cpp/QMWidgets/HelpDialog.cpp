/*
 * Builds the intro window around a slide area and three buttons, and ties the slide show to the
 * window's visibility: showing it starts the timer, hiding it stops it. Slides and the video
 * address come in after construction, and the video button stays hidden until a non-empty address
 * arrives. The choice to skip the intro is only stored and read back here to hide its button; it
 * does not keep this window from opening.
 */
#include "HelpDialog.h"

#include "App.h"
#include "HelpViewArea.h"
#include "WindowGeometry.h"

#include <QBoxLayout>
#include <QDesktopServices>
#include <QPushButton>
#include <QShowEvent>
#include <QUrl>

namespace QMWidgets {

namespace {

// Written by slotNeverShowItAgain() and read by showEvent(); both must use the same key, or the
// stored choice is not seen again.
const char *const KeyNeverShowItAgain = "NeverShowItAgain";

QPushButton *createButton(const QString &text, const QString &objectName, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setFlat(true);
    return button;
}

} // namespace

HelpDialog::HelpDialog(QWidget *parent)
    : QDialog(parent)
    , m_pcmdClose(createButton(tr("&Close"), QStringLiteral("PushButton"), this))
    , m_pcmdNeverShow(createButton(tr("&Always skip intro"), QStringLiteral("PushButton"), this))
    , m_pcmdWatchVideo(createButton(tr("&Watch videos"), QStringLiteral("VideoButton"), this))
    , m_pViewArea(new HelpViewArea(this))
{
    setObjectName(QStringLiteral("Dialog"));
    setWindowTitle(QCoreApplication::applicationName() + tr(" Introduction"));
    m_pcmdClose->setMinimumHeight(32);
    m_pcmdNeverShow->setMinimumHeight(32);
    // A hidden button takes no room in the layout, so without a video address no gap is left.
    m_pcmdWatchVideo->hide();

    // On a small desktop the buttons stand one above the other so the window
    // still fits.
    auto *buttons = new QBoxLayout(HelpViewArea::isSmallDesktop() ? QBoxLayout::TopToBottom
                                                                  : QBoxLayout::LeftToRight);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(5);
    buttons->addWidget(m_pcmdWatchVideo);
    buttons->addStretch(1);
    buttons->addWidget(m_pcmdNeverShow);
    buttons->addWidget(m_pcmdClose);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    layout->addWidget(m_pViewArea);
    layout->addLayout(buttons);
    m_pcmdClose->setFocus();

    connect(m_pcmdClose, &QPushButton::clicked, this, &HelpDialog::slotReject);
    connect(m_pcmdNeverShow, &QPushButton::clicked, this, &HelpDialog::slotNeverShowItAgain);
    connect(m_pcmdWatchVideo, &QPushButton::clicked, this, &HelpDialog::slotWatchVideo);
}

void HelpDialog::addSlide(const QString &path)
{
    m_pViewArea->addSlide(path);
}

void HelpDialog::setVideoAddress(const QString &address)
{
    // An empty address is ignored: it neither clears an address set earlier nor hides the button
    // again.
    if (address.isEmpty())
        return;
    m_strVideoAddress = address;
    m_pcmdWatchVideo->show();
}

void HelpDialog::slotReject()
{
    reject();
}

void HelpDialog::slotNeverShowItAgain()
{
    // Closes with accept(), where slotReject() closes with reject(), so the dialog's result tells
    // the two apart.
    App::instance()->setValue(QLatin1String(KeyNeverShowItAgain), true);
    accept();
}

void HelpDialog::slotWatchVideo()
{
    if (!m_strVideoAddress.isEmpty())
        QDesktopServices::openUrl(QUrl(m_strVideoAddress));
}

void HelpDialog::showEvent(QShowEvent *event)
{
    // Read at each show, so a choice made earlier hides the button the next time; with nothing
    // stored the default false keeps it on offer.
    m_pcmdNeverShow->setVisible(!App::instance()->value(QLatin1String(KeyNeverShowItAgain), false).toBool());
    // Runs for spontaneous shows too, such as restoring a minimised window, while the placement
    // below is left to the first kind so a restored window keeps its position.
    m_pViewArea->slotStartSlideShow();
    // Delivered before the window is mapped: it opens within the screen.
    if (!event->spontaneous())
        WindowGeometry::placeDialog(this, size());
    QDialog::showEvent(event);
}

void HelpDialog::hideEvent(QHideEvent *event)
{
    // No slides are decoded while nobody sees them; the current slide stays checked, so the next
    // show resumes there.
    m_pViewArea->slotStopSlideShow();
    QDialog::hideEvent(event);
}

} // namespace QMWidgets
