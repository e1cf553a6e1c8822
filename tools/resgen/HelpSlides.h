#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

class QPainter;

// The five intro slides shown by the help dialog: drop, settings, Compress,
// progress and results, each with a title, a line or two of text and a drawing.
class HelpSlides
{
public:
    static const int kCount = 5;

    static QStringList languages();
    static QImage draw(int number, const QString &language);

private:
    static QString title(int number, const QString &language);
    static QString body(int number, const QString &language);
    static QString word(const QString &key, const QString &language);

    static void paintFrame(QPainter &p, int number, const QString &language);
    static void paintDrop(QPainter &p, const QString &language);
    static void paintSettings(QPainter &p, const QString &language);
    static void paintCompress(QPainter &p, const QString &language);
    static void paintProgress(QPainter &p, const QString &language);
    static void paintResults(QPainter &p, const QString &language);
};
