#pragma once

#include "PerceptualColor.h"

#include <QAtomicInt>
#include <QImage>

#include <vector>

namespace MGraphX {

// The high-fidelity road's histogram: the distinct colours of an ARGB32 image
// with their pixel counts, at full 8-bit precision while the number of colours
// stays moderate, with low bits dropped only as far as needed. Fully
// transparent pixels are left out (they get the transparent entry); each entry
// holds the exact mean of its pixels in PerceptualColor coordinates, and no
// entry mixes fully opaque pixels with translucent ones.
class FineHistogram
{
public:
    struct Entry
    {
        PerceptualColor color;
        double weight = 0;
    };

    FineHistogram(const QImage &argb32, const QAtomicInt *cancel);

    const std::vector<Entry> &entries() const { return m_entries; }
    bool hasTransparent() const { return m_hasTransparent; }
    bool cancelled() const { return m_cancelled; }

private:
    struct Bucket
    {
        quint32 key = 0;
        double count = 0;
        double sum[4] = {0, 0, 0, 0};
    };

    void add(QRgb argb);
    Bucket &bucket(quint32 key);
    void coarsen();

    std::vector<Bucket> m_buckets;
    std::vector<int> m_slots; // open addressing into m_buckets, −1 when free
    quint32 m_mask = 0xFFFFFFFFu;
    int m_droppedBits = 0;
    std::vector<Entry> m_entries;
    bool m_hasTransparent = false;
    bool m_cancelled = false;
};

} // namespace MGraphX
