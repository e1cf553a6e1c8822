#pragma once

#include "ConversionJob.h"
#include "ConversionOptions.h"
#include "DestinationPlanner.h"
#include "OriginalKeeper.h"
#include "ReplaceManifest.h"
#include "ReplacingCommit.h"
#include "ResultStaging.h"

#include <QString>
#include <QVector>

#include <ctime>
#include <functional>

#include <sys/stat.h>

// Where results go when not into a run folder: beside each source under the
// name with the suffix (the next free name of the usual rule when taken), or
// over the source itself (ReplacingCommit). A result that is not kept leaves
// its source untouched and writes nothing.
class InPlaceOutput
{
public:
    // options.output is Beside or Replace; planner gives backups their relative
    // folders; onPrepared: called on another thread when prepared results became placeable.
    InPlaceOutput(const ConversionOptions &options, const DestinationPlanner &planner,
                  std::function<void()> onPrepared);

    // Removes what killed batches left in the folders of these files.
    void cleanLeftovers(const QVector<QString> &files) const;

    struct Input
    {
        QString source;
        QByteArray encoded;
        // The source as it was read, and the SHA-256 of its bytes.
        struct stat read = {};
        QByteArray digest;
        const timespec *modified = nullptr; // set with keep-dates
        bool keepResult = true;
    };
    struct Placed
    {
        // The path now holding the result; empty when none was written.
        QString written;
        // Where the replaced original went.
        QString original;
        // A source not replaced: the reason ("link", "changed", ...) and what to tell.
        QString skipReason;
        QString skipText;
        // Failed: error says why; nothing was changed.
        bool failed = false;
        QString error;
    };
    // Thread-safe, returns at once: a result to replace its source with is
    // written beside it ahead of its place().
    void prepare(const Input &input);
    // Whether place() of this source returns without waiting for the disk.
    bool isPlaceable(const QString &source);
    // Gets the results prepared so far to the disk, many in one flush;
    // onPrepared tells when some are placeable.
    void flushPrepared();
    Placed place(const Input &input);
    static Input inputOf(const QString &source, const ConversionJob::Output &output, bool keepDates);
    // Removes the results prepared and never placed (a stopped batch's).
    void dropUnplaced();

    // The record of the replacements; empty until the first one.
    QString manifestPath() const;

private:
    Placed writeBeside(const Input &input) const;
    Placed replaceSource(const Input &input);
    ReplacingCommit::Source sourceOf(const Input &input) const;
    static ExclusiveCommit::Stamp resultStamp(const Input &input);

    ConversionOptions m_options;
    const DestinationPlanner &m_planner;
    OriginalKeeper m_keeper;
    ReplaceManifest m_manifest;
    // Last, so that no result is staged once the rest is gone.
    ResultStaging m_staging;
};
