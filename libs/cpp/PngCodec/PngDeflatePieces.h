#pragma once

#include <QByteArray>

#include <vector>

// A long deflate cut into pieces that may run side by side: the data splits
// at places fixed by its length and the kind of cut alone, each piece
// becomes a raw deflate stream of its own, and the pieces join into one zlib
// stream (every piece but the last loses its final-block mark and gets an
// empty stored block, or, for windowed pieces, the blocks are written again
// around the cut). A piece deflated alone starts without the window of the
// one before, which costs some hundred bytes, unless its deflate takes the
// data before its start as its window; the bytes never depend on how many
// threads made the pieces.
class PngDeflatePieces
{
public:
    // Halves: from 1.5 MB on. Windowed: also from 512 KB on, and below
    // 1.5 MB the second piece is deflated by libdeflate with the first's end
    // as its window, which costs it that window's deflate again: the first
    // piece is half a window longer.
    enum class Cut { Halves, Windowed };

    explicit PngDeflatePieces(const QByteArray &data, Cut cut = Cut::Halves);

    // How many pieces data of this length makes.
    static int countFor(qsizetype bytes, Cut cut = Cut::Halves);

    int count() const { return int(m_starts.size()) - 1; }
    // Whether the pieces after the first are to be deflated with their window.
    bool windowed() const { return m_cut == Cut::Windowed; }
    qsizetype size() const { return m_data.size(); }
    QByteArray piece(int i) const;
    // Where piece i starts in the data (count() for the end).
    qsizetype start(int i) const { return m_starts[size_t(i)]; }
    const QByteArray &data() const { return m_data; }
    // The zlib stream of the whole data from one raw deflate stream per
    // piece, in order; empty when one of them is not a whole deflate stream.
    // Windowed pieces join block by block: the blocks on both sides of a cut
    // become one where that is smaller.
    QByteArray joined(const std::vector<QByteArray> &raw) const;
    // The zlib stream of the whole data, each piece deflated by libdeflate at
    // level, on at most threads threads.
    QByteArray zlib(int level, int threads) const;

private:
    QByteArray joinedBlocks(const std::vector<QByteArray> &raw) const;
    QByteArray zlibOf(const QByteArray &raw) const;

    const QByteArray m_data;
    Cut m_cut;
    std::vector<qsizetype> m_starts;
};
