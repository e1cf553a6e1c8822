#pragma once

#include "SingleInstance.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

class QWidget;

// What a launch does with its paths: hands them to the window already running
// in the session, or keeps them for a window of its own, which takes them,
// and the paths of later launches, as file-open requests (gathered into drops).
class StartUp : public QObject
{
    Q_OBJECT
public:
    explicit StartUp(const QStringList &paths, QObject *parent = nullptr);

    // True when a running window took the paths: this launch is done.
    bool handedOver();
    // Call once the window is shown.
    void attach(QWidget *window);

private:
    void raiseWindow();
    static void requestOpen(const QStringList &paths);

    QMWidgets::SingleInstance m_instance;
    QStringList m_lstPaths;
    QPointer<QWidget> m_pWindow;
};
