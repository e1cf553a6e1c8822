#pragma once

#include <QWidget>

namespace QMWidgets {

// A flat progress bar: green fill for a percentage, moving diagonal stripes
// while the value is 0 (busy, amount unknown), and a text centred over it.
class SimpleProgress : public QWidget
{
    Q_OBJECT
public:
    explicit SimpleProgress(QWidget *parent = nullptr);

    void setValue(int value);
    int value() const;
    void setText(const QString &text);
    QString text() const;
    // A paused bar stands still in amber.
    void setPaused(bool paused);
    bool isPaused() const;

protected:
    void timerEvent(QTimerEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void paintStripes(QPainter &painter, const QBrush &brush);

    int m_nValue = 0;
    QString m_strText;
    int m_nPhase = 0;
    bool m_bPaused = false;
};

} // namespace QMWidgets
