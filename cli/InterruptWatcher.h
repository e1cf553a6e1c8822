#pragma once

#include <QObject>

class QSocketNotifier;

// Turns Ctrl-C (SIGINT), SIGTERM and SIGHUP into the Qt signal
// interrupted(), delivered by the event loop: the signal handler only writes
// the signal's number into a pipe. A second signal of the same kind ends the
// process at once, as usual. SIGPIPE is ignored meanwhile, so a closed
// standard output or error never ends a batch.
class InterruptWatcher : public QObject
{
    Q_OBJECT
public:
    explicit InterruptWatcher(QObject *parent = nullptr);
    ~InterruptWatcher() override;

    bool isInterrupted() const;
    // The first signal received, 0 before any.
    int signalNumber() const;

signals:
    void interrupted();

private slots:
    void slotReadPipe();

private:
    static void handleSignal(int signalNumber);

    QSocketNotifier *m_pNotifier = nullptr;
    int m_nSignal = 0;
};
