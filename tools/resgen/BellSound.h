#pragma once

#include <QByteArray>
#include <QString>

// The notification sound: a short struck bell, 44.1 kHz 16-bit mono.
class BellSound
{
public:
    static const int kRate = 44100;

    // Signed 16-bit little-endian samples.
    static QByteArray samples();
    static bool writeWave(const QString &path);
};
