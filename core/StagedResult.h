#pragma once

#include "ExclusiveCommit.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

// A result waiting beside its source under a hidden name (ReplaceLeftovers),
// complete, stamped and flushed to disk: the first step of ReplacingCommit,
// done ahead of the commit so that the waits for the disk of many files
// overlap. Removed when it goes, unless it took the source's name.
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
    QByteArray m_sha256;
    QString m_strError;
};
