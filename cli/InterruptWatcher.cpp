#include "InterruptWatcher.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int s_pipe[2] = {-1, -1};

const int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

} // namespace

InterruptWatcher::InterruptWatcher(QObject *parent)
    : QObject(parent)
{
    if (pipe2(s_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_pNotifier = new QSocketNotifier(s_pipe[0], QSocketNotifier::Read, this);
    connect(m_pNotifier, &QSocketNotifier::activated, this, &InterruptWatcher::slotReadPipe);

    struct sigaction action {};
    action.sa_handler = &InterruptWatcher::handleSignal;
    sigemptyset(&action.sa_mask);
    // Only the first signal of each kind is ours.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (const int number : kSignals)
        sigaction(number, &action, nullptr);
    // A reader of standard output or error that went away must not end the
    // batch: those writes fail, and the files go on.
    signal(SIGPIPE, SIG_IGN);
}

InterruptWatcher::~InterruptWatcher()
{
    if (!m_pNotifier)
        return;
    for (const int number : kSignals)
        signal(number, SIG_DFL);
    signal(SIGPIPE, SIG_DFL);
    close(s_pipe[0]);
    close(s_pipe[1]);
    s_pipe[0] = s_pipe[1] = -1;
}

bool InterruptWatcher::isInterrupted() const
{
    return m_nSignal != 0;
}

int InterruptWatcher::signalNumber() const
{
    return m_nSignal;
}

void InterruptWatcher::handleSignal(int signalNumber)
{
    const char byte = char(signalNumber);
    [[maybe_unused]] const ssize_t written = write(s_pipe[1], &byte, 1);
}

void InterruptWatcher::slotReadPipe()
{
    char byte;
    const bool first = m_nSignal == 0;
    while (read(s_pipe[0], &byte, 1) > 0) {
        if (m_nSignal == 0)
            m_nSignal = byte;
    }
    if (first && m_nSignal != 0)
        emit interrupted();
}
