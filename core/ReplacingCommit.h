#pragma once

#include "OriginalKeeper.h"
#include "ReplaceManifest.h"
#include "StagedResult.h"

#include <QCoreApplication>
#include <QString>

#include <sys/stat.h>

// Replaces one source by its result so that the source's name holds, at
// every moment, either the original or the complete result, and the
// original can be found in the Trash (or backup folder) whenever the name
// holds the result:
//   1. the result is written to a hidden file in the source's folder,
//      stamped and flushed to disk (StagedResult; ResultStaging does it
//      ahead, flushing many results at once);
//   2. the source's size, time, inode and device are compared with what was
//      read (a change skips the file, "changed");
//   3. the original gets a second name in the Trash or backup folder;
//   4. the replacement is recorded in the manifest;
//   5. the hidden file is renamed over the source's name in one step.
// A batch killed at any point leaves at most a hidden file, which the next
// batch in that folder removes (ReplaceLeftovers).
class ReplacingCommit
{
    Q_DECLARE_TR_FUNCTIONS(ReplacingCommit)
public:
    ReplacingCommit(const OriginalKeeper &keeper, ReplaceManifest &manifest);

    struct Source
    {
        QString path;
        // As it was read; digest: SHA-256 of its bytes.
        struct stat read = {};
        QByteArray digest;
        // Its folder below its dropped folder, "" or ending with "/" (backups).
        QString relativeFolder;
    };
    struct Outcome
    {
        bool replaced = false;
        QString originalAt;
        // Not replaced: "link", "hard-links", "read-only-folder", "changed",
        // "no-trash" (skipped, the source untouched) or "failed".
        QString reason;
        QString error;
    };

    // All five steps; a source that may not be replaced is not even written beside.
    Outcome replace(const Source &source, const QByteArray &result, const ExclusiveCommit::Stamp &stamp) const;
    // Steps 2 to 5 for a result written and flushed by step 1.
    Outcome replace(const Source &source, StagedResult &staged) const;

    // Why the source may not be replaced ("" when it may): a link, more than
    // one hard link, a read-only folder, or changed since it was read.
    static QString refusal(const Source &source, QString &text);

private:
    static Outcome skipped(const QString &reason, const QString &text);

    const OriginalKeeper &m_keeper;
    ReplaceManifest &m_manifest;
};
