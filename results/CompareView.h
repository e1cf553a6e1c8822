#pragma once

#include <QImage>
#include <QPointF>
#include <QWidget>

// A source and its result on one surface: split by a draggable divider or
// side by side, zoomed to fit, to 100 % or in steps, both sides sharing one
// pan. It keeps the two decoded images plus copies no larger than the screen,
// drawn whenever the zoom shows less than the full resolution.
class CompareView : public QWidget
{
    Q_OBJECT
public:
    enum class Layout { Split, SideBySide };
    enum class Background { Checkerboard, Black, White };

    explicit CompareView(QWidget *parent = nullptr);

    // Either image may be null (a failed file, a deleted source); message,
    // when set, is shown over the picture.
    void setImages(QImage source, QImage result);
    void setMessage(const QString &message);
    void setSideNames(const QString &source, const QString &result);
    QString message() const;

    void setLayoutMode(Layout layout);
    Layout layoutMode() const;
    void setBackground(Background background);
    Background background() const;

    // Zoom 1.0 is 100 %: one image pixel on one device-independent pixel.
    bool isFit() const;
    double zoom() const;
    QPointF center() const;
    double dividerPosition() const;

public slots:
    void zoomToFit();
    void zoomTo100();
    void zoomIn();
    void zoomOut();

signals:
    void previousRequested();
    void nextRequested();
    void zoomChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QSize logicalSize() const;
    QList<QRect> panes() const;
    double fitZoom() const;
    void setZoom(double zoom);
    void panBy(const QPointF &widgetDelta);
    void clampCenter();
    int dividerX() const;
    void makeDisplayCopies();
    const QImage &pictureFor(const QImage &full, const QImage &copy) const;
    void paintPane(QPainter &painter, const QRect &pane, const QImage &full, const QImage &copy) const;
    void paintBackground(QPainter &painter, const QRectF &area) const;
    void paintSideName(QPainter &painter, const QRect &pane, const QString &name, bool right) const;
    void paintMessage(QPainter &painter) const;

    QImage m_source;
    QImage m_result;
    QImage m_sourceCopy;
    QImage m_resultCopy;
    QString m_message;
    QString m_sourceName;
    QString m_resultName;
    Layout m_layout = Layout::Split;
    Background m_background = Background::Checkerboard;
    bool m_fit = true;
    double m_zoom = 1.0;
    QPointF m_center;
    double m_divider = 0.5;
    bool m_draggingDivider = false;
    bool m_panning = false;
    QPoint m_lastMouse;
};
