#pragma once

#include <QByteArray>

// Deflate for the encoders, and the sample of rows their trials rank on.
class PngDeflate
{
public:
    // How far back deflate's matches reach.
    static constexpr qsizetype Window = 32768;

    // A zlib stream of data at a libdeflate level (1 to 12); empty on failure.
    static QByteArray zlib(const QByteArray &data, int level);
    // A raw deflate stream, without zlib's header and checksum.
    static QByteArray raw(const QByteArray &data, int level);
    // A raw deflate stream of data[start, end) at a libdeflate level, with
    // the window before start: its matches may reach back into it.
    static QByteArray raw(const QByteArray &data, qsizetype start, qsizetype end, int level);
    // A raw deflate stream from Zopfli with this many iterations of
    // data[start, end), with the bytes before start as its window: a piece cut
    // from longer data loses nothing to the cut. Its parts one after the other.
    static QByteArray rawZopfli(const QByteArray &data, qsizetype start, qsizetype end, int iterations);
    // Rows of rowBytes each: all of them up to maxBytes, else an even spread of
    // bands of band rows, about maxBytes in all.
    static QByteArray trialRows(const QByteArray &rows, int rowBytes, int maxBytes, int band);
};
