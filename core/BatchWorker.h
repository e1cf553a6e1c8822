#pragma once

#include "ConversionJob.h"
#include "ConversionOptions.h"
#include "DestinationPlanner.h"
#include "FileResult.h"
#include "InPlaceOutput.h"
#include "RunFolder.h"

#include <QAtomicInt>
#include <QList>
#include <QMutex>
#include <QSize>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QUrl>
#include <QVector>
#include <QWaitCondition>

#include <deque>
#include <functional>
#include <memory>

// Runs one batch in the batch thread: converts the PNG files into the run
// folder, up to N at once on a pool of its own, and commits them in source
// order, so everything visible is what a one-at-a-time run gives; then copies
// text files and other content along. Created without a parent, handed its
// lists before the thread starts, used for one batch only.
class BatchWorker : public QObject
{
    Q_OBJECT
public:
    explicit BatchWorker(QObject *parent = nullptr);
    ~BatchWorker() override;

    void setPngFiles(const QVector<QString> &files);
    void setTextFiles(const QVector<QString> &files);
    void setOtherFiles(const QVector<QString> &files);
    void setSourceUrls(const QList<QUrl> &urls);
    // Asked once when each file starts, from the batch thread; must be
    // thread-safe. Batch-wide values (structure, copies, destination, jobs)
    // come from the first call at batch start.
    void setOptionsProvider(std::function<ConversionOptions()> provider);
    // Empty: yyyy-MM-dd_hh-mm-ss; else created when missing, shared.
    void setRunName(const QString &name);
    // Converts only this shard's share (count 1: everything).
    void setShard(int index, int count);
    // true (window, default): pause and notEnoughtFreeSpace(); false: spaceExhausted(), the rest NotDone.
    void setWaitForSpace(bool wait);
    // Pixels the batch may hold decoded at once; MemoryBudget::defaultPixels() unless set.
    void setMemoryBudget(qint64 pixels);
    // Room left on the volume that holds a folder, asked before every write;
    // VolumeSpace::available unless set. Called from the batch thread.
    void setFreeSpaceProbe(std::function<qint64(const QString &folder)> probe);

    // Called from the GUI thread while the batch runs.
    void setPaused(bool paused);
    void stop();
    bool isPaused() const;
    bool isStopped() const;

    // Folder under the run folder for a source path (ends with "/"); the run
    // folder itself when no dropped item contains the path.
    QString destinationFolder(const QString &path, const QString &runFolder, bool isFolderEntry) const;

    // Whether the batch made or took its run folder (once finished() was sent).
    bool hasRunFolder() const;
    // The record of the sources replaced (once finished() was sent); empty when none was.
    QString replaceManifest() const;

    // The first of folder + baseName + ext, folder + baseName + " 2" + ext, ...
    // that names nothing on disk.
    static QString freeTargetPath(const QString &folder, const QString &baseName, const QString &ext);

signals:
    void finished(const QString &runFolder);
    void fileProgress(int percent);
    void totalProgress(int percent);
    void currentFile(const QString &status);
    void currentFilePathAndName(const QString &path);
    void errorsLog(const QString &errors);
    void notEnoughtFreeSpace();
    void spaceExhausted(const QString &folder, qint64 needed);
    void totalProgressSizes(qint64 before, qint64 after);
    void filesCountChanged(int started, int total);
    // One per PNG file of this shard, in source order, NotDone ones included.
    void fileFinished(const FileResult &result);
    // One per copied file; written is empty and error set when it failed.
    void copyFinished(const QString &source, const QString &written, const QString &error);

public slots:
    void slotDoWork();
    void slotAppendError(const QString &text);

private:
    // A file of the window ahead of the commits: its header read when it
    // entered, then started (or refused) in any order, committed in order.
    struct InHand
    {
        int index = 0;
        QSize size;
        QString headerError;
        qint64 pixels = 0;
        // pixels counted for the memory budget on the file's road
        qint64 charge = 0;
        bool huge = false;
        bool started = false;
        ConversionOptions options;                     // read when it starts
        std::shared_ptr<ConversionJob::Output> output; // null when refused
        QString refusal;
    };
    enum class Space { Enough, Stopped, Exhausted };

