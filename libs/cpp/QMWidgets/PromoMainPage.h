#pragma once

#include <QFrame>

namespace QMWidgets {

class PromoMenuBar;

// Base of the main window: owns the menu bar on top and ends the application
// when the bar asks for it.
class PromoMainPage : public QFrame
{
    Q_OBJECT
public:
    explicit PromoMainPage(QWidget *parent = nullptr);

    PromoMenuBar *menuBar() const;

signals:
    void quitApp();

private:
    PromoMenuBar *m_pMenuBar;
};

} // namespace QMWidgets
