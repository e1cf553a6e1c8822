#pragma once

#include "WriteFailure.h"

#include <QObject>
#include <QString>

#include <functional>

class BatchControl;

// Room on the destination before every write of a batch: when it lacks, the
// batch either pauses itself until it is resumed (the window) or ends its
// writes for good (the command line without waiting).
class FreeSpaceWait : public QObject
{
    Q_OBJECT
public:
    enum class Space { Enough, Stopped, Exhausted };
    using Probe = std::function<qint64(const QString &folder)>;

    // volume: a folder whose volume's figures count (the run folder, made or not yet).
    FreeSpaceWait(BatchControl &control, Probe probe, const QString &volume, bool wait);

    // Tries attempt until it succeeds or fails for another reason than a
    // full destination, waiting for space (or ending the batch) in between.
    Space withRoom(const QString &folder, qint64 needed, const std::function<bool(WriteFailure &)> &attempt,
                   WriteFailure &failure);
    // Once Exhausted was given: nothing more is written in this batch.
    bool isExhausted() const;

signals:
    void notEnoughtFreeSpace();
    void spaceExhausted(const QString &folder, qint64 needed);

private:
    // full: a write has just failed for want of space, whatever the figures say.
    Space waitFor(const QString &folder, qint64 needed, bool full);

    BatchControl &m_control;
    const Probe m_probe;
    const QString m_strVolume;
    const bool m_bWait;
    bool m_bExhausted = false;
};
