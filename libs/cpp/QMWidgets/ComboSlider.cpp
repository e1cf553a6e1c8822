#include "ComboSlider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>

namespace QMWidgets {

ComboSlider::ComboSlider(const QString &caption, QWidget *parent)
    : QFrame(parent)
    , m_plblCaption(new QLabel(caption, this))
    , m_psldValue(new QSlider(Qt::Horizontal, this))
    , m_pspbValue(new QSpinBox(this))
    , m_plblUnit(new QLabel(this))
{
    m_plblCaption->setVisible(!caption.isEmpty());
    m_psldValue->setTickPosition(QSlider::TicksBothSides);
    m_psldValue->setTickInterval(20);
    // A typed number is one change: it is reported when the typing ends,
    // not once for every digit on the way.
    m_pspbValue->setKeyboardTracking(false);
    m_plblUnit->hide();

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_plblCaption);
    layout->addWidget(m_psldValue);
    layout->addWidget(m_pspbValue);
    layout->addWidget(m_plblUnit);

    // The slider drives the number field, and only the number field reports,
    // so every change is announced once and never loops back.
    connect(m_psldValue, &QSlider::valueChanged, m_pspbValue, &QSpinBox::setValue);
    connect(m_pspbValue, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &ComboSlider::slotSpinValueChanged);
}

void ComboSlider::setRange(int lowest, int highest)
{
    m_psldValue->setRange(lowest, highest);
    m_pspbValue->setRange(lowest, highest);
}

void ComboSlider::setValue(int value)
{
    m_psldValue->setValue(value);
    m_pspbValue->setValue(value);
}

int ComboSlider::value() const
{
    return m_psldValue->value();
}

void ComboSlider::slotSpinValueChanged(int value)
{
    const bool blocked = m_psldValue->blockSignals(true);
    m_psldValue->setValue(value);
    emit sliderMoved(value);
    m_psldValue->blockSignals(blocked);
}

} // namespace QMWidgets
