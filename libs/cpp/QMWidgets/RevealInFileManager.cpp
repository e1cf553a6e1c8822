#include "RevealInFileManager.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

namespace QMWidgets {

namespace {

// A file manager that does not answer must not freeze the window for long.
constexpr int showItemsTimeoutMs = 5000;

bool showItems(const QString &path)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList(QUrl::fromLocalFile(path).toString()) << QString();
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, showItemsTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage;
}

} // namespace

bool revealInFileManager(const QString &path)
{
    const QString cleaned = QDir::toNativeSeparators(QString(path).replace(QStringLiteral("//"), QStringLiteral("/")));
    if (showItems(cleaned))
        return true;
    // From the local path, so names with "#", "?" or "%" open the right folder.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteDir().absolutePath()));
}

} // namespace QMWidgets
