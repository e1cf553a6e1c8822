#pragma once

#include <QFrame>

class QButtonGroup;
class QHBoxLayout;
class QSignalMapper;
class QTimer;

namespace QMWidgets {

class HelpDisplay;

// The help slides as a slide show with one numbered button per slide.
class HelpViewArea : public QFrame
{
    Q_OBJECT
public:
    explicit HelpViewArea(QWidget *parent = nullptr);

    void addSlide(const QString &path);

    // True when the desktop is too small for the full-size slide layout.
    static bool isSmallDesktop();

public slots:
    void slotShowSlide(const QString &path);
    void slotShowNextSlide();
    void slotStartSlideShow();
    void slotStopSlideShow();

private:
    QTimer *m_pSlideTimer;
    QSignalMapper *m_pMapper;
    HelpDisplay *m_pDisplay;
    QButtonGroup *m_pButtonGroup;
    QHBoxLayout *m_pButtonRow;
    int m_nSlideCount = 0;
};

} // namespace QMWidgets
