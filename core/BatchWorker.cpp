#include "BatchWorker.h"

#include "DecodeGuard.h"
#include "ExclusiveCommit.h"
#include "Fidelity.h"
#include "HeapReuse.h"
#include "MemoryBudget.h"
#include "SourceFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QThread>
#include <QThreadPool>

#include <limits>
#include <sys/statvfs.h>

namespace {

// The part after the last "/".
QString nameOf(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

const QString PngExt = QStringLiteral(".png");

// Files started ahead of the oldest uncommitted one, per job: a slow file
// must not leave the other cores idle while the results behind it wait for
// their turn to be committed, and the further ahead the largest waiting
// picture is seen, the less it runs alone at the end. A finished file waiting
// for its turn holds only its encoded bytes.
constexpr int LookaheadPerJob = 16;

// The end game: once every file has entered the window and the pixels left
// to start add up to at most the largest waiting picture times this many
// times the number of jobs, the largest goes first even before the oldest.
// Taken in list order there, a big picture started last runs alone on one
// core while the others idle.
constexpr int EndgameShare = 2;

} // namespace

BatchWorker::BatchWorker(QObject *parent)
    : QObject(parent)
    , m_provider([] { return ConversionOptions(); })
{
    qRegisterMetaType<FileResult>();
}

BatchWorker::~BatchWorker()
{
    m_cancel.storeRelaxed(1);
    m_pool.clear();
    m_pool.waitForDone();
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
    m_sourceUrls = urls;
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
    m_shardCount = qMax(1, count);
}

void BatchWorker::setWaitForSpace(bool wait)
{
    m_bWaitForSpace = wait;
}

void BatchWorker::setPaused(bool paused)
{
    m_paused.storeRelaxed(paused ? 1 : 0);
}

void BatchWorker::stop()
{
    m_stopped.storeRelaxed(1);
}

bool BatchWorker::isPaused() const
{
    return m_paused.loadRelaxed() != 0;
}

bool BatchWorker::isStopped() const
{
    return m_stopped.loadRelaxed() != 0;
}

void BatchWorker::slotAppendError(const QString &text)
{
    m_strErrors += text;
}

ConversionOptions BatchWorker::currentOptions() const
{
    return m_provider();
}

void BatchWorker::slotDoWork()
{
    m_strErrors.clear();
    m_beforeTotal = 0;
    m_afterTotal = 0;
    m_startedCount = 0;
    m_bSpaceExhausted = false;
    m_bErrorsSent = false;
    m_cancel.storeRelaxed(0);
    m_batchOptions = currentOptions();
    m_budgetPixels = MemoryBudget::defaultPixels();
    // Both flags are kept: a Stop pressed before the worker began ends the
    // batch before anything is written, and a Pause holds it before the first file.

    const bool inRunFolder = m_batchOptions.output == ConversionOptions::Output::RunFolder;
    m_runFolder.setPath(m_batchOptions.destination, runFolderName());
    const QString runFolder = inRunFolder ? m_runFolder.path() : QString();
    const QVector<int> files = ownFiles();
    m_ownCount = files.size();
    const int steps = stepCount(files.size());
    if (!inRunFolder)
        m_inPlace = std::make_unique<InPlaceOutput>(m_batchOptions, m_planner);
    if (!isStopped()) {
        // Made at once; when it cannot be, every write tries again and says why.
        WriteFailure notYet;
        if (inRunFolder)
            m_runFolder.open(notYet);
        else
            m_inPlace->cleanLeftovers(m_pngFiles);
        if (m_shardCount > 1 && inRunFolder)
            planShardNames(runFolder);
        int done = 0;
        convertPngFiles(files, runFolder, steps, done);
        // The side files are copied by one shard only, and only into a run folder.
        const bool copies = m_shardIndex == 0 && !m_bSpaceExhausted && inRunFolder;
        if (copies && m_batchOptions.copyTexts && !m_textFiles.isEmpty() && !isStopped())
            copyPhase(tr("COPYING TEXT FILES"), m_textFiles, runFolder, steps, done);
        if (copies && m_batchOptions.copyOther && !m_otherFiles.isEmpty() && !isStopped() && !m_bSpaceExhausted)
            copyPhase(tr("COPYING NON PNG CONTENT"), m_otherFiles, runFolder, steps, done);
    } else {
        reportNotDone(files, 0);
    }

    sendErrors();
    emit totalProgress(100);
    emit finished(runFolder);
}

QString BatchWorker::runFolderName() const
{
    return m_strRunName.isEmpty() ? RunFolder::nameAt(QDateTime::currentDateTime())
                                  : m_strRunName;
}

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

void BatchWorker::planShardNames(const QString &runFolder)
{
    // Every shard names every file as one run over the whole batch would, so
    // together they write what one run writes.
    QSet<QString> planned;
    m_plannedName.resize(m_pngFiles.size());
    for (int i = 0; i < m_pngFiles.size(); ++i) {
        const QString &path = m_pngFiles.at(i);
        ExclusiveCommit::Name name;
        name.folder = m_batchOptions.folderStructure ? m_planner.folderFor(path, runFolder, false) : runFolder;
        name.baseName = QFileInfo(path).completeBaseName();
        name.ext = PngExt;
        int n = 1;
        while (planned.contains(ExclusiveCommit::candidate(name, n)))
            ++n;
        planned.insert(ExclusiveCommit::candidate(name, n));
        m_plannedName[i] = n;
    }
}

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

void BatchWorker::convertPngFiles(const QVector<int> &files, const QString &runFolder, int steps, int &done)
{
    const HeapReuse heap;
    const int jobs = m_batchOptions.jobs > 0 ? m_batchOptions.jobs : QThread::idealThreadCount();
    m_pool.setMaxThreadCount(qMax(1, jobs));
    std::deque<InHand> inHand;
    int next = 0;
    bool goOn = true;
    while (goOn) {
        goOn = commitFinished(inHand, runFolder, steps, done);
        if (!goOn || isStopped())
            break;
        while (next < files.size() && int(inHand.size()) < jobs * LookaheadPerJob)
            inHand.push_back(entered(files.at(next++)));
        if (!isPaused() && startNext(inHand, jobs, next >= files.size()))
            continue;
        if (next >= files.size() && inHand.empty())
            break;
        waitForJobs();
    }
    // Files in hand that will not be committed may be abandoned early.
    if (isStopped() || m_bSpaceExhausted)
        m_cancel.storeRelaxed(1);
    // The jobs read the cancel flag and the lists: none may outlive this call.
    m_pool.clear();
    m_pool.waitForDone();
    abandon(inHand);
    reportNotDone(files, next);
}

BatchWorker::InHand BatchWorker::entered(int index) const
{
    InHand entry;
    entry.index = index;
    entry.headerError = DecodeGuard::readSize(m_pngFiles.at(index), entry.size);
    if (entry.size.isValid())
        entry.pixels = qint64(entry.size.width()) * entry.size.height();
    return entry;
}

// The oldest file not yet written goes first, so results are written as
// they come and a Stop loses little. Behind it, with several jobs, the largest
// waiting picture goes next, so that no big one is left running alone at the
// end; in the end game it goes even before the oldest. When it has to wait
// for memory, so do the others. One job takes the files in order.
bool BatchWorker::startNext(std::deque<InHand> &inHand, int jobs, bool allEntered)
{
    InHand *largest = nullptr;
    qint64 waiting = 0;
    for (InHand &entry : inHand) {
        if (entry.started)
            continue;
        waiting += entry.pixels;
        if (!largest || (jobs > 1 && entry.pixels > largest->pixels))
            largest = &entry;
    }
    if (!largest)
        return false;
    const bool endgame = jobs > 1 && allEntered && waiting <= qint64(EndgameShare) * jobs * largest->pixels;
    if (!inHand.front().started && !endgame)
        return start(inHand.front(), inHand, jobs);
    return start(*largest, inHand, jobs);
}

bool BatchWorker::start(InHand &entry, const std::deque<InHand> &inHand, int jobs)
{
    entry.options = currentOptions();
    entry.charge = MemoryBudget::charge(entry.pixels, entry.options);
    entry.huge = entry.charge * 2 > m_budgetPixels;
    const DecodeGuard guard = DecodeGuard::forOptions(entry.options, m_budgetPixels);
    entry.refusal = entry.headerError.isEmpty() ? guard.refusal(entry.size) : entry.headerError;
    if (entry.refusal.isEmpty() && !mayStart(entry, inHand, jobs))
        return false;

    entry.started = true;
    const QString &source = m_pngFiles.at(entry.index);
    emit fileProgress(0);
    emit currentFile(tr("COMPRESSING"));
    emit currentFilePathAndName(source);
    ++m_startedCount;
    emit filesCountChanged(m_startedCount, m_ownCount);
    if (entry.refusal.isEmpty()) {
        entry.output = std::make_shared<ConversionJob::Output>();
        m_latest = entry.output;
        m_latestProgress = 0;
        m_pool.start(new ConversionJob(source, entry.options, guard, entry.size, &m_cancel, entry.output, [this] {
            QMutexLocker lock(&m_jobMutex);
            ++m_finishedJobs;
            m_jobFinished.wakeAll();
        }));
    }
    return true;
}

bool BatchWorker::mayStart(const InHand &next, const std::deque<InHand> &inHand, int jobs) const
{
    // Only running files hold decoded pixels; finished ones wait for their
    // commit with nothing but their encoded bytes.
    int running = 0;
    qint64 pixels = next.charge;
    for (const InHand &entry : inHand) {
        if (!entry.started || !entry.output || entry.output->finished.loadAcquire())
            continue;
        // A huge picture runs alone.
        if (entry.huge || next.huge)
            return false;
        ++running;
        pixels += entry.charge;
    }
    return running == 0 || (running < jobs && pixels <= m_budgetPixels);
}

void BatchWorker::waitForJobs()
{
    {
        QMutexLocker lock(&m_jobMutex);
        if (m_finishedJobs == m_seenFinishedJobs)
            m_jobFinished.wait(&m_jobMutex, 100);
        m_seenFinishedJobs = m_finishedJobs;
    }
    // The file shown is the one started last.
    if (m_latest && m_latest->progress.loadRelaxed() != m_latestProgress) {
        m_latestProgress = m_latest->progress.loadRelaxed();
        emit fileProgress(m_latestProgress);
    }
}

bool BatchWorker::commitFinished(std::deque<InHand> &inHand, const QString &runFolder, int steps, int &done)
{
    while (!inHand.empty()) {
        const InHand &head = inHand.front();
        if (!head.started || (head.output && !head.output->finished.loadAcquire()))
            return true;
        FileResult result;
        const bool goOn = commit(head, runFolder, result);
        inHand.pop_front();
        emit fileFinished(result);
        if (!goOn)
            return false;
        emitStepDone(done, steps);
    }
    return true;
}

bool BatchWorker::commit(const InHand &entry, const QString &runFolder, FileResult &result)
{
    const QString &source = m_pngFiles.at(entry.index);
    result.source = source;
    const QString error = entry.output ? entry.output->error : entry.refusal;
    if (entry.output && entry.output->cancelled) {
        result.error = tr("stopped before it was written");
        return false;
    }
    if (!error.isEmpty()) {
        result.outcome = FileResult::Outcome::Failed;
        result.error = error;
        appendFailure(source, error);
    } else if (m_inPlace) {
        placeInPlace(entry, result);
    } else {
        const QString folder =
            m_batchOptions.folderStructure ? m_planner.folderFor(source, runFolder, false) : runFolder;
        if (!writeResult(entry, folder, result))
            return false;
    }
    m_beforeTotal += result.bytesBefore;
    m_afterTotal += result.bytesAfter;
    emit totalProgressSizes(m_beforeTotal, m_afterTotal);
    if (isStopped()) {
        // What was kept for the file in hand goes; the batch ends here. A
        // replaced source is the result now: it stays.
        if (!result.written.isEmpty() && result.original.isEmpty()) {
            QFile::remove(result.written);
            result.written.clear();
            result.bytesAfter = 0;
            result.outcome = FileResult::Outcome::NotDone;
            result.reason.clear();
            result.error = tr("stopped; the result was removed");
        }
        return false;
    }
    return true;
}

bool BatchWorker::writeResult(const InHand &entry, const QString &folder, FileResult &result)
{
    const ConversionJob::Output &output = *entry.output;
    const QString &source = m_pngFiles.at(entry.index);
    result.road = output.road;
    result.fidelity = output.fidelity;
    const QString &reason = output.keepReason;
    const qint64 needed = output.encoded.isEmpty() ? output.bytesBefore : output.encoded.size();
    WriteFailure failure;
    const auto attempt = [&](WriteFailure &failed) {
        result.written = commitFile(entry, folder, failed);
        return !result.written.isEmpty();
    };
    switch (withRoom(folder, needed, attempt, failure)) {
    case Space::Enough:
        break;
    case Space::Stopped:
        result.error = tr("stopped before it was written");
        return false;
    case Space::Exhausted:
        result.error = tr("not enough free space in %1 (%2 bytes needed)")
                           .arg(QDir::toNativeSeparators(folder))
                           .arg(needed);
        return false;
    }
    if (result.written.isEmpty()) {
        result = FileResult{source, QString(), 0, 0, FileResult::Outcome::Failed, QString(), false, output.road,
                            output.fidelity, false, failure.text};
        appendFailure(source, failure.text);
        return true;
    }
    result.bytesBefore = output.bytesBefore;
    result.bytesAfter = output.encoded.isEmpty() ? output.bytesBefore : output.encoded.size();
    result.outcome = reason.isEmpty() ? FileResult::Outcome::Converted : FileResult::Outcome::KeptSource;
    result.reason = reason;
    result.keptLossless = output.keptLossless;
    if (result.outcome == FileResult::Outcome::Converted)
        describeWritten(entry, result);
    return true;
}

QString BatchWorker::commitFile(const InHand &entry, const QString &folder, WriteFailure &failure)
{
    const ConversionJob::Output &output = *entry.output;
    const QString &source = m_pngFiles.at(entry.index);
    const RunFolder::Folder dir = m_runFolder.openFolder(folder, failure);
    if (!dir.isOpen())
        return QString();
    ExclusiveCommit::Name name;
    name.folder = folder;
    name.dir = dir.descriptor();
    name.baseName = QFileInfo(source).completeBaseName();
    name.ext = PngExt;
    name.first = m_plannedName.isEmpty() ? 1 : m_plannedName.at(entry.index);
    const timespec *modified = entry.options.keepDates ? &output.modified : nullptr;
    if (output.keepReason.isEmpty()) {
        const ExclusiveCommit::Stamp stamp = ExclusiveCommit::stampOf(output.status, 0666, modified);
        return ExclusiveCommit::writeBytes(output.encoded, name, stamp, failure);
    }
    // The source goes under its own name, or under the free target name when
    // that is taken, so every source is in the run folder once. An own name
    // that is the rule's first name is no different from the rule (and may be
    // planned for another shard's file).
    if (nameOf(source) != name.baseName + name.ext)
        name.preferred = nameOf(source);
    // Kept through the lossless road: the same pixels in fewer bytes.
    if (!output.encoded.isEmpty())
        return ExclusiveCommit::writeBytes(output.encoded, name,
                                           ExclusiveCommit::stampOf(output.status, 0777, modified), failure);
    // Copied from the file as it is now, kept only when it still holds the
    // bytes that were measured.
    SourceFile file;
    if (!file.open(source)) {
        failure = WriteFailure{0, file.errorString()};
        return QString();
    }
    return ExclusiveCommit::copyFile(file, name, ExclusiveCommit::stampOf(file.status(), 0777, modified), output.digest,
                                     failure);
}

void BatchWorker::placeInPlace(const InHand &entry, FileResult &result)
{
    const ConversionJob::Output &output = *entry.output;
    result.road = output.road;
    result.fidelity = output.fidelity;
    const QString &reason = output.keepReason;
    const InPlaceOutput::Placed placed =
        m_inPlace->place({result.source, output.encoded, output.status, output.digest,
                          entry.options.keepDates ? &output.modified : nullptr, reason.isEmpty()});
    if (placed.failed) {
        result.outcome = FileResult::Outcome::Failed;
        result.error = placed.error;
        appendFailure(result.source, placed.error);
        return;
    }
    const bool written = !placed.written.isEmpty();
    result.written = placed.written;
    result.original = placed.original;
    result.bytesBefore = output.bytesBefore;
    result.bytesAfter = written ? output.encoded.size() : output.bytesBefore;
    result.outcome = written ? FileResult::Outcome::Converted : FileResult::Outcome::KeptSource;
    result.reason = written ? QString() : reason + placed.skipReason;
    result.error = placed.skipText;
    if (written)
        describeWritten(entry, result);
}

// The flag and the high-fidelity marks describe a result that was written.
void BatchWorker::describeWritten(const InHand &entry, FileResult &result)
{
    const ConversionJob::Output &output = *entry.output;
    result.flagged = output.fidelity >= 0 && output.fidelity < MGraphX::Fidelity::LooksDifferentBelow;
    result.rescued = output.rescued;
    result.classicFidelity = output.classicFidelity;
    if (output.road == FileResult::Road::HighFidelity) {
        result.target = entry.options.fidelityTarget;
        result.targetReached = output.fidelity >= entry.options.fidelityTarget;
    }
}

void BatchWorker::abandon(std::deque<InHand> &inHand)
{
    // Files in hand when the batch ended: nothing of theirs is written.
    for (const InHand &entry : inHand) {
        FileResult result;
        result.source = m_pngFiles.at(entry.index);
        if (m_bSpaceExhausted)
            result.error = tr("not done: the destination is full");
        else
            result.error = entry.started ? tr("stopped before it was written") : tr("not done: the batch was stopped");
        emit fileFinished(result);
    }
    inHand.clear();
}

void BatchWorker::reportNotDone(const QVector<int> &files, int from)
{
    for (int i = from; i < files.size(); ++i) {
        FileResult result;
        result.source = m_pngFiles.at(files.at(i));
        result.error = m_bSpaceExhausted ? tr("not done: the destination is full") : tr("not done: the batch was stopped");
        emit fileFinished(result);
    }
}

void BatchWorker::copyPhase(const QString &status, const QVector<QString> &list, const QString &runFolder,
                            int steps, int &done)
{
    emit fileProgress(0);
    emit currentFile(status);
    const int total = list.size();
    int count = 0;
    for (const QString &path : list) {
        copyOne(path, runFolder);
        if (isStopped() || m_bSpaceExhausted)
            return;
        ++count;
        emit fileProgress(count * 100 / total);
    }
    emitStepDone(done, steps);
}

void BatchWorker::emitStepDone(int &done, int steps)
{
    ++done;
    // The last step shows DONE: the errors list must be there before it.
    if (done >= steps)
        sendErrors();
    emit totalProgress(done * 100 / steps);
}

void BatchWorker::sendErrors()
{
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

void BatchWorker::copyOne(const QString &path, const QString &runFolder)
{
    const bool structure = m_batchOptions.folderStructure;
    const QFileInfo info(path);
    WriteFailure failure;
    if (info.isDir()) {
        // Empty folders are recreated only when the structure is reproduced.
        if (!structure)
            return;
        const QString folder = destinationFolder(path, runFolder, true);
        const auto attempt = [&](WriteFailure &failed) { return m_runFolder.openFolder(folder, failed).isOpen(); };
        if (withRoom(folder, 0, attempt, failure) == Space::Enough && !failure.text.isEmpty()) {
            appendFailure(path, failure.text);
            emit copyFinished(path, QString(), failure.text);
        }
        return;
    }
    const QString folder = structure ? destinationFolder(path, runFolder, false) : runFolder;
    QString written;
    const auto attempt = [&](WriteFailure &failed) {
        written = copySideFile(path, folder, failed);
        return !written.isEmpty();
    };
    switch (withRoom(folder, info.size(), attempt, failure)) {
    case Space::Enough:
        break;
    case Space::Stopped:
        return;
    case Space::Exhausted:
        emit copyFinished(path, QString(),
                          tr("not enough free space in %1 (%2 bytes needed)")
                              .arg(QDir::toNativeSeparators(folder))
                              .arg(info.size()));
        return;
    }
    if (written.isEmpty()) {
        appendFailure(path, tr("could not be copied into the run folder (%1)").arg(failure.text));
        emit copyFinished(path, QString(), failure.text);
        return;
    }
    emit copyFinished(path, written, QString());
}

QString BatchWorker::copySideFile(const QString &path, const QString &folder, WriteFailure &failure)
{
    SourceFile source;
    if (!source.open(path)) {
        failure = WriteFailure{0, source.errorString()};
        return QString();
    }
    const RunFolder::Folder dir = m_runFolder.openFolder(folder, failure);
    if (!dir.isOpen())
        return QString();
    const QFileInfo info(path);
    // A name ending in "." keeps its dot; only a name without any "." has no extension.
    const QString ext = info.fileName().contains(QLatin1Char('.')) ? QLatin1Char('.') + info.suffix() : QString();
    ExclusiveCommit::Name name;
    name.folder = folder;
    name.dir = dir.descriptor();
    name.baseName = info.completeBaseName();
    name.ext = ext;
    const timespec *modified = m_batchOptions.keepDates ? &source.modified() : nullptr;
    return ExclusiveCommit::copyFile(source, name, ExclusiveCommit::stampOf(source.status(), 0777, modified),
                                     QByteArray(), failure);
}

void BatchWorker::waitWhilePaused() const
{
    while (isPaused() && !isStopped())
        QThread::msleep(100);
}

qint64 BatchWorker::availableBytes(const QString &folder) const
{
    // Asked before every write: the volume's figures alone, without looking up its mount.
    struct statvfs volume;
    if (::statvfs(QFile::encodeName(folder).constData(), &volume) != 0)
        return std::numeric_limits<qint64>::max();
    // Without a free inode no file can be made, however many bytes are free.
    if (volume.f_files > 0 && volume.f_favail == 0)
        return 0;
    return qint64(volume.f_bavail) * qint64(volume.f_frsize);
}

BatchWorker::Space BatchWorker::waitForFreeSpace(const QString &folder, qint64 needed, bool full)
{
    // The figures of the run folder's volume: the folder itself may not be made yet.
    while (!isStopped() && (full || availableBytes(m_runFolder.path()) < needed)) {
        if (!m_bWaitForSpace) {
            m_bSpaceExhausted = true;
            emit spaceExhausted(folder, needed);
            return Space::Exhausted;
        }
        setPaused(true);
        emit notEnoughtFreeSpace();
        waitWhilePaused();
        full = false;
    }
    return isStopped() ? Space::Stopped : Space::Enough;
}

BatchWorker::Space BatchWorker::withRoom(const QString &folder, qint64 needed,
                                         const std::function<bool(WriteFailure &)> &attempt, WriteFailure &failure)
{
    for (bool full = false;; full = true) {
        const Space space = waitForFreeSpace(folder, needed, full);
        if (space != Space::Enough)
            return space;
        failure = WriteFailure();
        if (attempt(failure) || !failure.isFull())
            return Space::Enough;
    }
}

void BatchWorker::appendFailure(const QString &path, const QString &cause)
{
    slotAppendError(QDir::toNativeSeparators(path) + QStringLiteral(": ") + cause + QLatin1Char('\n'));
}
