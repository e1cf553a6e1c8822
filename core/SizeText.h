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
    // Number and unit in one ("9.77 KB").
    static QString text(qint64 bytes, const QLocale &locale = QLocale::c());
    // The percentage reduced, -1 while either total is 0.
    static int reducedPercent(qint64 before, qint64 after);
    // The percentage reduced as the batch dialog writes it, a whole number
    // ("38" for 8 -> 5 bytes); empty where it shows none.
    static QString reducedText(qint64 before, qint64 after, const QLocale &locale = QLocale::c());
};
