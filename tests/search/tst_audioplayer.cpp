#include "AudioPlayer.h"
#include "LumoTest.h"
#include "NativeAudioPlayer.h"

#include <QMediaPlayer>
#include <QtEndian>

#include <cmath>

using namespace RAVedavUvudo;

namespace {

// Half a second of a 440 Hz tone, 16-bit mono PCM.
QByteArray toneWav()
{
    const int rate = 8000;
    const int samples = rate / 2;
    QByteArray pcm(samples * 2, Qt::Uninitialized);
    for (int i = 0; i < samples; ++i)
        qToLittleEndian<qint16>(qint16(8000 * std::sin(2 * M_PI * 440 * i / rate)), pcm.data() + 2 * i);
    QByteArray wav;
    auto u32 = [&wav](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        wav.append(b, 4);
    };
    auto u16 = [&wav](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        wav.append(b, 2);
    };
    wav.append("RIFF");
    u32(36 + pcm.size());
    wav.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    wav.append("data");
    u32(pcm.size());
    return wav + pcm;
}

bool mediaBackendAvailable()
{
    return QMediaPlayer().isAvailable();
}

} // namespace

class TestAudioPlayer : public QObject
{
    Q_OBJECT

private slots:
    void instanceStartsFromStoredVolume();
    void volumeTruncatedAndCapped_data();
    void volumeTruncatedAndCapped();
    void muteRestoresVolume();
    void durationOfToneAndOfDamagedFile();

private:
    QTemporaryDir m_dir;
};

void TestAudioPlayer::instanceStartsFromStoredVolume()
{
    if (!mediaBackendAvailable())
        QSKIP("no media backend");
    // Nothing stored: the default volume 0.5 truncates to 0, unmuted.
    AudioPlayer *player = AudioPlayer::instance();
    QCOMPARE(player, AudioPlayer::instance());
    QCOMPARE(player->volume(), 0);
}

void TestAudioPlayer::volumeTruncatedAndCapped_data()
{
    QTest::addColumn<double>("volume");
    QTest::addColumn<int>("expected");
    QTest::newRow("150 capped") << 150.0 << 100;
    QTest::newRow("100") << 100.0 << 100;
    QTest::newRow("37.9 truncated") << 37.9 << 37;
    QTest::newRow("0.5 truncated") << 0.5 << 0;
}

void TestAudioPlayer::volumeTruncatedAndCapped()
{
    if (!mediaBackendAvailable())
        QSKIP("no media backend");
    QFETCH(double, volume);
    QFETCH(int, expected);
    AudioPlayer::instance()->setVolume(volume);
    QCOMPARE(AudioPlayer::instance()->volume(), expected);
}

void TestAudioPlayer::muteRestoresVolume()
{
    if (!mediaBackendAvailable())
        QSKIP("no media backend");
    NativeAudioPlayer player;
    QCOMPARE(player.volume(), 50);
    player.setVolume(80.0);
    player.setMuted(true);
    QVERIFY(player.isMuted());
    QCOMPARE(player.volume(), 0);
    player.setMuted(false);
    QVERIFY(!player.isMuted());
    QCOMPARE(player.volume(), 80);
}

void TestAudioPlayer::durationOfToneAndOfDamagedFile()
{
    if (!mediaBackendAvailable())
        QSKIP("no media backend");
    const QString tone = m_dir.filePath("tone.wav");
    const QString damaged = m_dir.filePath("damaged.ogg");
    QFile file(tone);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(toneWav());
    file.close();
    QFile bad(damaged);
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write(QByteArray(2048, '\x13'));
    bad.close();

    NativeAudioPlayer player;
    player.setFile(tone);
    const qint64 toneMs = player.duration();
    if (toneMs < 0)
        QSKIP("the media backend decodes no WAVE files here");
    QVERIFY(qAbs(toneMs - 500) < 100);

    // A file the player cannot make sense of is given up on.
    player.setFile(damaged);
    QVERIFY(player.duration() <= 0);
}

LUMO_TEST_MAIN(TestAudioPlayer)
#include "tst_audioplayer.moc"
