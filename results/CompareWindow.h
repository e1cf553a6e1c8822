#pragma once

#include "CompareView.h"

#include <QDialog>

class QComboBox;
class QLabel;
struct ComparePair;

// The window around the compare view: layout, zoom and background controls
// above, the file's sizes and fidelity below. Page Up and Page Down ask for
// the neighbouring file; Esc closes.
class CompareWindow : public QDialog
{
    Q_OBJECT
public:
    explicit CompareWindow(QWidget *parent = nullptr);

    // Takes the pictures over; the pair keeps none of them.
    void showPair(ComparePair &&pair);
    // Drops the pictures before the next pair is read.
    void clear();
    CompareView *view() const;
    // Sets the view's background and the choice shown for it.
    void setBackground(CompareView::Background background);

signals:
    void previousRequested();
    void nextRequested();

private:
    QLayout *createControls();
    void updateZoomText();

    CompareView *m_pView;
    QLabel *m_pTitle;
    QLabel *m_pInfo;
    QLabel *m_pZoom;
    QComboBox *m_pLayout;
    QComboBox *m_pBackground;
};
