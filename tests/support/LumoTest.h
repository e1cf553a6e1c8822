#pragma once

// Test entry point: every test run gets its own temporary home, configuration,
// data and cache folders, so the real user's settings and pictures are never
// touched, and an application object with the product's identity.

#include "App.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace LumoTest {

inline QTemporaryDir &homeDir()
{
    static QTemporaryDir dir;
    return dir;
}

inline void isolateEnvironment()
{
    const QString home = homeDir().path();
    qputenv("HOME", home.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home + "/.config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home + "/.local/share").toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (home + "/.cache").toLocal8Bit());
    qunsetenv("XDG_PICTURES_DIR");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Starts a session bus of the test's own in bus; its address, or empty and
// why not in reason (dbus-daemon missing, or its own words).
inline QByteArray startPrivateBus(QProcess &bus, QString &reason)
{
    bus.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--print-address=1"});
    if (!bus.waitForStarted(5000)) {
        reason = QStringLiteral("dbus-daemon cannot be started: ") + bus.errorString();
        return QByteArray();
    }
    QByteArray address;
    if (bus.waitForReadyRead(5000))
        address = bus.readLine().trimmed();
    if (address.isEmpty()) {
        bus.waitForFinished(5000);
        reason = QStringLiteral("dbus-daemon gave no private session bus here: ")
                 + QString::fromLocal8Bit(bus.readAllStandardError()).simplified();
    }
    return address;
}

} // namespace LumoTest

#define LUMO_TEST_MAIN(TestObject)                                                           \
    int main(int argc, char *argv[])                                                         \
    {                                                                                        \
        LumoTest::isolateEnvironment();                                                      \
        QMWidgets::App app(argc, argv, QStringLiteral("Tarvell"), QStringLiteral("lumo PNG")); \
        app.setApplicationVersion(QStringLiteral(LUMO_VERSION));                                  \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                             \
        TestObject tc;                                                                       \
        QTEST_SET_MAIN_SOURCE_PATH                                                           \
        return QTest::qExec(&tc, argc, argv);                                                \
    }
