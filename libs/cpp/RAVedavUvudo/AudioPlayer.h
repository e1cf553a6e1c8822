/*
 * Wraps one NativeAudioPlayer and adds looping: when a sound finishes it starts again, as long as
 * m_bLooped is set and m_bStop is not.
 */
#pragma once

#include <QObject>
#include <QString>

namespace RAVedavUvudo {

class NativeAudioPlayer;

// The process-wide simple player, used for the notification sound.
class AudioPlayer : public QObject
{
    Q_OBJECT
public:
    static AudioPlayer *instance();

    void play(const QString &path, bool looped);
    int volume() const;
    bool isMuted() const;

public slots:
    void setVolume(double volume);
    void setMuted(bool muted);
    void slotStop();
    void loopedPlay();

signals:
    void finished();
    void stopped();
    void positionChanged(qint64 position);

private:
    // Private, so that code elsewhere gets the shared object from instance().
    explicit AudioPlayer(QObject *parent = nullptr);

    NativeAudioPlayer *m_pPlayer = nullptr;
    bool m_bStop = false;
    bool m_bLooped = false;
};

} // namespace RAVedavUvudo
