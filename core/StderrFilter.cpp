/*
 * Swaps file descriptor 2 for a pipe and runs a thread that copies complete lines from it to a
 * duplicate of the old descriptor, dropping library noise. Text written to terminal() uses that
 * duplicate directly and is not filtered. The terminal pointer is shared by the whole program, so
 * filters must not overlap in time. If the descriptors cannot be made, no thread starts and
 * standard error stays as it was.
 */
#include "StderrFilter.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

FILE *s_pTerminal = nullptr;

void writeAll(int fd, const std::string &text)
{
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            return;
        done += size_t(n);
    }
}

} // namespace

StderrFilter::StderrFilter()
{
    int fds[2];
    // The duplicate gets a number of 3 or more, so it cannot land on a standard stream that
    // happens to be closed.
    m_nTerminal = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (m_nTerminal < 0 || pipe2(fds, O_CLOEXEC) != 0)
        return;
    std::fflush(stderr);
    dup2(fds[1], STDERR_FILENO);
    // Descriptor 2 is now this process's only write end, so replacing it in the destructor ends
    // the pipe.
    close(fds[1]);
    m_nPipeRead = fds[0];
    m_pTerminal = fdopen(m_nTerminal, "w");
    s_pTerminal = m_pTerminal;
    m_thread = std::thread(&StderrFilter::forward, this);
}

StderrFilter::~StderrFilter()
{
    if (!m_thread.joinable())
        return;
    // Buffered text must enter the pipe before descriptor 2 is switched back, or it would bypass
    // the filter.
    std::fflush(stderr);
    std::fflush(m_pTerminal);
    // The pipe's last writer goes: the forwarding thread reads the rest and ends.
    dup2(m_nTerminal, STDERR_FILENO);
    // The thread uses the pipe and the terminal descriptor until it ends, so both are closed only
    // after the join; fclose() also closes m_nTerminal.
    m_thread.join();
    close(m_nPipeRead);
    s_pTerminal = nullptr;
    std::fclose(m_pTerminal);
}

FILE *StderrFilter::terminal()
{
    return s_pTerminal ? s_pTerminal : stderr;
}

bool StderrFilter::isLibraryNoise(const std::string &line)
{
    // libpng writes its message and its line end apart: when two threads'
    // messages interleave, the line ends arrive on their own.
    return line.rfind("libpng ", 0) == 0 || line == "\n";
}

void StderrFilter::forward()
{
    std::string pending;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(m_nPipeRead, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        pending.append(buffer, size_t(n));
        size_t end;
        // A read can stop inside a line: from "ab\ncd" the first line goes on and "cd" waits for
        // its line end.
        while ((end = pending.find('\n')) != std::string::npos) {
            const std::string line = pending.substr(0, end + 1);
            pending.erase(0, end + 1);
            if (!isLibraryNoise(line))
                writeAll(m_nTerminal, line);
        }
    }
    if (!pending.empty() && !isLibraryNoise(pending))
        writeAll(m_nTerminal, pending);
}
