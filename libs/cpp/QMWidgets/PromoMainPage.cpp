/*
 * Passes the menu bar's quit request on as its own signal, which in turn ends the application.
 */
#include "PromoMainPage.h"

#include "PromoMenuBar.h"

#include <QCoreApplication>

namespace QMWidgets {

PromoMainPage::PromoMainPage(QWidget *parent)
    : QFrame(parent)
    , m_pMenuBar(new PromoMenuBar(this))
{
    connect(m_pMenuBar, &PromoMenuBar::quitApp, this, &PromoMainPage::quitApp);
    // Queued, so the emitting menu action has returned before the application quits.
    connect(this, &PromoMainPage::quitApp, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

PromoMenuBar *PromoMainPage::menuBar() const
{
    return m_pMenuBar;
}

} // namespace QMWidgets
