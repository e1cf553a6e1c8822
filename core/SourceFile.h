#pragma once

#include <QCoreApplication>
#include <QString>

#include <sys/stat.h>

// A source opened for reading only when it resolves to a regular file, so a
// FIFO, socket or device (named directly or through a link) never blocks or
// streams endlessly. The descriptor is opened without blocking.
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
    mode_t mode() const;
    const timespec &modified() const;

    // The whole content, or false with errorString() set.
    bool readAll(QByteArray &bytes);
    // Up to the first count bytes, from the start.
    bool readStart(QByteArray &bytes, int count);
    // Copies the content to an open descriptor; false with errorString() set.
    bool copyTo(int target);

private:
    static QString typeName(mode_t mode);
    bool fail(const QString &error);

    int m_fd = -1;
    struct stat m_stat = {};
    QString m_strError;
};
