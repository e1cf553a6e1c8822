#pragma once

#include <QLocale>
#include <QPair>
#include <QString>

// Byte counts and percentages as the size display, the report and the
// command line's summary write them.
class SizeText
{
public:
    // Number text and unit ("B" to "TB") of a byte count; the window writes
    // the number the way of its locale.
    static QPair<QString, QString> format(qint64 bytes, const QLocale &locale = QLocale::c());
    // The percentage reduced, -1 while either total is 0.
    static int reducedPercent(qint64 before, qint64 after);
};
