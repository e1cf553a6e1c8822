/*
 * Checks the two ways a path can be shown to the user: a D-Bus call that has a file manager select
 * the item, or opening the containing folder as a URL. The first step points the session bus at a
 * private one and routes file URLs into m_opened, so both ways end in lists the tests can read.
 * The fallback test runs with no service registered, the other registers a fake file manager for
 * the length of a single call. The list of opened URLs is emptied before each test row, so its
 * contents belong to that row alone.
 */
#include "LumoTest.h"
#include "RevealInFileManager.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDesktopServices>
#include <QProcess>

// Stands in for the desktop's file manager on a private session bus.
class FakeFileManager : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    QStringList shown;

public slots:
    // Exported as a D-Bus method by ExportAllSlots, so the slot's name and its two parameters, a
    // string list and a string, are what a caller has to match.
    void ShowItems(const QStringList &uris, const QString &startupId)
    {
        Q_UNUSED(startupId)
        shown << uris;
    }
};

class TestRevealInFileManager : public QObject
{
    Q_OBJECT

public slots:
    // Called by name through the meta-object, so it has to stay a slot that takes one QUrl.
    void handleUrl(const QUrl &url) { m_opened << url; }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init() { m_opened.clear(); }

    void fallbackOpensContainingFolder_data();
    void fallbackOpensContainingFolder();
    void fileManagerShowsItemSelected_data();
    void fileManagerShowsItemSelected();

private:
    QProcess m_bus;
    QString m_noBus;
    QList<QUrl> m_opened;
};

void TestRevealInFileManager::initTestCase()
{
    // Never the user's session: a bus of our own, or none at all.
    const QByteArray address = LumoTest::startPrivateBus(m_bus, m_noBus);
    // Has to be set before the first use of QDBusConnection::sessionBus(), which connects with the
    // address it finds then. With no address, a socket path that does not exist makes the
    // connection fail instead of reaching some default bus.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address.isEmpty() ? QByteArray("unix:path=/nonexistent") : address);
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "handleUrl");
}

void TestRevealInFileManager::cleanupTestCase()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    // With no private bus there is no process to stop. A running one gets up to five seconds to
    // exit.
    if (m_bus.state() != QProcess::NotRunning) {
        m_bus.terminate();
        m_bus.waitForFinished(5000);
    }
}

void TestRevealInFileManager::fallbackOpensContainingFolder_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folder");
    QTest::newRow("folder") << "/home/u/Pictures/out" << "/home/u/Pictures";
    QTest::newRow("doubled separator") << "/home/u/a//b.png" << "/home/u/a";
    QTest::newRow("spaces and non-ASCII") << "/tmp/my ünï pics/x.png" << "/tmp/my ünï pics";
    // Read as URL text, "#1" would start a fragment, "?b" a query, and "%20" would turn into a
    // space. The folder has to come back with these characters as they are.
    QTest::newRow("characters special in URLs") << "/tmp/a#1?b%20/x.png" << "/tmp/a#1?b%20";
}

void TestRevealInFileManager::fallbackOpensContainingFolder()
{
    QFETCH(QString, path);
    QFETCH(QString, folder);
    // No file manager answers on the test bus.
    QVERIFY(QMWidgets::revealInFileManager(path));
    QCOMPARE(m_opened.size(), 1);
    QVERIFY(m_opened.first().isLocalFile());
    QCOMPARE(m_opened.first().toLocalFile(), folder);
}

void TestRevealInFileManager::fileManagerShowsItemSelected_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("item");
    QTest::newRow("run folder") << "/home/u/Pictures/out/2024-05-01_14-03-59/" << "/home/u/Pictures/out/2024-05-01_14-03-59/";
    QTest::newRow("doubled separators") << "/home/u/a//b//c.png" << "/home/u/a/b/c.png";
    QTest::newRow("leading double slash") << "//share/x.png" << "/share/x.png";
}

void TestRevealInFileManager::fileManagerShowsItemSelected()
{
    QFETCH(QString, path);
    QFETCH(QString, item);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        QSKIP(qPrintable(m_noBus.isEmpty() ? "no answer on the private session bus: " + bus.lastError().message()
                                           : m_noBus));
    FakeFileManager manager;
    QVERIFY(bus.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager,
                               QDBusConnection::ExportAllSlots));
    QVERIFY(bus.registerService(QStringLiteral("org.freedesktop.FileManager1")));

    // The result is held and the name given up before anything is checked: a failing QVERIFY
    // returns at once and would leave the service registered for later rows.
    const bool shown = QMWidgets::revealInFileManager(path);
    bus.unregisterService(QStringLiteral("org.freedesktop.FileManager1"));
    bus.unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));

    QVERIFY(shown);
    QCOMPARE(manager.shown, QStringList(QUrl::fromLocalFile(item).toString()));
    QVERIFY(m_opened.isEmpty());
}

LUMO_TEST_MAIN(TestRevealInFileManager)
#include "tst_revealinfilemanager.moc"
