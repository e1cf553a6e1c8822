#pragma once

#include "BatchScheduler.h"
#include "ConversionOptions.h"
#include "FileResult.h"
#include "WriteFailure.h"

#include <QObject>
#include <QString>
#include <QVector>

class BatchControl;
class DestinationPlanner;
class FreeSpaceWait;
class InPlaceOutput;
class RunFolder;

// Writes the finished files of a batch, one at a time in source order: into
// the run folder under free names (waiting for room first), or beside or
// over their sources; keeps the byte totals.
class BatchCommitter : public QObject
{
    Q_OBJECT
public:
    // inPlace: null when results go into the run folder.
    BatchCommitter(const QVector<QString> &pngFiles, const ConversionOptions &options,
                   const DestinationPlanner &planner, RunFolder &runFolder, InPlaceOutput *inPlace,
                   const BatchControl &control, FreeSpaceWait &space);

    // Every shard names every file as one run over the whole batch would, so
    // together they write what one run writes.
    void planShardNames(const QString &runFolder);
    // false: the batch ends with this file (stopped, or no room left).
    bool commit(const BatchScheduler::InHand &entry, const QString &runFolder, FileResult &result);

signals:
    void totalProgressSizes(qint64 before, qint64 after);
    // For the errors list.
    void failed(const QString &path, const QString &cause);

private:
    bool writeResult(const BatchScheduler::InHand &entry, const QString &folder, FileResult &result);
    QString commitFile(const BatchScheduler::InHand &entry, const QString &folder, WriteFailure &failure);
    void placeInPlace(const BatchScheduler::InHand &entry, FileResult &result);
    static void describeWritten(const BatchScheduler::InHand &entry, FileResult &result);
    void dropStopped(FileResult &result);

    const QVector<QString> &m_pngFiles;
    const ConversionOptions &m_options;
    const DestinationPlanner &m_planner;
    RunFolder &m_runFolder;
    InPlaceOutput *m_pInPlace;
    const BatchControl &m_control;
    FreeSpaceWait &m_space;
    QVector<int> m_plannedName; // per file: first candidate number (shards)
    qint64 m_beforeTotal = 0;
    qint64 m_afterTotal = 0;
};
