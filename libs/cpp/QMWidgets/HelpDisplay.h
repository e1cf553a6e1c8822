#pragma once

#include <QFrame>
#include <QImage>

namespace QMWidgets {

// Paints one help slide fitted and centred on black, sharp on high-density
// screens.
class HelpDisplay : public QFrame
{
    Q_OBJECT
public:
    explicit HelpDisplay(QWidget *parent = nullptr);

    void setPath(const QString &path);
    QString path() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_strPath;
    // Decoded once per slide change, not on every repaint of the slide show.
    QImage m_imgSlide;
};

} // namespace QMWidgets
