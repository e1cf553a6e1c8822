/*
 * Keeps the last duration and the failure state that the media player reported, so that they can
 * be polled later. resetMedia() must run before new media is set, otherwise the values of the
 * previous file would pass for those of the new one.
 */
#include "NativeAudioPlayerInternal.h"

namespace RAVedavUvudo {

NativeAudioPlayerInternal::NativeAudioPlayerInternal(QObject *parent)
    : QObject(parent)
    , m_pPlayer(new QMediaPlayer(this))
{
}

QMediaPlayer *NativeAudioPlayerInternal::mediaPlayer() const
{
    return m_pPlayer;
}

qint64 NativeAudioPlayerInternal::duration() const
{
    return m_duration;
}

bool NativeAudioPlayerInternal::isInvalid() const
{
    return m_bInvalid;
}

void NativeAudioPlayerInternal::resetMedia()
{
    // Negative means not known yet, which is what keeps the wait in NativeAudioPlayer::duration()
    // going.
    m_duration = -1;
    m_bInvalid = false;
}

void NativeAudioPlayerInternal::setDuration(qint64 duration)
{
    m_duration = duration;
}

void NativeAudioPlayerInternal::slotMediaStatusChanged(QMediaPlayer::MediaStatus status)
{
    if (status == QMediaPlayer::EndOfMedia)
        emit finished();
    else if (status == QMediaPlayer::InvalidMedia)
        m_bInvalid = true;
}

} // namespace RAVedavUvudo
