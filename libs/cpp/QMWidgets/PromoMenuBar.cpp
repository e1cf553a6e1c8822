/*
 * Builds the bar and its menu in the constructor and wires them up. Help and about go straight to
 * the App instance, while quit is only emitted as a signal and left to whoever holds the bar.
 */
#include "PromoMenuBar.h"

#include "App.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>

namespace QMWidgets {

PromoMenuBar::PromoMenuBar(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("MenuBar"));
    App *app = App::instance();

    // The tooltip and the menu action share this sequence, so the key shown is the key that works.
    const QKeySequence introKey(Qt::Key_F1);
    const QKeySequence quitKey(Qt::CTRL | Qt::Key_Q);
    m_pcmdIntro = createButton(QStringLiteral("IntroButton"),
                               tr("Intro (%1)").arg(introKey.toString(QKeySequence::NativeText)));
    connect(m_pcmdIntro, &QPushButton::clicked, app, &App::slotHelp);

    // Parented to the bar because setMenu() below does not take ownership of the menu.
    m_pmnuApp = new QMenu(this);
    QAction *intro = m_pmnuApp->addAction(tr("Intro"), app, &App::slotHelp);
    intro->setShortcut(introKey);
    m_pmnuApp->addAction(tr("About"), app, &App::slotAbout);
    m_pmnuApp->addSeparator();
    QAction *quit = m_pmnuApp->addAction(tr("Quit"), this, &PromoMenuBar::quitApp);
    quit->setShortcut(quitKey);
    // Also on the bar, so the keys work while the menu is closed.
    addAction(intro);
    addAction(quit);

    m_pcmdApp = createButton(QStringLiteral("AppButton"), tr("Menu"));
    m_pcmdApp->setMenu(m_pmnuApp);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(2);
    layout->addWidget(m_pcmdIntro);
    // The stretch keeps the two buttons at opposite ends of the bar.
    layout->addStretch(1);
    layout->addWidget(m_pcmdApp);
}

// The button belongs to the bar but has no place yet; the constructor adds it to the layout.
QPushButton *PromoMenuBar::createButton(const QString &objectName, const QString &toolTip)
{
    auto *button = new QPushButton(this);
    button->setObjectName(objectName);
    button->setToolTip(toolTip);
    button->setFlat(true);
    return button;
}

QPushButton *PromoMenuBar::introButton() const
{
    return m_pcmdIntro;
}

QPushButton *PromoMenuBar::appButton() const
{
    return m_pcmdApp;
}

QMenu *PromoMenuBar::appMenu() const
{
    return m_pmnuApp;
}

} // namespace QMWidgets
