#pragma once

#include <QFrame>

class QMenu;
class QPushButton;

namespace QMWidgets {

// The bar on top of the main window: the intro button and the application
// button with its menu (intro F1, about, quit Ctrl+Q).
class PromoMenuBar : public QFrame
{
    Q_OBJECT
public:
    explicit PromoMenuBar(QWidget *parent = nullptr);

    QPushButton *introButton() const;
    QPushButton *appButton() const;
    QMenu *appMenu() const;

signals:
    void quitApp();

private:
    QPushButton *createButton(const QString &objectName, const QString &toolTip);

    QPushButton *m_pcmdIntro;
    QPushButton *m_pcmdApp;
    QMenu *m_pmnuApp;
};

} // namespace QMWidgets
