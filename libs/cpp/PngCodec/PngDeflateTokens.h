#pragma once

#include <QByteArray>

#include <vector>

// The matches and literals of a raw deflate stream, block by block: what a
// deflate found, to be written again as other blocks (PngDeflateWriter).
class PngDeflateTokens
{
public:
    struct Token
    {
        quint16 length = 0;   // a match's length, or the literal byte
        quint16 distance = 0; // 0 for a literal
    };
    struct Block
    {
        std::vector<Token> tokens;
        // The stream it was read from and where it lies there, in bits: it
        // may be copied as it is while it keeps every token (empty once not,
        // and for stored blocks).
        QByteArray stream;
        qint64 from = -1;
        qint64 to = -1;
    };

    // The blocks of a whole raw deflate stream whose matches may reach
    // window bytes before its data; false when raw is not one.
    bool read(const QByteArray &raw, qsizetype window = 0);
    // Leaves out the tokens of the first bytes of the data, which are
    // those bytes: a match that reaches past them keeps its part past them
    // (as literals when that part is shorter than a match); blocks left
    // empty go, the one cut loses its place in the stream.
    void dropFirst(qsizetype bytes, const QByteArray &data);
    std::vector<Block> &blocks() { return m_blocks; }
    const std::vector<Block> &blocks() const { return m_blocks; }
    // The bytes the blocks stand for.
    qsizetype size() const;

    // Deflate's length and distance codes: base values and extra bits.
    static const quint16 LengthBase[29];
    static const quint8 LengthExtra[29];
    static const quint16 DistanceBase[30];
    static const quint8 DistanceExtra[30];

private:
    std::vector<Block> m_blocks;
};
