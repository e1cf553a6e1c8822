/*
 * Widens rows into one reused buffer, blanks hidden colours when cleaning, and folds pixels into
 * integer keys; the samples are held by reference and must outlive the object.
 */
#include "PngRgbaRows.h"

PngRgbaRows::PngRgbaRows(const PngSamples &samples, bool clean)
    : m_samples(samples)
    , m_clean(clean)
    , m_row(size_t(samples.width) * 4)
{
}

const quint16 *PngRgbaRows::row(int y)
{
    m_samples.rgba16(y, m_row.data());
    if (m_clean) {
        for (size_t i = 0; i < m_row.size(); i += 4) {
            if (m_row[i + 3] == 0)
                m_row[i] = m_row[i + 1] = m_row[i + 2] = 0;
        }
    }
    return m_row.data();
}

quint64 PngRgbaRows::key64(const quint16 *p)
{
    return quint64(p[0]) << 48 | quint64(p[1]) << 32 | quint64(p[2]) << 16 | p[3];
}

quint32 PngRgbaRows::rgba8(const quint16 *p)
{
    // Dividing by 257 undoes the 8-bit scaling: 0x8080 gives 0x80.
    return quint32(p[0] / 257) << 24 | quint32(p[1] / 257) << 16 | quint32(p[2] / 257) << 8 | quint32(p[3] / 257);
}
