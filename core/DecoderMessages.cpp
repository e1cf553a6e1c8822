/*
 * Diverts Qt messages into the innermost living object of the current thread. One process-wide
 * handler is installed on first use and stays; a thread-local pointer tells it where to append,
 * and without one it forwards the message.
 */
#include "DecoderMessages.h"

#include <QtGlobal>

#include <mutex>

namespace {

thread_local QStringList *t_pCapture = nullptr;
QtMessageHandler g_previous = nullptr;

void handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (t_pCapture) {
        t_pCapture->append(message.trimmed());
        return;
    }
    if (g_previous)
        g_previous(type, context, message);
}

void installOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { g_previous = qInstallMessageHandler(handler); });
}

} // namespace

DecoderMessages::DecoderMessages()
    : m_pPrevious(t_pCapture)
{
    installOnce();
    t_pCapture = &m_lstMessages;
}

DecoderMessages::~DecoderMessages()
{
    // Objects on one thread must end in reverse order of creation, or this pointer could name a
    // dead one.
    t_pCapture = m_pPrevious;
}

void DecoderMessages::add(const QString &message)
{
    if (!message.isEmpty())
        m_lstMessages.append(message);
}

QString DecoderMessages::summary() const
{
    if (m_lstMessages.isEmpty())
        return QString();
    return QStringLiteral(" (") + m_lstMessages.join(QStringLiteral("; ")) + QLatin1Char(')');
}
