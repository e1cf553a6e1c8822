#pragma once

#include "WriteFailure.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QString>

// The run folder of a batch, held open by a descriptor: created with mkdir,
// then opened without following a link, so a link planted at its name (or
// inside it while the batch runs) is never followed. Every folder and file of
// the batch is made relative to it. An existing folder of the same name is
// shared only when it is a real folder of the same user. Each run folder gets
// a marker file, by which later searches leave it out.
class RunFolder
{
    Q_DECLARE_TR_FUNCTIONS(RunFolder)
public:
    // An open folder below the run folder; closed when it goes.
    class Folder
    {
    public:
        Folder() = default;
        explicit Folder(int fd);
        ~Folder();
        Folder(Folder &&other) noexcept;
        Folder &operator=(Folder &&other) noexcept;
        Folder(const Folder &) = delete;
        Folder &operator=(const Folder &) = delete;
        int descriptor() const;
        bool isOpen() const;

    private:
        int m_fd = -1;
    };

    RunFolder() = default;
    RunFolder(const RunFolder &) = delete;
    RunFolder &operator=(const RunFolder &) = delete;
    ~RunFolder();

    // The name of a run folder started at that time.
    static QString nameAt(const QDateTime &startedAt);

    // destination ends with "/"; nothing is created yet.
    void setPath(const QString &destination, const QString &name);
    // destination + name + "/".
    QString path() const;
    // Creates or takes the run folder; true when it is open (also when it already was).
    bool open(WriteFailure &failure);
    bool isOpen() const;
    // Opens folder (path() followed by sub-folders, "//" read as "/"),
    // creating what is missing, each step without following a link.
    Folder openFolder(const QString &folder, WriteFailure &failure);

private:
    bool fail(WriteFailure &failure, int code, const QString &folder);
    bool failOpen(WriteFailure &failure, int code, const QString &folder);
    void writeMarker() const;

    QString m_strDestination;
    QString m_strName;
    int m_fd = -1;
};
