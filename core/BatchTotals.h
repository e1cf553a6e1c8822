#pragma once

#include "FileResult.h"

#include <QList>
#include <QVector>

// The counts and byte totals of a batch's files, the same for the window's
// report and the command line's summary.
struct BatchTotals
{
    int converted = 0;
    int keptSource = 0;
    int failed = 0;
    int notDone = 0;
    // Results that look different from their source.
    int flagged = 0;
    // Converted on the high-fidelity road because the classic result looked different.
    int rescued = 0;
    // Written from the high-fidelity road below its fidelity target.
    int belowTarget = 0;
    // Of the files converted or kept only, so that a failed file never counts
    // as saved space.
    qint64 bytesBefore = 0;
    qint64 bytesAfter = 0;

    static BatchTotals of(const QVector<FileResult> &files);
    static BatchTotals of(const QList<FileResult> &files);
    void add(const FileResult &file);

    qint64 bytesSaved() const;
    // Rounded as the batch dialog shows it; -1 where it shows none.
    int percentReduced() const;
};
