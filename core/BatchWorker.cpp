/*
 * Carries one batch from slotDoWork() to finished(). It fixes the batch-wide options, builds the
 * helpers for output, free space and commits, then loops over the PNG files: start() hands
 * conversions to the pool, and commitFinished() takes results from the head of the scheduler. Side
 * files follow, then the error text, the final progress and finished(). m_control carries pause,
 * stop and job cancellation between the callers and this loop. The lists and settings have to be
 * in place before slotDoWork() begins.
 */
#include "BatchWorker.h"

#include "BatchCommitter.h"
#include "CopyPhase.h"
#include "ExclusiveCommit.h"
#include "FreeSpaceWait.h"
#include "HeapReuse.h"
#include "MemoryBudget.h"
#include "VolumeSpace.h"

#include <QDateTime>
#include <QDir>
#include <QThread>

BatchWorker::BatchWorker(QObject *parent)
    : QObject(parent)
    , m_provider([] { return ConversionOptions(); })
    , m_freeSpace(&VolumeSpace::available)
{
    // fileFinished() carries a FileResult, and a queued connection to another thread needs the
    // type registered.
    qRegisterMetaType<FileResult>();
}

BatchWorker::~BatchWorker()
{
    // Cancelled first, so that the wait below is for jobs told to give up. They read the flag in
    // m_control and must be over before the members go.
    m_control.cancelJobs(true);
    m_jobs.clearAndWait();
}

void BatchWorker::setPngFiles(const QVector<QString> &files)
{
    m_pngFiles = files;
}

void BatchWorker::setTextFiles(const QVector<QString> &files)
{
    m_textFiles = files;
}

void BatchWorker::setOtherFiles(const QVector<QString> &files)
{
    m_otherFiles = files;
}

void BatchWorker::setSourceUrls(const QList<QUrl> &urls)
{
    m_planner = DestinationPlanner(urls);
}

void BatchWorker::setOptionsProvider(std::function<ConversionOptions()> provider)
{
    m_provider = std::move(provider);
}

void BatchWorker::setRunName(const QString &name)
{
    m_strRunName = name;
}

void BatchWorker::setShard(int index, int count)
{
    m_shardIndex = index;
    // A count of 0 or less becomes 1, which stands for the whole list.
    m_shardCount = qMax(1, count);
}

void BatchWorker::setWaitForSpace(bool wait)
{
    m_bWaitForSpace = wait;
}

void BatchWorker::setMemoryBudget(qint64 pixels)
{
    // Zero or less leaves the choice to MemoryBudget::defaultPixels() when the conversion begins.
    m_memoryBudget = pixels;
}

void BatchWorker::setFreeSpaceProbe(std::function<qint64(const QString &)> probe)
{
    m_freeSpace = std::move(probe);
}

void BatchWorker::setPaused(bool paused)
{
    m_control.setPaused(paused);
}

void BatchWorker::stop()
{
    m_control.stop();
}

bool BatchWorker::isPaused() const
{
    return m_control.isPaused();
}

bool BatchWorker::isStopped() const
{
    return m_control.isStopped();
}

void BatchWorker::slotAppendError(const QString &text)
{
    m_strErrors += text;
}

