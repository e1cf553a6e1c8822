#pragma once

#include <QString>

#include <cstdio>

// One self-rewriting line on a terminal: the total progress bar, the count
// of files and the file in hand with its own progress.
class TerminalProgress
{
public:
    // columns 0 asks the terminal for its width.
    explicit TerminalProgress(FILE *stream, int columns = 0);

    static bool isTerminal(FILE *stream);
    // The text with every control character written as an escape (\n, \t,
    // \x1b...), so that a name always stays on its one line. Escapes stand
    // for bytes: a name's bytes that are not UTF-8 are \xNN too, and "\"
    // is "\\", so that a script can map the name back.
    static QString printable(const QString &text);

    void setStatus(const QString &text);
    void setCurrentFile(const QString &path);
    void setFileProgress(int percent);
    void setTotalProgress(int percent);
    void setFilesCount(int done, int total);
    // Erases the line, so that other text can be printed; the next change
    // draws it again.
    void clear();

    QString line() const;

private:
    void redraw();

    FILE *m_pStream;
    int m_nColumns;
    QString m_strStatus;
    QString m_strFileName;
    int m_nFileProgress = 0;
    int m_nTotalProgress = 0;
    int m_nDone = 0;
    int m_nTotal = 0;
    QString m_strShown;
};
