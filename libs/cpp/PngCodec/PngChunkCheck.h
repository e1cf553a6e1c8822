#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

// Looks at the chunk headers of PNG data before any decoder sees it. libpng
// allocates and clears what an ancillary chunk declares before reading it,
// so a file of a few hundred bytes can ask for gigabytes, even when only its
// size is wanted. Such a file is refused here. Image data (IDAT) is read in
// small pieces by the decoder, so a short one is left to it; data that is not
// PNG passes unchecked.
class PngChunkCheck
{
    Q_DECLARE_TR_FUNCTIONS(PngChunkCheck)
public:
    // Empty when the data may be decoded, otherwise why not.
    static QString problem(const QByteArray &data);
};