void BatchWorker::slotDoWork()
{
    m_strErrors.clear();
    m_startedCount = 0;
    m_stepsDone = 0;
    m_bErrorsSent = false;
    m_control.cancelJobs(false);
    // This copy settles the batch-wide choices. start() asks the provider again, so per-file
    // settings can still change while the batch runs.
    m_batchOptions = m_provider();
    // Both flags are kept: a Stop pressed before the worker began ends the
    // batch before anything is written, and a Pause holds it before the first file.

    const bool inRunFolder = m_batchOptions.output == ConversionOptions::Output::RunFolder;
    // The path is set in every output mode because the free-space wait below takes it. The local
    // runFolder stays empty outside run folder mode, and finished() then sends an empty string.
    m_runFolder.setPath(m_batchOptions.destination, runFolderName());
    const QString runFolder = inRunFolder ? m_runFolder.path() : QString();
    const QVector<int> files = ownFiles();
    m_ownCount = files.size();
    m_steps = stepCount(files.size());
    if (!inRunFolder)
        m_inPlace = std::make_unique<InPlaceOutput>(m_batchOptions, m_planner, [this] { m_jobs.wake(); });
    m_space = std::make_unique<FreeSpaceWait>(m_control, m_freeSpace, m_runFolder.path(), m_bWaitForSpace);
    connect(m_space.get(), &FreeSpaceWait::notEnoughtFreeSpace, this, &BatchWorker::notEnoughtFreeSpace);
    connect(m_space.get(), &FreeSpaceWait::spaceExhausted, this, &BatchWorker::spaceExhausted);
    // The committer is handed the in-place output and the free-space wait, so both have to exist
    // by now.
    m_committer = std::make_unique<BatchCommitter>(m_pngFiles, m_batchOptions, m_planner, m_runFolder,
                                                   m_inPlace.get(), m_control, *m_space);
    connect(m_committer.get(), &BatchCommitter::totalProgressSizes, this, &BatchWorker::totalProgressSizes);
    connect(m_committer.get(), &BatchCommitter::failed, this, &BatchWorker::appendFailure);
    if (!isStopped()) {
        // Made at once; when it cannot be, every write tries again and says why.
        WriteFailure notYet;
        if (inRunFolder)
            m_runFolder.open(notYet);
        else
            m_inPlace->cleanLeftovers(m_pngFiles);
        if (m_shardCount > 1 && inRunFolder)
            m_committer->planShardNames(runFolder);
        convertPngFiles(files, runFolder);
        // The side files are copied by one shard only, and only into a run folder.
        const bool copies = m_shardIndex == 0 && !m_space->isExhausted() && inRunFolder;
        if (copies && m_batchOptions.copyTexts && !m_textFiles.isEmpty() && !isStopped())
            copyPhase(tr("COPYING TEXT FILES"), m_textFiles, runFolder);
        // Asked again here: the text files may have filled the destination, or a stop may have
        // come, since the first check.
        if (copies && m_batchOptions.copyOther && !m_otherFiles.isEmpty() && !isStopped() && !m_space->isExhausted())
            copyPhase(tr("COPYING NON PNG CONTENT"), m_otherFiles, runFolder);
    } else {
        reportNotDone(files, 0);
    }

    // Needed when the batch ended before its last step. After a full run the list has already gone
    // out with that step, and this call does nothing.
    sendErrors();
    emit totalProgress(100);
    emit finished(runFolder);
}

QString BatchWorker::runFolderName() const
{
    return m_strRunName.isEmpty() ? RunFolder::nameAt(QDateTime::currentDateTime())
                                  : m_strRunName;
}

// Gives indexes into m_pngFiles rather than paths, in list order; the scheduler and the reports
// look the paths up from them.
QVector<int> BatchWorker::ownFiles() const
{
    QVector<int> files;
    files.reserve(m_pngFiles.size());
    for (int i = 0; i < m_pngFiles.size(); ++i) {
        if (m_planner.inShard(m_pngFiles.at(i), m_shardIndex, m_shardCount))
            files << i;
    }
    return files;
}

// Has to count what slotDoWork() will do: one step per PNG file and one per whole copy phase. Ten
// PNG files with texts to copy make 11 steps in shard 0 and 10 in another shard. The minimum of 1
// keeps emitStepDone() from dividing by zero on an empty list.
int BatchWorker::stepCount(int pngCount) const
{
    int steps = pngCount;
    if (m_batchOptions.output != ConversionOptions::Output::RunFolder)
        return qMax(1, steps);
    if (m_shardIndex == 0 && m_batchOptions.copyTexts && !m_textFiles.isEmpty())
        ++steps;
    if (m_shardIndex == 0 && m_batchOptions.copyOther && !m_otherFiles.isEmpty())
        ++steps;
    return qMax(1, steps);
}

