#pragma once

#include <cstdio>
#include <string>
#include <thread>

// libpng reports a broken file with "libpng error: ..." written straight to
// standard error, past Qt's message handling. While a filter lives, file
// descriptor 2 is a pipe whose lines reach the real standard error unless a
// library wrote them (sanitizer reports and the like still pass); the
// program's own lines go to terminal(), the real standard error itself.
class StderrFilter
{
public:
    StderrFilter();
    ~StderrFilter();
    StderrFilter(const StderrFilter &) = delete;
    StderrFilter &operator=(const StderrFilter &) = delete;

    // The real standard error: the filter's while one lives, else stderr.
    static FILE *terminal();

    // Whether a line written to standard error comes from a library.
    static bool isLibraryNoise(const std::string &line);

private:
    void forward();

    int m_nTerminal = -1;
    int m_nPipeRead = -1;
    FILE *m_pTerminal = nullptr;
    std::thread m_thread;
};
