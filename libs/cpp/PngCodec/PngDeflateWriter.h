#pragma once

#include "PngDeflateTokens.h"

#include <QByteArray>

// Blocks of matches and literals written as a raw deflate stream: a block
// still in its place in the stream it was read from is copied, any other is
// written in whichever of deflate's three kinds is smallest for it: a Huffman
// code of its own (length-limited, optimal for its symbols), the fixed code,
// or stored bytes.
class PngDeflateWriter
{
public:
    // data: the bytes the blocks stand for, which stored blocks copy. The
    // last block ends the stream.
    static QByteArray write(const std::vector<PngDeflateTokens::Block> &blocks, const char *data);
    // The bits a block of these tokens takes when written.
    static qint64 bits(const std::vector<PngDeflateTokens::Token> &tokens);
};