// Each pass commits what is ready, fills the scheduler and starts at most one file. After a start
// it goes straight round again, so it waits only when nothing could be started.
void BatchWorker::convertPngFiles(const QVector<int> &files, const QString &runFolder)
{
    const HeapReuse heap;
    const int jobs = m_batchOptions.jobs > 0 ? m_batchOptions.jobs : QThread::idealThreadCount();
    BatchScheduler scheduler(jobs, m_memoryBudget > 0 ? m_memoryBudget : MemoryBudget::defaultPixels());
    // The pool takes its limit from the scheduler, not from the local number, so that the two
    // agree.
    m_jobs.setMaxJobs(scheduler.jobs());
    // Position in files of the first one not yet entered. After the loop it parts the files in
    // hand, left to abandon(), from those left to reportNotDone().
    int next = 0;
    while (commitFinished(scheduler, runFolder) && !isStopped()) {
        while (next < files.size() && scheduler.hasRoom()) {
            scheduler.enter(files.at(next), m_pngFiles.at(files.at(next)));
            ++next;
        }
        // A pause withholds new starts only; the loop still calls commitFinished() for what is
        // under way. The argument tells the scheduler whether more files are still to enter.
        BatchScheduler::InHand *entry = isPaused() ? nullptr : scheduler.next(next >= files.size());
        if (entry && start(scheduler, *entry))
            continue;
        // Both are needed: with no file left to enter, those in hand may still be waiting for
        // their commit.
        if (next >= files.size() && scheduler.isEmpty())
            break;
        // Every file in hand has started: the next may enter only once results
        // on their way to the disk are placed.
        if (m_inPlace && !entry)
            m_inPlace->flushPrepared();
        waitForJobs();
    }
    // Files in hand that will not be committed may be abandoned early.
    if (isStopped() || m_space->isExhausted())
        m_control.cancelJobs(true);
    // The jobs read the cancel flag and the lists: none may outlive this call.
    m_jobs.clearAndWait();
    // Only after the wait, since a job that is just finishing may still call prepare() from its
    // pool thread.
    if (m_inPlace)
        m_inPlace->dropUnplaced();
    // Files in hand come before those that never entered, so fileFinished() keeps the source
    // order.
    abandon(scheduler);
    reportNotDone(files, next);
}

bool BatchWorker::start(BatchScheduler &scheduler, BatchScheduler::InHand &entry)
{
    const DecodeGuard guard = scheduler.plan(entry, m_provider());
    // A refused file gets no job, so it need not wait for mayStart(). It still counts as started,
    // and commitFinished() passes it to the committer in its turn.
    if (entry.refusal.isEmpty() && !scheduler.mayStart(entry))
        return false;

    entry.started = true;
    const QString &source = m_pngFiles.at(entry.index);
    emit fileProgress(0);
    emit currentFile(tr("COMPRESSING"));
    emit currentFilePathAndName(source);
    ++m_startedCount;
    emit filesCountChanged(m_startedCount, m_ownCount);
    if (entry.refusal.isEmpty()) {
        // Shared by the batch and the job, so it lives until both have let go of it.
        entry.output = std::make_shared<ConversionJob::Output>();
        // A result that replaces its source is written beside it at once.
        const auto converted = [this, source, keepDates = entry.options.keepDates](const ConversionJob::Output &out) {
            if (m_inPlace && out.error.isEmpty() && !out.cancelled)
                m_inPlace->prepare(InPlaceOutput::inputOf(source, out, keepDates));
        };
        // The job calls converted before it marks the output finished, so a result is handed to
        // prepare() before the batch sees it as done.
        m_jobs.start(source, entry.options, guard, entry.size, m_control.jobsCancelled(), entry.output, converted);
    }
    return true;
}

void BatchWorker::waitForJobs()
{
    m_jobs.waitForAny();
    // The file shown is the one started last.
    const int progress = m_jobs.latestProgressChange();
    if (progress >= 0)
        emit fileProgress(progress);
}

