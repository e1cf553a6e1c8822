/*
 * Plays one local file through QMediaPlayer and can block until the length of that file is known.
 * The player's signals go to the internal object, which stores the duration or the failure and
 * passes the end of playback and the position on to this class. duration() polls that stored
 * state, so setFile() has to come first and events must keep running while it waits.
 */
#include "NativeAudioPlayer.h"

#include "NativeAudioPlayerInternal.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QUrl>

namespace RAVedavUvudo {

namespace {

// A damaged or unsupported file may never get a duration; the search over a
// folder of such files must still end.
constexpr qint64 durationWaitLimitMs = 2000;

// Cuts the fraction off and limits the top only: 72.9 becomes 72 and 130 becomes 100.
int cappedVolume(double volume)
{
    return qMin(int(volume), 100);
}

} // namespace

NativeAudioPlayer::NativeAudioPlayer(QObject *parent)
    : QObject(parent)
    , m_pInternal(new NativeAudioPlayerInternal(this))
{
    QMediaPlayer *player = m_pInternal->mediaPlayer();
    connect(player, &QMediaPlayer::positionChanged, m_pInternal, &NativeAudioPlayerInternal::positionChanged);
    connect(player, &QMediaPlayer::durationChanged, m_pInternal, &NativeAudioPlayerInternal::setDuration);
    connect(player, &QMediaPlayer::mediaStatusChanged, m_pInternal,
            &NativeAudioPlayerInternal::slotMediaStatusChanged);
    // The same level as the initial m_savedVolume, so unmuting before any muting leaves the volume
    // at 50.
    player->setVolume(50);
    connect(m_pInternal, &NativeAudioPlayerInternal::finished, this, &NativeAudioPlayer::finished);
    connect(m_pInternal, &NativeAudioPlayerInternal::positionChanged, this, &NativeAudioPlayer::positionChanged);
}

void NativeAudioPlayer::setFile(const QString &path)
{
    m_strFile = path;
    // Reset first: the player may report on the new media at once.
    m_pInternal->resetMedia();
    m_pInternal->mediaPlayer()->setMedia(QUrl::fromLocalFile(path));
}

QString NativeAudioPlayer::file() const
{
    return m_strFile;
}

qint64 NativeAudioPlayer::duration()
{
    if (!m_pInternal->mediaPlayer()->isAvailable())
        return -1;
    QElapsedTimer clock;
    clock.start();
    // The nested event loop lets the player's reports arrive while the caller waits; a plain sleep
    // would hold back those that need this thread. Other events are handled too, so callers can be
    // re-entered. The limit is tested between slices of 100 ms, so a wait may run slightly over
    // it: a slice begun at 1950 ms ends at about 2050.
    while (m_pInternal->duration() < 0 && !m_pInternal->isInvalid() && clock.elapsed() < durationWaitLimitMs) {
        QEventLoop loop;
        QTimer::singleShot(100, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return m_pInternal->duration();
}

void NativeAudioPlayer::setVolume(double volume)
{
    m_pInternal->mediaPlayer()->setVolume(cappedVolume(volume));
}

int NativeAudioPlayer::volume() const
{
    return m_pInternal->mediaPlayer()->volume();
}

void NativeAudioPlayer::setMuted(bool muted)
{
    if (muted) {
        m_savedVolume = volume();
        m_pInternal->mediaPlayer()->setVolume(0);
    } else {
        m_pInternal->mediaPlayer()->setVolume(cappedVolume(m_savedVolume));
    }
}

// There is no separate flag: a volume set to 0 through setVolume() counts as muted too.
bool NativeAudioPlayer::isMuted() const
{
    return volume() <= 0;
}

void NativeAudioPlayer::play()
{
    m_pInternal->mediaPlayer()->play();
}

void NativeAudioPlayer::stop()
{
    m_pInternal->mediaPlayer()->stop();
}

} // namespace RAVedavUvudo
