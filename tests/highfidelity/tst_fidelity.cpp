#include "Fidelity.h"
#include "LumoTest.h"

#include <cmath>
#include <functional>

using MGraphX::Fidelity;

// The fidelity measure: exactly 100 for what looks identical, whatever the
// formats, and a clear drop for damage a person sees, alpha damage included.
class TestFidelity : public QObject
{
    Q_OBJECT
private slots:
    void identicalLooksScore100_data();
    void identicalLooksScore100();
    void lostSoftAlphaRanksBelowIntact();
    void moreDamageScoresLower();
    void differentSizesScoreZero();
    void cancelledMeasureGivesNoScore();
};

namespace {

// A white glow fading out from the middle: seen only over a dark background.
QImage glow(int size = 64)
{
    QImage image(size, size, QImage::Format_ARGB32);
    const double r = size / 2.0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double d = std::hypot(x + 0.5 - r, y + 0.5 - r) / r;
            image.setPixel(x, y, qRgba(255, 255, 255, int(std::lround(120 * std::max(0.0, 1 - d)))));
        }
    }
    return image;
}

// A picture with edges, a gradient and some opaque colours.
QImage picture()
{
    QImage image(48, 40, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, x < 16 ? qRgb(200, 30, 30) : qRgb(4 * x, 5 * y, 255 - 4 * x));
    }
    return image;
}

QImage mapped(QImage image, const std::function<QRgb(QRgb, int, int)> &change)
{
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, change(image.pixel(x, y), x, y));
    }
    return image;
}

// The same pixels as a palette image, one entry per distinct colour.
QImage indexedCopy(const QImage &image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QImage indexed(argb.size(), QImage::Format_Indexed8);
    QVector<QRgb> table;
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb c = argb.pixel(x, y);
            if (!table.contains(c))
                table.append(c);
            indexed.setColorCount(table.size());
            indexed.setColor(table.indexOf(c), c);
            indexed.setPixel(x, y, uint(table.indexOf(c)));
        }
    }
    return indexed;
}

QRgb noisy(QRgb c, int x, int y, int amplitude)
{
    const int n = ((x * 7 + y * 13) % 3 - 1) * amplitude;
    auto clamp = [](int v) { return std::clamp(v, 0, 255); };
    return qRgba(clamp(qRed(c) + n), clamp(qGreen(c) - n), clamp(qBlue(c) + n), qAlpha(c));
}

} // namespace

void TestFidelity::identicalLooksScore100_data()
{
    QTest::addColumn<QImage>("source");
    QTest::addColumn<QImage>("result");
    const QImage glowImage = glow();
    QTest::newRow("same image") << picture() << picture();
    QTest::newRow("as indexed") << glowImage << indexedCopy(glowImage);
    QTest::newRow("as premultiplied") << glowImage << glowImage.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QTest::newRow("as 24-bit") << picture() << picture().convertToFormat(QImage::Format_RGB888);
    QTest::newRow("hidden colours of transparent pixels differ")
        << mapped(glowImage, [](QRgb c, int, int) { return qAlpha(c) ? c : qRgba(0, 0, 0, 0); })
        << mapped(glowImage, [](QRgb c, int x, int) { return qAlpha(c) ? c : qRgba(x, 200, 9, 0); });
    QImage pixel(1, 1, QImage::Format_ARGB32);
    pixel.fill(qRgba(10, 20, 30, 40));
    QTest::newRow("one pixel") << pixel << indexedCopy(pixel);
}

void TestFidelity::identicalLooksScore100()
{
    QFETCH(QImage, source);
    QFETCH(QImage, result);
    QCOMPARE(Fidelity::score(source, result), 100.0);
}

void TestFidelity::lostSoftAlphaRanksBelowIntact()
{
    const QImage source = glow();
    // Alpha kept to within a level: what a good palette does.
    const QImage intact = mapped(source, [](QRgb c, int x, int y) {
        return qRgba(255, 255, 255, std::max(0, qAlpha(c) - (x + y) % 2));
    });
    // Alpha below half cut to nothing: the glow disappears.
    const QImage damaged = mapped(source, [](QRgb c, int, int) { return qAlpha(c) < 127 ? qRgba(0, 0, 0, 0) : c; });
    const double intactScore = Fidelity::score(source, intact);
    const double damagedScore = Fidelity::score(source, damaged);
    QVERIFY2(intactScore > 95, qPrintable(QString::number(intactScore)));
    QVERIFY2(damagedScore < Fidelity::LooksDifferentBelow, qPrintable(QString::number(damagedScore)));
    // Symmetric: which image is the source does not matter.
    QCOMPARE(Fidelity::score(damaged, source), damagedScore);
}

void TestFidelity::moreDamageScoresLower()
{
    const QImage source = picture();
    double previous = 100;
    for (int amplitude : {1, 4, 16, 48}) {
        const double score = Fidelity::score(source, mapped(source, [amplitude](QRgb c, int x, int y) {
            return noisy(c, x, y, amplitude);
        }));
        QVERIFY2(score < previous, qPrintable(QStringLiteral("noise %1: %2").arg(amplitude).arg(score)));
        previous = score;
    }
    // A shifted colour over the whole image: no noise, yet seen at once.
    const double shifted = Fidelity::score(source, mapped(source, [](QRgb c, int, int) {
        return qRgb(qRed(c), std::min(255, qGreen(c) + 40), qBlue(c));
    }));
    QVERIFY2(shifted < Fidelity::LooksDifferentBelow, qPrintable(QString::number(shifted)));
}

void TestFidelity::differentSizesScoreZero()
{
    QCOMPARE(Fidelity::score(picture(), picture().copy(0, 0, 47, 40)), 0.0);
}

// A Stop must not wait for the measure of a large picture to finish.
void TestFidelity::cancelledMeasureGivesNoScore()
{
    const QAtomicInt stop(1);
    QCOMPARE(Fidelity::score(picture(), picture(), &stop), -1.0);
    const QAtomicInt go(0);
    QCOMPARE(Fidelity::score(picture(), picture(), &go), 100.0);
}

LUMO_TEST_MAIN(TestFidelity)
#include "tst_fidelity.moc"