// True lets the loop go on, even with results still pending; false means that commit() has ended
// the batch.
bool BatchWorker::commitFinished(BatchScheduler &scheduler, const QString &runFolder)
{
    while (const BatchScheduler::InHand *head = scheduler.committable()) {
        // A result still on its way to the disk: convert the next files meanwhile.
        if (m_inPlace && !m_inPlace->isPlaceable(m_pngFiles.at(head->index)))
            return true;
        FileResult result;
        const bool goOn = m_committer->commit(*head, runFolder, result);
        // Dropped only after commit(), which still reads the entry through head.
        scheduler.dropOldest();
        emit fileFinished(result);
        // The file is reported even when its commit ends the batch, but it makes no step.
        if (!goOn)
            return false;
        emitStepDone();
    }
    return true;
}

void BatchWorker::abandon(BatchScheduler &scheduler)
{
    // Files in hand when the batch ended: nothing of theirs is written.
    for (const BatchScheduler::InHand &entry : scheduler.takeAll()) {
        FileResult result;
        result.source = m_pngFiles.at(entry.index);
        // A full destination is named as the cause even if the batch was stopped as well.
        if (m_space->isExhausted())
            result.error = tr("not done: the destination is full");
        else
            result.error = entry.started ? tr("stopped before it was written") : tr("not done: the batch was stopped");
        emit fileFinished(result);
    }
}

void BatchWorker::reportNotDone(const QVector<int> &files, int from)
{
    // from is a position in files, whose values are in turn indexes into m_pngFiles.
    for (int i = from; i < files.size(); ++i) {
        FileResult result;
        result.source = m_pngFiles.at(files.at(i));
        result.error =
            m_space->isExhausted() ? tr("not done: the destination is full") : tr("not done: the batch was stopped");
        emit fileFinished(result);
    }
}

void BatchWorker::copyPhase(const QString &status, const QVector<QString> &list, const QString &runFolder)
{
    emit fileProgress(0);
    emit currentFile(status);
    CopyPhase phase(m_batchOptions, m_planner, m_runFolder, m_control, *m_space);
    connect(&phase, &CopyPhase::fileProgress, this, &BatchWorker::fileProgress);
    connect(&phase, &CopyPhase::copyFinished, this, &BatchWorker::copyFinished);
    connect(&phase, &CopyPhase::failed, this, &BatchWorker::appendFailure);
    // A whole list is one step, as stepCount() counted it, and only when copy() returns true.
    if (phase.copy(list, runFolder))
        emitStepDone();
}

void BatchWorker::emitStepDone()
{
    ++m_stepsDone;
    // The last step shows DONE: the errors list must be there before it.
    if (m_stepsDone >= m_steps)
        sendErrors();
    // Integer division rounds down: 3 of 11 steps show 27, and only the 11th shows 100.
    emit totalProgress(m_stepsDone * 100 / m_steps);
}

void BatchWorker::sendErrors()
{
    // Emitted at most once per run, and not at all without errors.
    if (m_bErrorsSent || m_strErrors.isEmpty())
        return;
    m_bErrorsSent = true;
    emit errorsLog(m_strErrors);
}

bool BatchWorker::hasRunFolder() const
{
    return m_runFolder.isOpen();
}

QString BatchWorker::replaceManifest() const
{
    // A run folder batch has no in-place output and so no manifest.
    return m_inPlace ? m_inPlace->manifestPath() : QString();
}

QString BatchWorker::freeTargetPath(const QString &folder, const QString &baseName, const QString &ext)
{
    return ExclusiveCommit::freePath({folder, baseName, ext, QString(), 1});
}

QString BatchWorker::destinationFolder(const QString &path, const QString &runFolder, bool isFolderEntry) const
{
    return m_planner.folderFor(path, runFolder, isFolderEntry);
}

void BatchWorker::appendFailure(const QString &path, const QString &cause)
{
    // One line per failure, since slotAppendError() joins the texts as they are.
    slotAppendError(QDir::toNativeSeparators(path) + QStringLiteral(": ") + cause + QLatin1Char('\n'));
}
