#include "FineHistogram.h"

namespace MGraphX {

namespace {

// Beyond this many distinct colours one more low bit of each channel is dropped.
constexpr int MaxBuckets = 1 << 17;
constexpr int SlotCount = MaxBuckets * 4;

inline int slotOf(quint32 key)
{
    return int((key * 2654435761u) >> 13) & (SlotCount - 1);
}

quint32 maskFor(int droppedBits)
{
    const quint32 channel = (0xFFu << droppedBits) & 0xFFu;
    // Alpha keeps one bit more than the colours: edges fade in many steps.
    const quint32 alpha = (0xFFu << qMax(0, droppedBits - 1)) & 0xFFu;
    return alpha << 24 | channel << 16 | channel << 8 | channel;
}

// Opaque colours keep alpha 0xFF in their key whatever the mask, so that no
// bucket mixes them with translucent ones: an opaque pixel must stay opaque.
inline quint32 keyOf(quint32 argb, quint32 mask)
{
    return (argb & mask) | (argb >= 0xFF000000u ? 0xFF000000u : 0u);
}

} // namespace

FineHistogram::FineHistogram(const QImage &argb32, const QAtomicInt *cancel)
    : m_slots(SlotCount, -1)
{
    m_buckets.reserve(MaxBuckets + 1);
    const int width = argb32.width();
    for (int y = 0; y < argb32.height(); ++y) {
        if (cancel && cancel->loadRelaxed()) {
            m_cancelled = true;
            return;
        }
        const QRgb *line = reinterpret_cast<const QRgb *>(argb32.constScanLine(y));
        for (int x = 0; x < width; ++x)
            add(line[x]);
    }
    m_entries.reserve(m_buckets.size());
    for (const Bucket &b : m_buckets) {
        Entry e;
        for (int i = 0; i < 4; ++i)
            e.color.c[i] = float(b.sum[i] / b.count);
        e.weight = b.count;
        m_entries.push_back(e);
    }
    m_buckets = {};
    m_slots = {};
}

void FineHistogram::add(QRgb argb)
{
    if (qAlpha(argb) == 0) {
        m_hasTransparent = true;
        return;
    }
    Bucket &b = bucket(keyOf(argb, m_mask));
    const PerceptualColor p = PerceptualColor::fromArgb(argb);
    b.count += 1;
    for (int i = 0; i < 4; ++i)
        b.sum[i] += p.c[i];
    if (int(m_buckets.size()) > MaxBuckets)
        coarsen();
}

FineHistogram::Bucket &FineHistogram::bucket(quint32 key)
{
    int slot = slotOf(key);
    while (m_slots[slot] >= 0) {
        Bucket &b = m_buckets[m_slots[slot]];
        if (b.key == key)
            return b;
        slot = (slot + 1) & (SlotCount - 1);
    }
    m_slots[slot] = int(m_buckets.size());
    Bucket fresh;
    fresh.key = key;
    m_buckets.push_back(fresh);
    return m_buckets.back();
}

// Merges the buckets under a mask with one more low bit dropped per channel.
void FineHistogram::coarsen()
{
    m_mask = maskFor(++m_droppedBits);
    std::vector<Bucket> old;
    old.swap(m_buckets);
    m_buckets.reserve(MaxBuckets + 1);
    std::fill(m_slots.begin(), m_slots.end(), -1);
    for (const Bucket &o : old) {
        Bucket &b = bucket(keyOf(o.key, m_mask));
        b.count += o.count;
        for (int i = 0; i < 4; ++i)
            b.sum[i] += o.sum[i];
    }
    if (int(m_buckets.size()) > MaxBuckets / 2 && m_droppedBits < 7)
        coarsen();
}

} // namespace MGraphX
