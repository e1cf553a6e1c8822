#pragma once

#include <QPair>
#include <QString>

// Byte counts and percentages written as the window's size display writes
// them (CompressProgress draws the same figures; it lives with the widgets,
// which the command line does not link).
class SizeText
{
public:
    // Number text and unit ("B" to "TB") of a byte count.
    static QPair<QString, QString> format(qint64 bytes);
    // The percentage reduced, -1 while either total is 0.
    static int reducedPercent(qint64 before, qint64 after);
};
