#pragma once

#include <QPair>
#include <QWidget>

// The circular display of a running batch: total progress as a green pie,
// the output's share of the processed bytes as a magenta pie over it, and the
// bytes saved and the percentage reduced on a dark disc in the middle.
class CompressProgress : public QWidget
{
    Q_OBJECT
public:
    explicit CompressProgress(QWidget *parent = nullptr);

    void setProgress(int value);
    void setSizes(qint64 before, qint64 after);

    // Number text (in the window's locale) and unit ("B" to "TB") of a byte count.
    static QPair<QString, QString> formatSize(qint64 bytes);
    // "REDUCED: n%", or empty while either total is 0.
    static QString reductionText(qint64 before, qint64 after);
    // The percentage the display shows, -1 while either total is still 0.
    static int reducedPercent(qint64 before, qint64 after);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void drawPie(QPainter &painter, int value, const QColor &c0, const QColor &c1, const QColor &c2) const;
    int side() const;
    QRect centredSquare(int size) const;
    void drawCentredText(QPainter &painter, const QRect &area, int pointSize, const QString &text,
                         int maxWidth) const;

    int m_nProgress = 0;
    qint64 m_nBefore = 0;
    qint64 m_nAfter = 0;
};
