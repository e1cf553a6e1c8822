#pragma once

// Whole files written and read by tests, with the folders they need, and the
// settings the command line starts from.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSettings>
#include <QtTest>

inline void writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(data), qint64(data.size()));
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Noise in full colour: its palette version is always the smaller file.
inline void savePng(const QString &path, int width, int height, int seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    quint32 state = quint32(seed) * 2654435761u + 1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            state = state * 1664525u + 1013904223u;
            image.setPixel(x, y, state >> 8);
        }
    QDir().mkpath(QFileInfo(path).path());
    QVERIFY(image.save(path, "PNG"));
}

// The settings the command line reads, emptied, with the English messages the tests check.
inline void resetCliSettings()
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "Tarvell", "lumo PNG");
    settings.clear();
    settings.setValue("lumo PNG/Language", "en");
    settings.sync();
}
