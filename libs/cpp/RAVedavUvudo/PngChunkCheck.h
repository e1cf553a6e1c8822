#pragma once

#include <QCoreApplication>
#include <QString>

class QIODevice;

namespace RAVedavUvudo {

// Walks the chunk headers of PNG data before any decoder sees it. libpng
// allocates and clears what an ancillary chunk declares before reading it,
// so a file of a few hundred bytes can ask for gigabytes, even when only its
// size is wanted. Such a file is refused here. Image data (IDAT) is read in
// small pieces by the decoder, so a short one is left to it; data that is not
// PNG passes unchecked.
class PngChunkCheck
{
    Q_DECLARE_TR_FUNCTIONS(PngChunkCheck)
public:
    // Empty when the device may be decoded, otherwise why not. Reads from
    // the current position of a random-access device and restores it.
    static QString problem(QIODevice &device);
};

} // namespace RAVedavUvudo
