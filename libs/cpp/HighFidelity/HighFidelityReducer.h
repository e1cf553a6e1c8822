#pragma once

#include "Fidelity.h"

#include <QAtomicInt>
#include <QImage>
#include <QObject>

namespace MGraphX {

// The high-fidelity road: palette with partial alpha, perceptual distance,
// selective dithering, and the fewest colours (up to the limit) whose result
// reaches the fidelity target.
class HighFidelityReducer : public QObject
{
    Q_OBJECT
public:
    explicit HighFidelityReducer(const QImage &image, QObject *parent = nullptr);
    ~HighFidelityReducer() override;

    void setDither(bool on);            // off: no error diffusion at all
    void setTarget(int target);         // 0..100 on the Fidelity scale
    void setCancelFlag(const QAtomicInt *flag); // non-zero: abandon as soon as possible

    // Format_Indexed8 with an ARGB colour table (partial alpha kept), or a null
    // image when cancelled. Deterministic: same input and settings, same pixels.
    QImage reduce(int maxColors);
    // The Fidelity score of the image reduce() returned.
    double fidelity() const;
    // When reduce() returned a dithered map: the same palette mapped plainly,
    // but with an ordered dither in the smooth gradients the plain map would
    // band, and that map's score. Diffusion costs bytes; a caller whose
    // dithered result saves too little may still write this one, which
    // compresses better and shows no steps. Null otherwise.
    QImage orderedMap() const;
    double orderedFidelity() const;

    // Whether the dithered map at the colour limit replaces the plain one.
    static bool prefersDithered(const Fidelity::Parts &plain, const Fidelity::Parts &dithered);

signals:
    void progress(int percent);

private:
    struct Map
    {
        QImage image;
        double fidelity = -1;
    };
    struct Candidate : Map
    {
        Map compact; // when image is the dithered map: the ordered one
    };
    class Palettes;

    bool cancelled() const { return m_cancel && m_cancel->loadRelaxed(); }
    Candidate candidate(Palettes &palettes, int colors, bool dither, int step, int steps);
    QImage singleEntry(QRgb color) const;

    QImage m_source;
    bool m_dither = true;
    int m_target = 98;
    const QAtomicInt *m_cancel = nullptr;
    double m_fidelity = -1;
    Map m_ordered;
};

} // namespace MGraphX
