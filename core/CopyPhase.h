#pragma once

#include "ConversionOptions.h"
#include "WriteFailure.h"

#include <QObject>
#include <QString>
#include <QVector>

class BatchControl;
class DestinationPlanner;
class FreeSpaceWait;
class RunFolder;

// Copies a batch's side files (texts, other content, empty folders) into
// its run folder, after its PNG files, under free names.
class CopyPhase : public QObject
{
    Q_OBJECT
public:
    CopyPhase(const ConversionOptions &options, const DestinationPlanner &planner, RunFolder &runFolder,
              const BatchControl &control, FreeSpaceWait &space);

    // false: the batch ended on the way (stopped, or no room left).
    bool copy(const QVector<QString> &files, const QString &runFolder);

signals:
    void fileProgress(int percent);
    // One per copied file; written is empty and error set when it failed.
    void copyFinished(const QString &source, const QString &written, const QString &error);
    // For the errors list.
    void failed(const QString &path, const QString &cause);

private:
    void copyOne(const QString &path, const QString &runFolder);
    void makeFolder(const QString &path, const QString &runFolder);
    QString copySideFile(const QString &path, const QString &folder, WriteFailure &failure);

    const ConversionOptions &m_options;
    const DestinationPlanner &m_planner;
    RunFolder &m_runFolder;
    const BatchControl &m_control;
    FreeSpaceWait &m_space;
};