    ConversionOptions currentOptions() const;
    QString runFolderName() const;
    QVector<int> ownFiles() const;
    void planShardNames(const QString &runFolder);
    int stepCount(int pngCount) const;
    void convertPngFiles(const QVector<int> &files, const QString &runFolder, int steps, int &done);
    InHand entered(int index) const;
    // allEntered: no file of the batch is left outside the window.
    bool startNext(std::deque<InHand> &inHand, int jobs, bool allEntered);
    bool start(InHand &entry, const std::deque<InHand> &inHand, int jobs);
    bool mayStart(const InHand &next, const std::deque<InHand> &inHand, int jobs) const;
    bool commitFinished(std::deque<InHand> &inHand, const QString &runFolder, int steps, int &done);
    bool commit(const InHand &entry, const QString &runFolder, FileResult &result);
    bool writeResult(const InHand &entry, const QString &folder, FileResult &result);
    static void describeWritten(const InHand &entry, FileResult &result);
    void placeInPlace(const InHand &entry, FileResult &result);
    QString commitFile(const InHand &entry, const QString &folder, WriteFailure &failure);
    QString copySideFile(const QString &path, const QString &folder, WriteFailure &failure);
    void abandon(std::deque<InHand> &inHand);
    void reportNotDone(const QVector<int> &files, int from);
    void waitForJobs();
    void copyPhase(const QString &status, const QVector<QString> &list, const QString &runFolder, int steps,
                   int &done);
    void emitStepDone(int &done, int steps);
    void sendErrors();
    void copyOne(const QString &path, const QString &runFolder);
    void waitWhilePaused() const;
    // full: a write has just failed for want of space, whatever the figures say.
    Space waitForFreeSpace(const QString &folder, qint64 needed, bool full = false);
    // Tries attempt until it succeeds or fails for another reason than a
    // full destination, waiting for space (or ending the batch) in between.
    Space withRoom(const QString &folder, qint64 needed, const std::function<bool(WriteFailure &)> &attempt,
                   WriteFailure &failure);
    void appendFailure(const QString &path, const QString &cause);

    QVector<QString> m_pngFiles;
    QVector<QString> m_textFiles;
    QVector<QString> m_otherFiles;
    QList<QUrl> m_sourceUrls;
    DestinationPlanner m_planner;
    std::function<ConversionOptions()> m_provider;
    QString m_strRunName;
    int m_shardIndex = 0;
    int m_shardCount = 1;
    bool m_bWaitForSpace = true;
    qint64 m_memoryBudget = 0;
    std::function<qint64(const QString &)> m_freeSpace;

    QAtomicInt m_paused;
    QAtomicInt m_stopped;
    // Read by the jobs: set when a Stop should abandon files in hand early.
    QAtomicInt m_cancel;

    // The jobs of this batch; the destructor waits for them before anything they use goes.
    QThreadPool m_pool;
    QMutex m_jobMutex;
    QWaitCondition m_jobFinished;
    int m_finishedJobs = 0;
    int m_seenFinishedJobs = 0;

    ConversionOptions m_batchOptions;
    RunFolder m_runFolder;
    // Set when results go beside or over their sources instead.
    std::unique_ptr<InPlaceOutput> m_inPlace;
    QVector<int> m_plannedName; // per file: first candidate number (shards)
    QString m_strErrors;
    qint64 m_beforeTotal = 0;
    qint64 m_afterTotal = 0;
    qint64 m_budgetPixels = 0;
    int m_startedCount = 0;
    int m_ownCount = 0;
    bool m_bSpaceExhausted = false;
    bool m_bErrorsSent = false;
    std::shared_ptr<ConversionJob::Output> m_latest;
    int m_latestProgress = 0;
};
