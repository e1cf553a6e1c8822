#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <ctime>

class SourceFile;

// Puts a finished file into the run folder under a name nobody else holds:
// written to a hidden temporary file first, then renamed without ever
// replacing. When the name was taken meanwhile (another batch or shard in the
// same folder), the next free name of the same rule is used.
class ExclusiveCommit
{
    Q_DECLARE_TR_FUNCTIONS(ExclusiveCommit)
public:
    // folder + baseName + ext, folder + baseName + " 2" + ext, ...; preferred,
    // when set, is tried first (a kept source's own name).
    struct Name
    {
        QString folder;
        QString baseName;
        QString ext;
        QString preferred;
        // The first candidate number to try (a shard's planned name).
        int first = 1;
    };

    // modified: the time to give the written file, or null to leave it.
    static QString writeBytes(const QByteArray &data, const Name &name, const timespec *modified, QString &error);
    static QString copyFile(SourceFile &source, const Name &name, const timespec *modified, QString &error);

    // The n-th candidate of the rule (1: baseName + ext).
    static QString candidate(const Name &name, int n);
    // The first candidate that names nothing on disk.
    static QString freePath(const Name &name);
    // Moves from to to unless to exists; false with errno EEXIST when taken.
    static bool renameNoReplace(const QString &from, const QString &to);

private:
    static int createTemporary(const QString &folder, QString &path, QString &error);
    static QString finish(int fd, const QString &temporary, const Name &name, const timespec *modified,
                          QString &error);
    static QString moveToFreeName(const QString &temporary, const Name &name, QString &error);
};
