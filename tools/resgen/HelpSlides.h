#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

class QPainter;

// The five intro slides shown by the help dialog: drop, settings, Compress,
// progress and results. Each puts a render of the real widget beside a title
// and a caption large enough to read when the dialog shows the slide at half size.
class HelpSlides
{
public:
    static const int kCount = 5;

    static QStringList languages();
    // spot: the control the slide is about, in the shot's pixels (may be empty).
    static QImage draw(int number, const QString &language, const QImage &shot, const QRect &spot);

private:
    static QString title(int number, const QString &language);
    static QString body(int number, const QString &language);

    static void paintShot(QPainter &p, const QImage &shot, const QRect &spot);
    static void paintText(QPainter &p, int number, const QString &language);
};
