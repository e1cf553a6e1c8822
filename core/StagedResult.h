#pragma once

#include "ExclusiveCommit.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <sys/types.h>

// A result waiting beside its source under a hidden name (ReplaceLeftovers),
// complete and stamped: the first step of ReplacingCommit, done ahead of the
// commit. It must be flushed to disk before it takes the source's name.
// Removed when it goes, unless it took the source's name.
class StagedResult
{
    Q_DECLARE_TR_FUNCTIONS(StagedResult)
public:
    // Writes result beside source; failed() tells whether it worked.
    StagedResult(const QString &source, const QByteArray &result, const ExclusiveCommit::Stamp &stamp);
    ~StagedResult();
    StagedResult(const StagedResult &) = delete;
    StagedResult &operator=(const StagedResult &) = delete;

    bool failed() const;
    QString error() const;
    qint64 size() const;
    // SHA-256 of the bytes written, in hex.
    QByteArray sha256() const;

    // Flushes this file to disk; failed() when that did not work.
    bool flush();
    // Flushes the whole file system it is on, with every other file written
    // to it so far: one wait for the disk for many results. False where
    // that cannot be done; then flush() each.
    bool flushFileSystem();
    // The file system it is on.
    dev_t device() const;

    // Renames the hidden file over the source's name in one step.
    bool takeSourceName();

private:
    bool write(const QByteArray &result, const ExclusiveCommit::Stamp &stamp);

    QByteArray m_name;
    QByteArray m_temporary;
    int m_folder = -1;
    int m_fd = -1;
    bool m_bRenamed = false;
    qint64 m_size = 0;
    dev_t m_device = 0;
    QByteArray m_sha256;
    QString m_strError;
};
