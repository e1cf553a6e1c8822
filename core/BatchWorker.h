#pragma once

#include "BatchControl.h"
#include "BatchScheduler.h"
#include "ConversionOptions.h"
#include "DestinationPlanner.h"
#include "FileResult.h"
#include "InPlaceOutput.h"
#include "JobPool.h"
#include "RunFolder.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVector>

#include <functional>
#include <memory>

class BatchCommitter;
class FreeSpaceWait;

// Runs one batch in the batch thread: converts the PNG files into the run
// folder, up to N at once on a pool of its own, and commits them in source
// order, so everything visible is what a one-at-a-time run gives; then copies
// text files and other content along. Created without a parent, handed its
// lists before the thread starts, used for one batch only. Its parts: the
// scheduler picks the file to start, the committer writes results, the copy
// phase copies side files, and the free-space wait stands before each write.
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
    QString runFolderName() const;
    QVector<int> ownFiles() const;
    int stepCount(int pngCount) const;
    void convertPngFiles(const QVector<int> &files, const QString &runFolder);
    bool start(BatchScheduler &scheduler, BatchScheduler::InHand &entry);
    void waitForJobs();
    bool commitFinished(BatchScheduler &scheduler, const QString &runFolder);
    void abandon(BatchScheduler &scheduler);
    void reportNotDone(const QVector<int> &files, int from);
    void copyPhase(const QString &status, const QVector<QString> &list, const QString &runFolder);
    void emitStepDone();
    void sendErrors();
    void appendFailure(const QString &path, const QString &cause);

    QVector<QString> m_pngFiles;
    QVector<QString> m_textFiles;
    QVector<QString> m_otherFiles;
    DestinationPlanner m_planner;
    std::function<ConversionOptions()> m_provider;
    QString m_strRunName;
    int m_shardIndex = 0;
    int m_shardCount = 1;
    bool m_bWaitForSpace = true;
    qint64 m_memoryBudget = 0;
    std::function<qint64(const QString &)> m_freeSpace;

    BatchControl m_control;
    // Declared after the control: the jobs read its cancel flag until the pool is gone.
    JobPool m_jobs;

    // One batch's state, made when it begins.
    ConversionOptions m_batchOptions;
    RunFolder m_runFolder;
    // Set when results go beside or over their sources instead.
    std::unique_ptr<InPlaceOutput> m_inPlace;
    std::unique_ptr<FreeSpaceWait> m_space;
    std::unique_ptr<BatchCommitter> m_committer;
    QString m_strErrors;
    int m_steps = 1;
    int m_stepsDone = 0;
    int m_startedCount = 0;
    int m_ownCount = 0;
    bool m_bErrorsSent = false;
};
