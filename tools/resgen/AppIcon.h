#pragma once

#include <QImage>

// The application icon: a picture whose right half is reduced to a few
// colours, its palette below it and a green "smaller" badge.
class AppIcon
{
public:
    static QImage draw(int size);
    // The icon's sample picture, which the help slides show as well.
    static QImage landscape(int width, int height);

private:
    static QImage reduced(const QImage &picture, int block);
};
