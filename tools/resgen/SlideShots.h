#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <QVector>

class MainPage;

// Renders the real widgets for the intro slides, offscreen, with sample
// pictures: the drop area under a drag, the settings, the list before
// Compress, a batch half way and a batch done.
class SlideShots
{
public:
    struct Shot
    {
        QImage image;
        QRect spot; // the control the slide is about, empty for the whole widget
    };

    explicit SlideShots(const QString &workFolder);

    QVector<Shot> take();

private:
    QString writeSamples() const;
    static Shot dropShot(MainPage &page);
    static Shot settingsShot(MainPage &page);
    static void batchShots(MainPage &page, Shot &running, Shot &done);
    static Shot shotOf(QWidget *widget, const QWidget *spot = nullptr);

    QString m_strWorkFolder;
};
