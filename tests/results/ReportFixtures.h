/*
 * Builds FileResult rows by setting the fields an outcome needs and leaving the rest at their
 * defaults; the paths are plain strings and no file is created.
 */
#pragma once

// Rows of a batch report made up for the results tests.

#include "FileResult.h"

#include <QString>

namespace ReportFixtures {

inline FileResult converted(const QString &source, qint64 before, qint64 after, double fidelity, bool flagged = false)
{
    FileResult file;
    file.source = source;
    file.written = source + QStringLiteral(".out.png");
    file.bytesBefore = before;
    file.bytesAfter = after;
    file.outcome = FileResult::Outcome::Converted;
    file.fidelity = fidelity;
    file.flagged = flagged;
    return file;
}

inline FileResult kept(const QString &source, qint64 bytes, const QString &reason)
{
    FileResult file;
    file.source = source;
    file.written = source + QStringLiteral(".copy.png");
    file.bytesBefore = bytes;
    // Equal sizes make a kept row count as 0 % saved.
    file.bytesAfter = bytes;
    file.outcome = FileResult::Outcome::KeptSource;
    file.reason = reason;
    return file;
}

inline FileResult failed(const QString &source, qint64 before, const QString &error)
{
    // No written path and no size after are set, as there is no result.
    FileResult file;
    file.source = source;
    file.bytesBefore = before;
    file.outcome = FileResult::Outcome::Failed;
    file.error = error;
    return file;
}

inline FileResult notDone(const QString &source)
{
    // The default outcome is what marks a row as not done.
    FileResult file;
    file.source = source;
    return file;
}

} // namespace ReportFixtures
