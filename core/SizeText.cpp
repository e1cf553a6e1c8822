/*
 * Divides a byte count by 1024 until it suits a unit, then picks the decimals by magnitude; the
 * percentage functions compare two byte totals instead.
 */
#include "SizeText.h"

#include <cmath>

QPair<QString, QString> SizeText::format(qint64 bytes, const QLocale &locale)
{
    static const char *const units[] = {"B", "KB", "MB", "GB", "TB"};
    // At most four digits: no group separator.
    QLocale digits = locale;
    digits.setNumberOptions(QLocale::OmitGroupSeparator);
    float v = float(bytes);
    int i = 0;
    // The limit is 1023, not 1024, so a count just under the next unit never rounds to "1024":
    // 1023.6 KB becomes 0.9996 and is written 1.00 MB. Index 4, TB, is the last unit, however
    // large v remains.
    while (v > 1023 && i < 4) {
        v /= 1024;
        ++i;
    }
    QString number;
    if (v < 10)
        number = digits.toString(v, 'f', 2);
    else if (v < 100)
        number = digits.toString(v, 'f', 1);
    else
        number = digits.toString(qint64(std::lround(v)));
    return qMakePair(number, QString::fromLatin1(units[i]));
}

QString SizeText::text(qint64 bytes, const QLocale &locale)
{
    const QPair<QString, QString> size = format(bytes, locale);
    return size.first + QLatin1Char(' ') + size.second;
}

QString SizeText::reducedText(qint64 before, qint64 after, const QLocale &locale)
{
    const int percent = reducedPercent(before, after);
    return percent < 0 ? QString() : locale.toString(percent);
}

int SizeText::reducedPercent(qint64 before, qint64 after)
{
    if (before == 0 || after == 0)
        return -1;
    // 8 -> 5 gives 100 - 100 / 1.6 = 37.5, rounded to 38. Growth comes out negative: 5 -> 8 gives
    // -60, which reducedText() turns into an empty string.
    return int(std::lround(100.0 - 100.0 / (double(before) / double(after))));
}
