#include "CliRun.h"

#include "App.h"
#include "BatchSources.h"
#include "BatchThread.h"
#include "BatchWorker.h"
#include "CliOptions.h"
#include "ConversionSettings.h"
#include "TerminalProgress.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {

void print(FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

void printUtf8(FILE *stream, const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

QVector<QString> toVector(const QStringList &list)
{
    return QVector<QString>(list.cbegin(), list.cend());
}

// How the batch names a failed file in its errors text.
QString errorLine(const QString &path, const QString &cause)
{
    return QDir::toNativeSeparators(path) + QStringLiteral(": ") + cause;
}

} // namespace

CliRun::CliRun(const CliOptions &options, QObject *parent)
    : QObject(parent)
    , m_options(options)
{
    if (!options.quiet() && TerminalProgress::isTerminal(stderr))
        m_progress = std::make_unique<TerminalProgress>(stderr);
    connect(&m_watcher, &InterruptWatcher::interrupted, this, &CliRun::slotInterrupted);
    connect(&m_search, &RAVedavUvudo::MediaSearch::folderEntered, this, &CliRun::slotFolderEntered);
    connect(&m_search, &RAVedavUvudo::MediaSearch::fileCounted, this, &CliRun::slotFileCounted);
}

CliRun::~CliRun() = default;

int CliRun::exec()
{
    collectExistingItems();
    search();
    if (m_watcher.isInterrupted()) {
        m_report.setStopped(true);
    } else if (m_pngFiles.isEmpty()) {
        printNotice(tr("No PNG-files found") + '\n');
    } else if (destinationUsable()) {
        runBatch();
    }
    printResult();
    return exitStatus();
}

void CliRun::collectExistingItems()
{
    for (const QString &path : m_options.paths()) {
        if (QFileInfo::exists(path)) {
            m_lstUrls << QUrl::fromLocalFile(path);
            continue;
        }
        BatchReport::Entry entry;
        entry.source = path;
        entry.error = tr("no such file or folder");
        m_report.addEntry(entry);
        printError(errorLine(path, entry.error));
    }
}

void CliRun::search()
{
    if (m_lstUrls.isEmpty())
        return;
    if (m_progress)
        m_progress->setStatus(tr("SEARCHING"));
    m_search.search(m_lstUrls);
    // A Ctrl-C during the last folder is still waiting in the event queue.
    QCoreApplication::processEvents();
    if (m_progress)
        m_progress->clear();

    const BatchSources sources = BatchSources::fromSearch(m_search);
    m_pngFiles = toVector(sources.pngFiles);
    m_textFiles = toVector(sources.textFiles);
    m_otherFiles = toVector(sources.otherContent);
}

bool CliRun::destinationUsable()
{
    const QString destination = ConversionSettings::destinationPath();
    if (BatchSources::destinationAccessible(destination))
        return true;
    m_bOtherFailures = true;
    printError(tr("Can not access the destination folder. Please verify the destination: %1")
                   .arg(QDir::toNativeSeparators(destination)));
    return false;
}

void CliRun::runBatch()
{
    BatchThread thread;
    auto *worker = new BatchWorker;
    thread.setWorker(worker);
    worker->moveToThread(&thread);
    connect(&thread, &QThread::started, worker, &BatchWorker::slotDoWork);
    connect(worker, &BatchWorker::fileFinished, this, &CliRun::slotFileFinished);
    connect(worker, &BatchWorker::errorsLog, this, &CliRun::slotErrorsLog);
    connect(worker, &BatchWorker::finished, this, &CliRun::slotFinished);
    connect(worker, &BatchWorker::currentFilePathAndName, this, [this](const QString &path) { m_setStarted << path; });
    connectProgress(worker);

    worker->setPngFiles(m_pngFiles);
    worker->setTextFiles(m_textFiles);
    worker->setOtherFiles(m_otherFiles);
    worker->setSourceUrls(m_lstUrls);
    worker->setOptionsProvider([options = ConversionSettings::options()] { return options; });

    m_pWorker = worker;
    thread.start();
    m_loop.exec();
    thread.quit();
    thread.wait();
    m_pWorker = nullptr;
    delete worker;
}

void CliRun::connectProgress(BatchWorker *worker)
{
    if (!m_progress)
        return;
    TerminalProgress *progress = m_progress.get();
    connect(worker, &BatchWorker::fileProgress, this, [progress](int value) { progress->setFileProgress(value); });
    connect(worker, &BatchWorker::totalProgress, this, [progress](int value) { progress->setTotalProgress(value); });
    connect(worker, &BatchWorker::currentFile, this, [progress](const QString &text) { progress->setStatus(text); });
    connect(worker, &BatchWorker::currentFilePathAndName, this,
            [progress](const QString &path) { progress->setCurrentFile(path); });
    connect(worker, &BatchWorker::filesCountChanged, this,
            [progress](int done, int total) { progress->setFilesCount(done, total); });
}

void CliRun::slotInterrupted()
{
    printNotice(tr("Stopping after the file in hand...") + '\n');
    m_search.stop();
    if (m_pWorker)
        m_pWorker->stop();
}

void CliRun::slotFolderEntered()
{
    // Lets Ctrl-C reach the search between two folders.
    QCoreApplication::processEvents();
}

void CliRun::slotFileCounted(const QString &path)
{
    if (m_progress)
        m_progress->setCurrentFile(path);
}

void CliRun::slotFileFinished(const FileResult &result)
{
    // Files never started are left out, as before.
    if (result.outcome == FileResult::Outcome::NotDone && !m_setStarted.contains(result.source))
        return;
    BatchReport::Entry entry;
    entry.source = result.source;
    entry.written = result.written;
    entry.bytesBefore = result.bytesBefore;
    entry.bytesAfter = result.bytesAfter;
    entry.keptSource = result.outcome == FileResult::Outcome::KeptSource;
    entry.error = result.error;
    m_report.addEntry(entry);
    if (!result.error.isEmpty())
        printError(errorLine(result.source, result.error));
}

void CliRun::slotErrorsLog(const QString &errors)
{
    // The PNG failures are printed already; the copy phases report here only.
    for (const QString &line : errors.split('\n', Qt::SkipEmptyParts)) {
        if (m_printedErrors.contains(line))
            continue;
        m_bOtherFailures = true;
        printError(line);
    }
}

void CliRun::slotFinished(const QString &runFolder)
{
    m_report.setRunFolder(runFolder);
    m_report.setStopped(m_watcher.isInterrupted());
    m_loop.quit();
}

void CliRun::printError(const QString &text)
{
    m_printedErrors << text;
    if (m_progress)
        m_progress->clear();
    print(stderr, QStringLiteral("lumo-png-cli: ") + text + '\n');
}

void CliRun::printNotice(const QString &text)
{
    if (m_options.quiet())
        return;
    if (m_progress)
        m_progress->clear();
    print(stderr, text);
}

void CliRun::printResult()
{
    if (m_progress)
        m_progress->clear();
    if (m_options.json())
        printUtf8(stdout, m_report.json());
    else if (!m_options.quiet() && (!m_report.runFolder().isEmpty() || m_report.stopped()))
        print(stdout, m_report.summaryText());
}

int CliRun::exitStatus() const
{
    if (m_report.stopped())
        return 130;
    return m_report.failedCount() > 0 || m_bOtherFailures ? 1 : 0;
}
