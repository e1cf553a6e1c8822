#pragma once

#include <QByteArray>

#include <vector>

// Effort 3's final deflate of its candidates: each piece of each candidate
// gets Zopfli, in parts, beside libdeflate, all of them side by side, and
// keeps the smaller of the two (libdeflate on a tie).
class PngZopfliFinal
{
public:
    struct Candidate
    {
        // The whole picture's filtered rows.
        QByteArray filtered;
        // libdeflate's level for them.
        int level = 12;
        // Their zlib stream at that level when the ranking already made one.
        QByteArray ranked;
    };

    // The IDAT data of each candidate, in order; empty where it failed.
    static std::vector<QByteArray> idat(const std::vector<Candidate> &candidates, int threads);
};
