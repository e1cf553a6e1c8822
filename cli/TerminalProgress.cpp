/*
 * Keeps one terminal line current by rewriting it in place. Each setter stores its value and calls
 * redraw(), which builds the text with line() and writes only when that differs from the text last
 * shown. clear() forgets the shown text, so the next setter draws again even if nothing changed.
 */
#include "TerminalProgress.h"

#include "PathCodec.h"

#include <QFileInfo>

#include <sys/ioctl.h>
#include <unistd.h>

namespace {

const int kBarWidth = 20;

int terminalColumns(FILE *stream)
{
    winsize size {};
    // A failed call or a width of 0 both fall through to 80 columns.
    if (ioctl(fileno(stream), TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return 80;
}

} // namespace

TerminalProgress::TerminalProgress(FILE *stream, int columns)
    : m_pStream(stream)
    , m_nColumns(columns > 0 ? columns : terminalColumns(stream))
{
}

bool TerminalProgress::isTerminal(FILE *stream)
{
    return isatty(fileno(stream)) == 1;
}

QString TerminalProgress::printable(const QString &text)
{
    QString shown;
    shown.reserve(text.size());
    const auto byte = [&shown](uint value) { shown += QStringLiteral("\\x%1").arg(value, 2, 16, QLatin1Char('0')); };
    for (const QChar c : text) {
        const ushort code = c.unicode();
        if (code == '\\')
            shown += QLatin1String("\\\\");
        else if (code == '\n')
            shown += QLatin1String("\\n");
        else if (code == '\r')
            shown += QLatin1String("\\r");
        else if (code == '\t')
            shown += QLatin1String("\\t");
        else if (code < 0x20 || code == 0x7f)
            byte(code);
        else if (code >= 0x80 && code < 0xa0) {
            // The two bytes of the C1 control in UTF-8.
            byte(0xc2);
            // U+0080 to U+009F encode as 0xc2 and then the code itself, so U+0085 becomes
            // \xc2\x85.
            byte(code);
        } else if (PathCodec::isRawByte(c))
            byte(code & 0xff);
        else
            shown += c;
    }
    return shown;
}

void TerminalProgress::setStatus(const QString &text)
{
    m_strStatus = text;
    redraw();
}

void TerminalProgress::setCurrentFile(const QString &path)
{
    m_strFileName = printable(QFileInfo(path).fileName());
    redraw();
}

void TerminalProgress::setFileProgress(int percent)
{
    m_nFileProgress = qBound(0, percent, 100);
    redraw();
}

void TerminalProgress::setTotalProgress(int percent)
{
    m_nTotalProgress = qBound(0, percent, 100);
    redraw();
}

void TerminalProgress::setFilesCount(int done, int total)
{
    m_nDone = done;
    m_nTotal = total;
    redraw();
}

QString TerminalProgress::line() const
{
    // The division rounds down, so 99% fills 19 of 20 places and the bar is full only at 100%.
    const int filled = m_nTotalProgress * kBarWidth / 100;
    QString text = '[' + QString(filled, '#') + QString(kBarWidth - filled, '-') + ']'
                   + QStringLiteral(" %1%").arg(m_nTotalProgress, 3);
    if (m_nTotal > 0)
        text += QStringLiteral("  %1/%2").arg(m_nDone).arg(m_nTotal);
    if (!m_strStatus.isEmpty())
        text += "  " + m_strStatus;
    const QString tail = QStringLiteral(" %1%").arg(m_nFileProgress, 3);
    // Long names lose their beginning, so the line never wraps.
    const int room = m_nColumns - 1 - text.size() - 2 - tail.size();
    // With 80 columns and neither count nor status, 45 places are left for the name. Below 4,
    // "..." would leave no letter of it, so the name and its percentage are both dropped.
    if (!m_strFileName.isEmpty() && room >= 4) {
        QString name = m_strFileName;
        if (name.size() > room)
            name = QStringLiteral("...") + name.right(room - 3);
        text += "  " + name + tail;
    }
    // The last column stays free, and on a narrow terminal this cuts the count and status too.
    return text.left(m_nColumns - 1);
}

void TerminalProgress::redraw()
{
    const QString shown = line();
    if (shown == m_strShown)
        return;
    m_strShown = shown;
    // The escape erases what a longer earlier line left to the right.
    std::fprintf(m_pStream, "\r%s\033[K", shown.toLocal8Bit().constData());
    std::fflush(m_pStream);
}

void TerminalProgress::clear()
{
    if (m_strShown.isEmpty())
        return;
    m_strShown.clear();
    std::fprintf(m_pStream, "\r\033[K");
    std::fflush(m_pStream);
}
