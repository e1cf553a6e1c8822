/*
 * Gathers the outcome of one batch into a report and shows it in a window on request. A batch runs
 * through begin(), an add() per file and finish(), which completes the list and marks the report
 * ready. m_finished separates the phases: add() has an effect before it is set, and the window
 * opens after it. The window is created on demand and held by a QPointer, so it may be destroyed
 * elsewhere.
 */
#include "BatchResults.h"

#include "BatchReportWindow.h"

#include <QWidget>

BatchResults::BatchResults(QWidget *owner)
    : QObject(owner)
    , m_pOwner(owner)
{
}

void BatchResults::begin(const QStringList &pngFiles, const QList<QUrl> &roots, const ConversionOptions &options,
                         const QVector<FileResult> &failedAtLoad)
{
    // A redo begins from the report window's own button: it goes once that click has returned.
    if (m_pWindow) {
        m_pWindow->close();
        m_pWindow->deleteLater();
        // Cleared by hand, since the deferred deletion leaves the pointer set until the event loop
        // runs.
        m_pWindow = nullptr;
    }
    m_pngFiles = pngFiles;
    m_failedAtLoad = failedAtLoad;
    m_report = BatchReport();
    m_report.roots = roots;
    m_report.options = options;
    m_report.files.reserve(pngFiles.size());
    m_finished = false;
    m_showWhenFinished = false;
    emit availabilityChanged(false);
}

void BatchResults::add(const FileResult &result)
{
    if (!m_finished)
        m_report.files.append(result);
}

void BatchResults::finish(const QString &runFolder, bool stopped)
{
    if (m_finished)
        return;
    // Results come in source order, so their count is the next index: with 5 files and 3 results,
    // indexes 3 and 4 are filled in. Load failures must follow later, as they would upset this
    // count.
    for (int i = m_report.files.size(); i < m_pngFiles.size(); ++i) {
        FileResult file;
        file.source = m_pngFiles.at(i);
        m_report.files.append(file);
    }
    m_report.files += m_failedAtLoad;
    m_report.runFolder = runFolder;
    m_report.stopped = stopped;
    m_report.finishedAt = QDateTime::currentDateTime();
    m_finished = true;
    emit availabilityChanged(true);
    if (stopped || m_showWhenFinished)
        showReport();
}

bool BatchResults::hasReport() const
{
    return m_finished;
}

const BatchReport &BatchResults::report() const
{
    return m_report;
}

BatchReportWindow *BatchResults::reportWindow() const
{
    return m_pWindow;
}

void BatchResults::showReport()
{
    if (!m_finished) {
        m_showWhenFinished = true;
        return;
    }
    if (!m_pWindow) {
        m_pWindow = new BatchReportWindow(m_pOwner);
        m_pWindow->setReport(m_report);
        connect(m_pWindow, &BatchReportWindow::redoRequested, this, &BatchResults::redoRequested);
    }
    m_pWindow->show();
    m_pWindow->raise();
    m_pWindow->activateWindow();
}
