#pragma once

#include <QLabel>
#include <QPixmap>

namespace QMWidgets {

// A label that paints one picture over its text, scaled to fit, centred and
// sharp on high-density screens.
class Label : public QLabel
{
    Q_OBJECT
public:
    explicit Label(QWidget *parent = nullptr);

    void setImage(const QPixmap &picture);
    QPixmap image() const;

    // Where a picture of pictureSize lands inside area (logical pixels) when
    // it is scaled for a screen of the given device pixel ratio.
    static QRect pictureRect(const QSize &pictureSize, const QSize &area, qreal ratio);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_pixPicture;
};

} // namespace QMWidgets
