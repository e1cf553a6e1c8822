#pragma once

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QString>

#include <sys/stat.h>

// A source opened for reading only when it resolves to a regular file, so a
// FIFO, socket or device (named directly or through a link) never blocks or
// streams endlessly. The descriptor is opened without blocking. Everything
// read goes into a digest, so a later read can tell whether the file still
// holds the bytes that were measured.
class SourceFile
{
    Q_DECLARE_TR_FUNCTIONS(SourceFile)
public:
    SourceFile() = default;
    ~SourceFile();
    SourceFile(const SourceFile &) = delete;
    SourceFile &operator=(const SourceFile &) = delete;

    bool open(const QString &path);
    // Why open() failed, as the errors list says it.
    QString errorString() const;
    int descriptor() const;
    qint64 size() const;
    // Size, mode, owner and times when it was opened.
    const struct stat &status() const;
    const timespec &modified() const;

    // The whole content, or false with errorString() set.
    bool readAll(QByteArray &bytes);
    // The next bytes into data: their count, 0 at the end, -1 with errorString() set.
    qint64 read(char *data, qint64 size);
    // The digest of everything read so far.
    QByteArray digest() const;
    // Up to the first count bytes, from the start; not part of the digest.
    bool readStart(QByteArray &bytes, int count);

private:
    static QString typeName(mode_t mode);
    bool fail(const QString &error);

    int m_fd = -1;
    struct stat m_stat = {};
    // Change detection, not a signature: whoever can rewrite the source
    // chooses what is kept anyway. SHA-256, so that a replaced source's
    // record names its original by the common digest.
    QCryptographicHash m_digest{QCryptographicHash::Sha256};
    QString m_strError;
};
