#include "BellSound.h"

#include <QSaveFile>
#include <QVector>
#include <QtEndian>

#include <cmath>

namespace {

const double kPi = 3.14159265358979323846;

struct Partial
{
    double ratio;
    double amplitude;
    double decay; // per second
};

// Ratios of a small tuned bell: the hum and prime under the strike note, a
// slightly detuned twin of it that beats slowly, then the inharmonic upper
// partials that give the metallic shimmer.
const Partial kPartials[] = {
    {0.50, 0.35, 2.2}, {1.00, 1.00, 3.0}, {1.004, 0.30, 3.2}, {1.19, 0.35, 3.8}, {1.50, 0.28, 4.5},
    {2.00, 0.40, 5.0}, {2.51, 0.18, 7.0}, {2.66, 0.14, 8.0}, {3.01, 0.10, 10.0},
};

} // namespace

QByteArray BellSound::samples()
{
    const double strike = 1046.5; // C6
    const double seconds = 1.1;
    const int count = int(kRate * seconds);
    QVector<double> wave(count);
    double peak = 0;
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / kRate;
        double v = 0;
        for (const Partial &part : kPartials)
            v += part.amplitude * std::exp(-part.decay * t) * std::sin(2 * kPi * strike * part.ratio * t);
        // A 4 ms attack avoids a click; the last 60 ms fade to silence.
        const double attack = qMin(1.0, t / 0.004);
        const double release = qBound(0.0, (seconds - t) / 0.06, 1.0);
        wave[i] = v * attack * release;
        peak = qMax(peak, std::fabs(wave[i]));
    }
    const double gain = peak > 0 ? 0.7 * 32767 / peak : 0;
    QByteArray pcm(count * 2, Qt::Uninitialized);
    for (int i = 0; i < count; ++i)
        qToLittleEndian<qint16>(qint16(std::lround(wave[i] * gain)), pcm.data() + 2 * i);
    return pcm;
}

bool BellSound::writeWave(const QString &path)
{
    const QByteArray pcm = samples();
    QByteArray header;
    auto le32 = [&header](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        header.append(b, 4);
    };
    auto le16 = [&header](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        header.append(b, 2);
    };
    header.append("RIFF");
    le32(36 + quint32(pcm.size()));
    header.append("WAVEfmt ");
    le32(16);
    le16(1); // PCM
    le16(1); // mono
    le32(kRate);
    le32(kRate * 2);
    le16(2);
    le16(16);
    header.append("data");
    le32(quint32(pcm.size()));

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(header);
    file.write(pcm);
    return file.commit();
}
