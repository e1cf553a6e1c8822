#pragma once

#include <QObject>

class QSocketNotifier;

// Turns Ctrl-C (SIGINT) into the Qt signal interrupted(), delivered by the
// event loop: the signal handler only writes a byte into a pipe. A second
// Ctrl-C ends the process at once, as usual.
class InterruptWatcher : public QObject
{
    Q_OBJECT
public:
    explicit InterruptWatcher(QObject *parent = nullptr);
    ~InterruptWatcher() override;

    bool isInterrupted() const;

signals:
    void interrupted();

private slots:
    void slotReadPipe();

private:
    static void handleSignal(int signalNumber);

    QSocketNotifier *m_pNotifier = nullptr;
    bool m_bInterrupted = false;
};
