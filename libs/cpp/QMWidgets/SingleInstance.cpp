/*
 * Decides by ownership of a session bus name whether this process is the first. The winner keeps
 * an object exported, and later launches call its Open() with their paths, which comes out as
 * openRequested. A launch that loses the name exports nothing and reports whether its call was
 * answered.
 */
#include "SingleInstance.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

namespace QMWidgets {

// The object path follows from the name: com.example.app becomes /com/example/app, so both sides
// arrive at the same one.
SingleInstance::SingleInstance(const QString &service, QObject *parent)
    : QObject(parent)
    , m_strService(service)
    , m_strPath('/' + QString(service).replace('.', '/'))
{
}

SingleInstance::~SingleInstance()
{
    // Without the name there is nothing to release, as start() has already withdrawn the object.
    if (!m_bOwner)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterObject(m_strPath);
    bus.unregisterService(m_strService);
}

SingleInstance::Role SingleInstance::start(const QStringList &paths)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return Role::NoBus;
    // The object is there before the name, so a call right after the name is taken finds it.
    bus.registerObject(m_strPath, this, QDBusConnection::ExportScriptableSlots);
    // Not queueing makes a taken name fail at once instead of leaving this process waiting to
    // inherit it.
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = bus.interface()->registerService(
        m_strService, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    m_bOwner = reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered;
    if (m_bOwner)
        return Role::First;
    bus.unregisterObject(m_strPath);
    return handOver(paths) ? Role::HandedOver : Role::NoAnswer;
}

bool SingleInstance::handOver(const QStringList &paths)
{
    // Interface and method must match the class info and the slot Open(), since the bus finds them
    // by these strings.
    QDBusMessage call = QDBusMessage::createMethodCall(m_strService, m_strPath,
                                                       QStringLiteral("com.tarvell.SingleInstance"),
                                                       QStringLiteral("Open"));
    call << paths;
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, kAnswerTimeoutMs);
    // An error or a timeout arrives as another message type, which start() reports as NoAnswer.
    return reply.type() == QDBusMessage::ReplyMessage;
}

void SingleInstance::Open(const QStringList &paths)
{
    emit openRequested(paths);
}

} // namespace QMWidgets
