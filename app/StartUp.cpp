/*
 * Decides at launch whether a window already running takes the paths; if none does, they are kept
 * until attach() posts them as file-open events. Paths of later launches arrive through
 * openRequested and go the same way.
 */
#include "StartUp.h"

#include <QCoreApplication>
#include <QFileOpenEvent>
#include <QWidget>

#include <cstdio>

StartUp::StartUp(const QStringList &paths, QObject *parent)
    : QObject(parent)
    , m_instance(QStringLiteral("com.tarvell.LumoPng"))
    , m_lstPaths(paths)
{
    connect(&m_instance, &QMWidgets::SingleInstance::openRequested, this, [this](const QStringList &paths) {
        raiseWindow();
        requestOpen(paths);
    });
}

// HandedOver alone ends this launch; with no answer or no bus it carries on and opens its own
// window.
bool StartUp::handedOver()
{
    switch (m_instance.start(m_lstPaths)) {
    case QMWidgets::SingleInstance::Role::HandedOver:
        return true;
    case QMWidgets::SingleInstance::Role::NoAnswer:
        std::fputs(qPrintable(tr("lumo PNG: the running window does not answer; opening a new one.") + '\n'),
                   stderr);
        return false;
    case QMWidgets::SingleInstance::Role::First:
    case QMWidgets::SingleInstance::Role::NoBus:
        break;
    }
    return false;
}

void StartUp::attach(QWidget *window)
{
    m_pWindow = window;
    // postEvent() just queues, so the paths wait for the event loop that main() starts after
    // attach().
    requestOpen(m_lstPaths);
    m_lstPaths.clear();
}

void StartUp::raiseWindow()
{
    // Null before attach(), and again once the window is destroyed.
    if (!m_pWindow)
        return;
    if (m_pWindow->isMinimized())
        m_pWindow->showNormal();
    m_pWindow->raise();
    m_pWindow->activateWindow();
}

void StartUp::requestOpen(const QStringList &paths)
{
    // The same way in as the platform's file-open requests, so paths are
    // gathered into drops alike.
    for (const QString &path : paths)
        QCoreApplication::postEvent(QCoreApplication::instance(), new QFileOpenEvent(path));
}
