#pragma once

#include <QByteArray>
#include <QString>

// Says why libpng cannot read a PNG: its own error message, which its default
// handler would otherwise print on the terminal, for the file's error text.
class PngReadProblem
{
public:
    // "libpng error: …", or empty when the data has no PNG signature or
    // libpng reads every row of it.
    static QString describe(const QByteArray &png);
};
