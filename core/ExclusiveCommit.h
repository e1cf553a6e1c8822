#pragma once

#include "WriteFailure.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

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
        // Shown in the written path; ends with "/".
        QString folder;
        QString baseName;
        QString ext;
        // A file name in folder.
        QString preferred;
        // The first candidate number to try (a shard's planned name).
        int first = 1;
        // The open folder every name is made in, so no link on the way is
        // followed; AT_FDCWD: folder itself, by its path.
        int dir = AT_FDCWD;
    };

    // What a written file takes from its source: the permission bits, never
    // set-user-ID, set-group-ID or sticky and never more than the source
    // had; the source's owner and group where the batch may give them, and
    // no rights for a group the source did not have; the time when set.
    struct Stamp
    {
        mode_t permissions = 0600;
        uid_t owner = uid_t(-1);
        gid_t group = gid_t(-1);
        const timespec *modified = nullptr;
    };
    // allowed: 0777 for copies, 0666 for results (a new picture is no program).
    static Stamp stampOf(const struct stat &source, mode_t allowed, const timespec *modified);

    static QString writeBytes(const QByteArray &data, const Name &name, const Stamp &stamp, WriteFailure &failure);
    // With expectedDigest set, the copy is kept only when the source still
    // holds the bytes that were measured (SourceFile::digest()).
    static QString copyFile(SourceFile &source, const Name &name, const Stamp &stamp, const QByteArray &expectedDigest,
                            WriteFailure &failure);

    // Writes all of data to fd, going on after interrupted writes.
    static bool writeAll(int fd, const char *data, qint64 size);

    // Gives the open file fd the stamp's permissions, owner, group and time.
    static bool applyStamp(int fd, const Stamp &stamp);

    // The n-th candidate of the rule (1: baseName + ext).
    static QString candidate(const Name &name, int n);
    // The first candidate that names nothing on disk.
    static QString freePath(const Name &name);

private:
    static int createTemporary(const Name &name, QString &temporary, WriteFailure &failure);
    static QString finish(int fd, const QString &temporary, const Name &name, const Stamp &stamp,
                          WriteFailure &failure);
    static QString moveToFreeName(const QString &temporary, const Name &name, WriteFailure &failure);
    // Moves from to to (file names in name's folder) unless to exists; false with errno EEXIST when taken.
    static bool renameNoReplace(const Name &name, const QString &from, const QString &to);
    static bool exists(const Name &name, const QString &fileName);
    static void remove(const Name &name, const QString &fileName);
    static QByteArray entry(const Name &name, const QString &fileName);
    static QString fileName(const Name &name, int n);
    static bool fail(WriteFailure &failure, const QString &text, int code);
};
