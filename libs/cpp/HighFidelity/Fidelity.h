#pragma once

#include <QAtomicInt>
#include <QImage>

namespace MGraphX {

// How alike a result looks to its source, as a person would see it: 0..100,
// 100 = identical. Both images are composited over a light and a dark
// background (alpha damage counts), the worse of the two kept; the score
// combines a structural (SSIM-like) term with a blurred-error term.
//
// The scale: fidelity = 100 / (1 + Es + Eb), exactly 100 when the
// composites agree, each error counted in units that alone halve the score:
//   Es = (1 - SSIM) / StructuralUnit, SSIM of the composites (7x7 windows,
//        mean over R, G, B). It punishes noise and lost detail.
//   Eb = e / BlurredUnit, e the mean squared error (8-bit levels squared) of
//        the composites after a 1.5-pixel Gaussian blur, as seen from a little
//        further away. It punishes bands and colour shifts that noise hides.
// Images above a megapixel are measured on every other band of 32 rows.
// So 50 is an SSIM of 0.9 or a blurred error of 35 dB PSNR; about 90 is a
// careful 256-colour result (SSIM 0.99, 53 dB); 98 and up cannot be told apart
// side by side.
class Fidelity
{
public:
    // Any formats, same size; returns 100 for pixel-identical images and 0
    // for images of different sizes.
    // A non-zero cancel flag abandons the measure within a few rows: -1.
    static double score(const QImage &source, const QImage &result, const QAtomicInt *cancel = nullptr);

    // The score with its two parts: the SSIM and the blurred mean squared
    // error of the worse background each. Cancelled: a score of -1.
    struct Parts
    {
        double score = 100;
        double ssim = 1;
        double blurredError = 0;
    };
    static Parts measure(const QImage &source, const QImage &result, const QAtomicInt *cancel = nullptr);

    // A result scoring below this "looks different" (the documented flag).
    // At 50 the errors add up to one halving unit. On the sample corpus every
    // classic result that lost its soft alpha (glow, halos, see-through
    // facets) or its colours (a dithered colour chart) scores 2 to 45,
    // while dithered photographs, whose noise shows only close up, score 53
    // and more.
    static constexpr double LooksDifferentBelow = 50;

    static constexpr double StructuralUnit = 0.1;
    static constexpr double BlurredUnit = 20;
};

} // namespace MGraphX
