#pragma once

#include <QFrame>

class QLabel;
class QSlider;
class QSpinBox;

namespace QMWidgets {

// A slider and a number field that always show the same integer value,
// with an optional caption on the left.
class ComboSlider : public QFrame
{
    Q_OBJECT
public:
    explicit ComboSlider(const QString &caption, QWidget *parent = nullptr);

    void setRange(int lowest, int highest);
    void setValue(int value);
    int value() const;

signals:
    // The value changed, from the slider, the number field or setValue.
    void sliderMoved(int value);

private slots:
    void slotSpinValueChanged(int value);

private:
    QLabel *m_plblCaption;
    QSlider *m_psldValue;
    QSpinBox *m_pspbValue;
    QLabel *m_plblUnit;
};

} // namespace QMWidgets
