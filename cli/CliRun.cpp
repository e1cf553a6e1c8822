/*
 * Drives one command-line run from the given paths to the exit status. Paths are checked, searched
 * and freed of repeats; then a batch worker takes the lists while a local event loop on this side
 * receives its signals, and each outcome lands in the report that is printed at the end. The
 * interrupt watcher is the one source for "stopped": its signal is seen only when events are
 * processed, between folders of the search or in the batch loop. Results and JSON go to standard
 * output, while errors, notices and progress go to the terminal stream, so that output can be
 * piped.
 */
#include "CliRun.h"

#include "BatchLaunch.h"
#include "BatchSources.h"
#include "BatchWorker.h"
#include "CliOptions.h"
#include "DestinationPlanner.h"
#include "StderrFilter.h"
#include "TerminalProgress.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPair>
#include <QSet>

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// For text meant for people: converted to the locale's encoding, and flushed at once so that a
// line is visible before the next long step.
void print(FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

// Writes by length and without conversion, because JSON stays UTF-8 in any locale.
void printUtf8(FILE *stream, const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

// Each file once, at its first place in the list: the same file (device and
// inode) named twice, through a folder and by its path, or through a link.
QVector<QString> distinctFiles(const QStringList &list, int &repeated)
{
    // The count in repeated is added to, not reset, so one variable can run through several calls.
    // For "/a/x.png" and a link to it, the first is kept, the second raises the count by one.
    QVector<QString> files;
    files.reserve(list.size());
    QSet<QPair<quint64, quint64>> seen;
    QSet<QString> seenPaths;
    for (const QString &path : list) {
        // stat() follows links, so a link has the identity of its target, and hard links are equal
        // as well. A file that cannot be read this way is compared by its path text instead.
        struct stat status;
        const bool known = ::stat(QFile::encodeName(path).constData(), &status) == 0;
        const bool added = known ? !seen.contains({quint64(status.st_dev), quint64(status.st_ino)})
                                 : !seenPaths.contains(path);
        if (!added) {
            ++repeated;
            continue;
        }
        if (known)
            seen.insert({quint64(status.st_dev), quint64(status.st_ino)});
        // Stored for known files too: should a file vanish before its path comes up again, the
        // text still finds it.
        seenPaths.insert(path);
        files << path;
    }
    return files;
}

// Why the destination cannot take the run folder; empty when it can.
QString destinationProblem(const QString &destination)
{
    struct stat status;
    const QByteArray encoded = QFile::encodeName(destination);
    if (destination.isEmpty())
        return QCoreApplication::translate("CliRun", "no folder given");
    // errno must be read straight after the failed call, before another one can change it; the
    // same goes for access() below.
    if (::stat(encoded.constData(), &status) != 0)
        return qt_error_string(errno);
    if (!S_ISDIR(status.st_mode))
        return QCoreApplication::translate("CliRun", "not a folder");
    // Creating an entry in a folder takes both write and search permission; with write alone it
    // would fail later, in the middle of the batch.
    if (::access(encoded.constData(), W_OK | X_OK) != 0)
        return qt_error_string(errno);
    return QString();
}

// How long a worker paused for lack of space rests before it looks again, in milliseconds.
const int kSpaceRetryMs = 1000;

} // namespace

// The options are kept by reference and must outlive this object; the conversion settings are
// copied.
CliRun::CliRun(const CliOptions &options, const ConversionOptions &conversion, QObject *parent)
    : QObject(parent)
    , m_options(options)
    , m_conversion(conversion)
{
    // m_progress stays null when quiet or when the stream is not a terminal, so that no redrawn
    // progress gets into a log. Each use has to test it first.
    FILE *terminal = StderrFilter::terminal();
    if (!options.quiet() && TerminalProgress::isTerminal(terminal))
        m_progress = std::make_unique<TerminalProgress>(terminal);
    // Without a media player: audio and video are told by their MIME type.
    m_search.setPlayableProbe(&RAVedavUvudo::MediaSearch::isPlayableMediaType);
    connect(&m_watcher, &InterruptWatcher::interrupted, this, &CliRun::slotInterrupted);
    connect(&m_search, &RAVedavUvudo::MediaSearch::folderEntered, this, &CliRun::slotFolderEntered);
    connect(&m_search, &RAVedavUvudo::MediaSearch::fileCounted, this, &CliRun::slotFileCounted);
    m_spaceTimer.setInterval(kSpaceRetryMs);
    // Unpausing makes the worker try again; if space is still short it reports so once more and
    // slotWaitingForSpace() restarts the wait. The pointer is null outside runBatch().
    connect(&m_spaceTimer, &QTimer::timeout, this, [this] {
        if (m_pWorker)
            m_pWorker->setPaused(false);
    });
}

// Defined here because the unique_ptr needs the complete TerminalProgress type to delete it, and
// the header only declares that class.
CliRun::~CliRun() = default;

int CliRun::exec()
{
    collectExistingItems();
    search();
    // Asked first: an interrupted search may have an empty list, and that must not be told as "no
    // PNG files".
    if (m_watcher.isInterrupted()) {
        m_report.setStopped(true);
    } else if (m_pngFiles.isEmpty()) {
        // PNG files decide whether there is a batch: text and other files alone are not copied.
        printNotice(tr("No PNG-files found") + '\n');
    } else if (m_conversion.output != ConversionOptions::Output::RunFolder || destinationUsable()) {
        // Reached without the destination check when the output is not a run folder, as && and ||
        // skip destinationUsable() then.
        runBatch();
    }
    printResult();
    return exitStatus();
}

void CliRun::collectExistingItems()
{
    for (const QString &path : m_options.paths()) {
        // Also false for a link whose target is gone, so that is reported as missing. The other
        // paths are still converted, but the exit status will be 1.
        if (QFileInfo::exists(path)) {
            m_lstUrls << QUrl::fromLocalFile(path);
            continue;
        }
        FileResult result;
        result.source = path;
        result.outcome = FileResult::Outcome::Failed;
        result.error = tr("no such file or folder");
        m_report.addFile(result);
        printPathError(path, result.error);
    }
}

void CliRun::search()
{
    // With no usable path the lists stay empty, and exec() goes on to its notice.
    if (m_lstUrls.isEmpty())
        return;
    if (m_progress)
        m_progress->setStatus(tr("SEARCHING"));
    m_search.setRunFolderExclusion(m_conversion.destination, m_options.runName());
    m_search.search(m_lstUrls);
    // A signal during the last folder is still waiting in the event queue.
    QCoreApplication::processEvents();
    if (m_progress)
        m_progress->clear();

    reportSearchErrors();
    if (!m_search.notice().isEmpty())
        printNotice(m_search.notice() + '\n');
    const BatchSources sources = BatchSources::fromSearch(m_search);
    // Repeats are sought within each list, not across them; the counter sums up all three, so 2, 0
    // and 1 repeats give one notice about 3 files.
    int repeated = 0;
    m_pngFiles = distinctFiles(sources.pngFiles, repeated);
    m_textFiles = distinctFiles(sources.textFiles, repeated);
    m_otherFiles = distinctFiles(sources.otherContent, repeated);
    if (repeated > 0)
        printNotice(tr("Left out %n file(s) found more than once: each file is converted or copied once.", nullptr,
                       repeated)
                    + '\n');
}

void CliRun::reportSearchErrors()
{
    // Each item the search could not take is a failed file of the report.
    for (const RAVedavUvudo::MediaSearch::Error &error : m_search.errors()) {
        FileResult result;
        result.source = error.path;
        result.outcome = FileResult::Outcome::Failed;
        result.error = error.message;
        m_report.addFile(result);
        printPathError(error.path, error.message);
    }
}

bool CliRun::destinationUsable()
{
    // A destination given by hand must exist, so that a typing error creates
    // nothing; the default one is made when first used.
    const QString destination = m_conversion.destination;
    // The result of mkpath() is not looked at, as destinationProblem() then finds and explains a
    // folder that could not be made.
    if (destination == ConversionOptions::defaultDestination())
        QDir().mkpath(destination);
    const QString problem = destinationProblem(destination);
    if (problem.isEmpty())
        return true;
    // Needed for exit status 1: the files listed below are not marked as failed, and this shard
    // may have none to list.
    m_bOtherFailures = true;
    const QString shown = QDir::toNativeSeparators(QDir::cleanPath(destination));
    printError(tr("Can not access the destination folder. Please verify the destination: %1 (%2)").arg(shown, problem));
    reportNotAttempted(tr("not attempted: the destination %1 cannot be used (%2)").arg(shown, problem));
    return false;
}

void CliRun::reportNotAttempted(const QString &reason)
{
    // This shard's files, as the batch would have listed them.
    const DestinationPlanner planner(m_lstUrls);
    for (const QString &path : qAsConst(m_pngFiles)) {
        if (!planner.inShard(path, m_options.shardIndex(), m_options.shardCount()))
            continue;
        FileResult result;
        // The outcome is left at its default here; only the reason is filled in.
        result.source = path;
        result.error = reason;
        m_report.addFile(result);
    }
}

// All connections and settings come before start(), since the worker runs in its own thread from
// then on and an early signal would otherwise be lost.
void CliRun::runBatch()
{
    BatchLaunch launch;
    BatchWorker &worker = launch.worker();
    connectWorker(&worker);
    connectProgress(&worker);

    // Captured by value, so the worker's calls read their own copy and do not touch this object
    // from another thread.
    const ConversionOptions conversion = m_conversion;
    worker.setOptionsProvider([conversion] { return conversion; });
    if (conversion.output == ConversionOptions::Output::Replace)
        m_report.setReplacing(conversion.backupDir);
    worker.setRunName(m_options.runName());
    worker.setShard(m_options.shardIndex(), m_options.shardCount());
    worker.setWaitForSpace(m_options.waitForSpace());
    worker.setPngFiles(m_pngFiles);
    worker.setTextFiles(m_textFiles);
    worker.setOtherFiles(m_otherFiles);
    worker.setSourceUrls(m_lstUrls);

    // Set only while the worker may be used: the interrupt, the space timer and slotFinished() go
    // through this pointer, so it is cleared after the loop and finish().
    m_pWorker = &worker;
    launch.start();
    // Blocks until slotFinished() quits the loop. Signals from the worker's thread are queued, so
    // even a batch that ends at once is noticed here.
    m_loop.exec();
    m_spaceTimer.stop();
    launch.finish();
    m_pWorker = nullptr;
}

void CliRun::connectWorker(BatchWorker *worker)
{
    connect(worker, &BatchWorker::fileFinished, this, &CliRun::slotFileFinished);
    connect(worker, &BatchWorker::copyFinished, this, &CliRun::slotCopyFinished);
    connect(worker, &BatchWorker::spaceExhausted, this, &CliRun::slotSpaceExhausted);
    connect(worker, &BatchWorker::notEnoughtFreeSpace, this, &CliRun::slotWaitingForSpace);
    connect(worker, &BatchWorker::finished, this, &CliRun::slotFinished);
}

void CliRun::connectProgress(BatchWorker *worker)
{
    if (!m_progress)
        return;
    TerminalProgress *progress = m_progress.get();
    // With this object as context, the lambdas run in its thread, so progress and messages are
    // written to the terminal by one thread only.
    connect(worker, &BatchWorker::fileProgress, this, [progress](int value) { progress->setFileProgress(value); });
    connect(worker, &BatchWorker::totalProgress, this, [progress](int value) { progress->setTotalProgress(value); });
    connect(worker, &BatchWorker::currentFile, this, [progress](const QString &text) { progress->setStatus(text); });
    connect(worker, &BatchWorker::currentFilePathAndName, this,
            [progress](const QString &path) { progress->setCurrentFile(path); });
    connect(worker, &BatchWorker::filesCountChanged, this,
            [progress](int done, int total) { progress->setFilesCount(done, total); });
}

// Comes during the search, while there is no worker, or during the batch. It only asks both to
// stop; the report is marked later, in exec() or slotFinished().
void CliRun::slotInterrupted()
{
    printNotice(tr("Stopping: nothing more is written...") + '\n');
    m_search.stop();
    if (m_pWorker)
        m_pWorker->stop();
}

void CliRun::slotFolderEntered()
{
    // Lets a signal reach the search between two folders.
    QCoreApplication::processEvents();
}

void CliRun::slotFileCounted(const QString &path)
{
    if (m_progress)
        m_progress->setCurrentFile(path);
}

void CliRun::slotFileFinished(const FileResult &result)
{
    m_report.addFile(result);
    // A finished file ends the wait for space. Clearing the flag lets a later shortage be
    // announced again.
    m_spaceTimer.stop();
    m_bWaitingNoticed = false;
    // Failures are printed even when quiet; the two cases of a kept source are notices and are
    // not. The error comes before the "animated" reason, so a file with both gets one line, the
    // error.
    if (result.outcome == FileResult::Outcome::Failed)
        printPathError(result.source, result.error);
    else if (result.outcome == FileResult::Outcome::KeptSource && !result.error.isEmpty())
        printNotice(TerminalProgress::printable(QDir::toNativeSeparators(result.source) + QStringLiteral(": ")
                                                + result.error)
                    + '\n');
    else if (result.outcome == FileResult::Outcome::KeptSource && result.reason == QLatin1String("animated"))
        printNotice(TerminalProgress::printable(
                        QDir::toNativeSeparators(result.source)
                        + tr(": animated; kept as a copy of its source, not reduced"))
                    + '\n');
}

void CliRun::slotCopyFinished(const QString &source, const QString &written, const QString &error)
{
    m_report.addCopy({source, written, error});
    if (!error.isEmpty())
        printPathError(source, error);
}

void CliRun::slotSpaceExhausted(const QString &folder, qint64 needed)
{
    m_report.setSpaceExhausted(folder, needed);
    printPathError(QDir::cleanPath(m_conversion.destination),
                   tr("not enough free space: the file in hand needs %1 bytes; stopped, nothing written was "
                      "removed (--wait-for-space waits instead)")
                       .arg(needed));
}

void CliRun::slotWaitingForSpace()
{
    const QString destination = QDir::toNativeSeparators(QDir::cleanPath(m_conversion.destination));
    if (!m_bWaitingNoticed)
        printNotice(tr("Waiting for free space in the destination %1 ...").arg(TerminalProgress::printable(destination))
                    + '\n');
    // The worker may report the same shortage every second; this flag holds it to one line until a
    // file is finished. start() begins a full new interval.
    m_bWaitingNoticed = true;
    m_spaceTimer.start();
}

void CliRun::slotFinished(const QString &runFolder)
{
    // The report never names a folder the run did not make or take.
    if (m_pWorker && m_pWorker->hasRunFolder())
        m_report.setRunFolder(runFolder);
    if (m_pWorker && m_conversion.output == ConversionOptions::Output::Replace)
        m_report.setManifest(m_pWorker->replaceManifest());
    // Taken from the watcher, not from the worker, so that the report and the signal number in the
    // exit status agree.
    m_report.setStopped(m_watcher.isInterrupted());
    m_loop.quit();
}

// The progress display is cleared first, or the message would run into it. The whole text is
// escaped, so file names can be passed in as they are.
void CliRun::printError(const QString &text)
{
    if (m_progress)
        m_progress->clear();
    print(StderrFilter::terminal(), QStringLiteral("lumo-png-cli: ") + TerminalProgress::printable(text) + '\n');
}

void CliRun::printPathError(const QString &path, const QString &cause)
{
    printError(QDir::toNativeSeparators(path) + QStringLiteral(": ") + cause);
}

// Prints the text as given, without escaping and without adding a newline; file names need
// TerminalProgress::printable() beforehand.
void CliRun::printNotice(const QString &text)
{
    if (m_options.quiet())
        return;
    if (m_progress)
        m_progress->clear();
    print(StderrFilter::terminal(), text);
}

void CliRun::printResult()
{
    if (m_progress)
        m_progress->clear();
    // JSON is printed even when quiet, as it is the result that was asked for. The text summary
    // needs a run folder, a stop or unattempted files; after nothing but wrong paths, the errors
    // already printed say it all.
    if (m_options.json())
        printUtf8(stdout, m_report.json());
    else if (!m_options.quiet()
             && (!m_report.runFolder().isEmpty() || m_report.stopped() || !m_report.notAttempted().isEmpty()))
        print(stdout, m_report.summaryText());
}

int CliRun::exitStatus() const
{
    // A stop outweighs failures: SIGINT is 2 and gives 130 even if some files failed before it.
    if (m_report.stopped())
        return 128 + m_watcher.signalNumber();
    const bool failed = m_report.totals().failed > 0 || m_report.copyFailedCount() > 0 || m_report.spaceExhausted();
    return failed || m_bOtherFailures ? 1 : 0;
}
