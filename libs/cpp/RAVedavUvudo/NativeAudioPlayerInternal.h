#pragma once

#include <QMediaPlayer>
#include <QObject>

namespace RAVedavUvudo {

// Owns the platform media player and remembers what it reported about the
// current file.
class NativeAudioPlayerInternal : public QObject
{
    Q_OBJECT
public:
    explicit NativeAudioPlayerInternal(QObject *parent = nullptr);

    QMediaPlayer *mediaPlayer() const;
    qint64 duration() const;
    // True once the player has given up on the current file.
    bool isInvalid() const;
    void resetMedia();

signals:
    void finished();
    void positionChanged(qint64 position);

public slots:
    void setDuration(qint64 duration);
    void slotMediaStatusChanged(QMediaPlayer::MediaStatus status);

private:
    QMediaPlayer *m_pPlayer = nullptr;
    qint64 m_duration = -1;
    bool m_bInvalid = false;
};

} // namespace RAVedavUvudo
