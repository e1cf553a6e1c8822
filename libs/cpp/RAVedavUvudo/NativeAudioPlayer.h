#pragma once

#include <QObject>
#include <QString>

namespace RAVedavUvudo {

class NativeAudioPlayerInternal;

// Thin wrapper of the platform media player: plays one file and tells its
// duration.
class NativeAudioPlayer : public QObject
{
    Q_OBJECT
public:
    explicit NativeAudioPlayer(QObject *parent = nullptr);

    void setFile(const QString &path);
    QString file() const;

    // Milliseconds, waiting in 100 ms slices until the player knows it; -1
    // when the player gives up on the file or has not answered within 2 s.
    qint64 duration();

    void setVolume(double volume);
    int volume() const;
    void setMuted(bool muted);
    bool isMuted() const;

    void play();
    void stop();

signals:
    void finished();
    void positionChanged(qint64 position);

private:
    NativeAudioPlayerInternal *m_pInternal = nullptr;
    QString m_strFile;
    double m_savedVolume = 50.0;
};

} // namespace RAVedavUvudo
