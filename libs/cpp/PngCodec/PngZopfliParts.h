#pragma once

#include <QByteArray>

#include <vector>

// Zopfli over data[start, end) cut into parts that may run side by side.
// Each part is a run of deflate blocks with all the data before it as its
// window, so a cut costs only the blocks it ends and a few bytes; the parts
// join into one raw stream. Where the cuts fall depends on the length alone,
// never on the threads.
class PngZopfliParts
{
public:
    PngZopfliParts(const QByteArray &data, qsizetype start, qsizetype end, int iterations, int parts);

    // How many parts a range of this length makes.
    static int countFor(qsizetype bytes);

    int count() const { return int(m_parts.size()); }
    // Deflates part i into its own slot; parts may run on different threads.
    void deflate(int i);
    // The raw deflate stream of the whole range, once every part is deflated.
    QByteArray joined() const;

private:
    struct Part
    {
        QByteArray bytes;
        // Bits used of the last byte; 0 when it is full.
        int lastBits = 0;
    };

    const QByteArray m_data;
    const int m_iterations;
    std::vector<qsizetype> m_starts;
    std::vector<Part> m_parts;
};
