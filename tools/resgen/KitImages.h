#pragma once

#include <QImage>
#include <QPainterPath>
#include <QString>

// The compiled-in pictures of the widget kit: button faces, menu icons and
// the backgrounds the style sheet stretches or tiles, all in the dark theme.
class KitImages
{
public:
    // The picture stored under the given resource file name, null if unknown.
    static QImage image(const QString &name);

    static QImage browseButton(bool hover, bool checked);
    static QImage settingsButton(bool hover);
    static QImage menuBarFace(const QPainterPath &glyph, bool hover);
    static QImage checkMark();
    static QImage comboArrow();
    static QImage popupButton();
    static QImage preview();
    static QImage close();
    static QImage panelBackground();
    static QImage menuBarBackground();

private:
    // A transparent, premultiplied picture ready for antialiased painting.
    static QImage canvas(int width, int height);
};
