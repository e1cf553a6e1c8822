#include "PngZopfliParts.h"

#include <zopfli.h>
#include <deflate.h>

#include <algorithm>
#include <cstdlib>

namespace {

// Zopfli's own master block (ZOPFLI_MASTER_BLOCK_SIZE): its block splitting
// and memory stay bounded by a part.
constexpr qsizetype MasterBlock = 1000000;
// From this length on, where effort 3 deflates one candidate, the range is cut
// in two at least, so that two cores share its Zopfli.
constexpr qsizetype SharedBytes = qsizetype(1) << 20;

} // namespace

PngZopfliParts::PngZopfliParts(const QByteArray &data, qsizetype start, qsizetype end, int iterations, int parts)
    : m_data(data)
    , m_iterations(iterations)
{
    const int n = std::max(1, parts);
    for (int i = 0; i <= n; ++i)
        m_starts.push_back(start + (end - start) * i / n);
    m_parts.resize(size_t(n));
}

int PngZopfliParts::countFor(qsizetype bytes)
{
    return std::max(bytes >= SharedBytes ? 2 : 1, int((bytes + MasterBlock - 1) / MasterBlock));
}

void PngZopfliParts::deflate(int i)
{
    ZopfliOptions options;
    ZopfliInitOptions(&options);
    options.numiterations = m_iterations;
    unsigned char *out = nullptr;
    size_t size = 0;
    unsigned char bits = 0;
    ZopfliDeflatePart(&options, 2, i + 1 == count(), reinterpret_cast<const unsigned char *>(m_data.constData()),
                      size_t(m_starts[size_t(i)]), size_t(m_starts[size_t(i) + 1]), &bits, &out, &size);
    m_parts[size_t(i)] = {QByteArray(reinterpret_cast<const char *>(out), int(size)), bits};
    std::free(out);
}

// Zopfli aligns its stored blocks to the bytes of its own output, so every
// part must start on a byte: where one ends inside a byte, an empty stored
// block follows it (three header bits, all zero, padding, LEN 0 and NLEN).
QByteArray PngZopfliParts::joined() const
{
    QByteArray stream;
    for (size_t i = 0; i < m_parts.size(); ++i) {
        const Part &part = m_parts[i];
        stream.append(part.bytes);
        if (i + 1 == m_parts.size() || part.lastBits == 0)
            continue;
        if (part.lastBits > 5)
            stream.append('\0');
        stream.append("\0\0\xff\xff", 4);
    }
    return stream;
}
