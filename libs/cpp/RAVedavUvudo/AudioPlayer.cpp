/*
 * Plays a sound through a NativeAudioPlayer and repeats it when asked. The first instance() call
 * builds the shared object and loads mute and volume from the App settings. play() sets the flags
 * and the file, and the native player's finished signal then leads to loopedPlay(), which decides
 * on a repeat.
 */
#include "AudioPlayer.h"

#include "App.h"
#include "NativeAudioPlayer.h"

namespace RAVedavUvudo {

AudioPlayer *AudioPlayer::instance()
{
    // Built once, on the first call, and never deleted here; without stored settings it starts
    // unmuted at volume 0.5.
    static AudioPlayer *player = [] {
        auto *created = new AudioPlayer;
        QMWidgets::App *app = QMWidgets::App::instance();
        const bool muted = app->value(QStringLiteral("/SoundMute"), false).toBool();
        const double volume = app->value(QStringLiteral("/SoundVolume"), 0.5).toDouble();
        created->setMuted(muted);
        created->setVolume(volume);
        return created;
    }();
    return player;
}

AudioPlayer::AudioPlayer(QObject *parent)
    : QObject(parent)
    , m_pPlayer(new NativeAudioPlayer(this))
{
    connect(m_pPlayer, &NativeAudioPlayer::finished, this, &AudioPlayer::finished);
    // Connected after the relay above, so a directly connected receiver of finished() runs first
    // and can still prevent the repeat with slotStop().
    connect(m_pPlayer, &NativeAudioPlayer::finished, this, &AudioPlayer::loopedPlay);
    connect(m_pPlayer, &NativeAudioPlayer::positionChanged, this, &AudioPlayer::positionChanged);
}

void AudioPlayer::play(const QString &path, bool looped)
{
    m_bStop = false;
    m_bLooped = looped;
    m_pPlayer->setFile(path);
    // Stop first, so a sound that is still playing starts again from the top.
    m_pPlayer->stop();
    m_pPlayer->play();
}

int AudioPlayer::volume() const
{
    return m_pPlayer->volume();
}

bool AudioPlayer::isMuted() const
{
    return m_pPlayer->isMuted();
}

void AudioPlayer::setVolume(double volume)
{
    m_pPlayer->setVolume(volume);
}

void AudioPlayer::setMuted(bool muted)
{
    m_pPlayer->setMuted(muted);
}

void AudioPlayer::slotStop()
{
    // Set before stopping, so a finished signal caused by the stop cannot start a looped sound
    // again.
    m_bStop = true;
    m_pPlayer->stop();
    emit stopped();
}

void AudioPlayer::loopedPlay()
{
    if (!m_bLooped || m_bStop)
        return;
    m_pPlayer->stop();
    m_pPlayer->play();
}

} // namespace RAVedavUvudo
