/*
 * Decides by SHA-256 digests which files of a batch get their original back. undo() reads the
 * manifest, compares each file's present digest with the two recorded ones and calls restore()
 * only when the batch's result is still there; restore() checks the kept original in the same way
 * before it touches the name. Trouble with one file becomes a text in the report, so the other
 * files still get their turn.
 */
#include "ReplaceUndo.h"

#include "ExclusiveCommit.h"
#include "ReplaceLeftovers.h"
#include "ReplaceManifest.h"
#include "SourceFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The SHA-256 (hex) of a regular file; empty when it cannot be read.
QByteArray digestOf(const QString &path, struct stat *status = nullptr)
{
    struct stat own;
    // lstat looks at the name itself, so a symbolic link gives an empty digest even when its
    // target has the right bytes.
    if (::lstat(QFile::encodeName(path).constData(), &own) != 0 || !S_ISREG(own.st_mode))
        return QByteArray();
    SourceFile file;
    QByteArray bytes;
    if (!file.open(path) || !file.readAll(bytes))
        return QByteArray();
    if (status)
        *status = file.status();
    return file.digest().toHex();
}

} // namespace

ReplaceUndo::Report ReplaceUndo::undo(const QString &manifest)
{
    Report report;
    QList<ReplaceManifest::Entry> entries;
    // The one case that sets error: no file has been touched and the manifest is not marked.
    if (!ReplaceManifest::read(manifest, entries)) {
        report.error = tr("the record %1 cannot be read").arg(QDir::toNativeSeparators(manifest));
        return report;
    }
    for (const ReplaceManifest::Entry &entry : qAsConst(entries)) {
        const QByteArray now = digestOf(entry.path);
        QString why;
        // With original A and result B, a file holding A needs nothing, one holding B is restored,
        // and one holding C counts as changed, as does a missing or unreadable one with its empty
        // digest.
        if (now == entry.originalSha256)
            why = tr("already holds its original");
        else if (now != entry.resultSha256)
            why = tr("changed since the batch; left as it is");
        else
            why = restore(entry.path, entry.originalAt, entry.trashInfo, entry.originalSha256);
        if (why.isEmpty())
            report.restored << entry.path;
        else
            report.leftAlone << LeftAlone{entry.path, why};
    }
    // Reached after each entry was tried, also when some files were left alone.
    ReplaceManifest::markUndone(manifest);
    return report;
}

QString ReplaceUndo::restore(const QString &path, const QString &originalAt, const QString &trashInfo,
                             const QByteArray &originalSha256)
{
    struct stat kept;
    // When digestOf fails it leaves kept unset, but its empty digest then differs from the
    // recorded one and ends the method before kept is used.
    if (digestOf(originalAt, &kept) != originalSha256)
        return tr("its original is no longer in %1; left as it is").arg(QDir::toNativeSeparators(originalAt));
    const QByteArray target = QFile::encodeName(path);
    if (!trashInfo.isEmpty()) {
        // Out of the Trash in one rename over the result: same file system.
        if (::rename(QFile::encodeName(originalAt).constData(), target.constData()) != 0)
            return tr("could not be put back (%1)").arg(systemError(errno));
        // Removed only after the rename, so a failed one leaves the Trash entry whole.
        QFile::remove(trashInfo);
        return QString();
    }
    // A backup may be on another file system: copied beside, then renamed over.
    const QFileInfo info(path);
    const QString temporary = info.absolutePath() + QLatin1Char('/') + ReplaceLeftovers::newName();
    SourceFile backup;
    QByteArray bytes;
    if (!backup.open(originalAt) || !backup.readAll(bytes))
        return backup.errorString();
    const int fd = ::open(QFile::encodeName(temporary).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return tr("could not be put back (%1)").arg(systemError(errno));
    ReplaceLeftovers::lock(fd);
    // The chain stops at the first failure, and a short write counts as one. The stamp follows the
    // write, which would change the modification time again, and fsync comes before the rename so
    // that the name never points at bytes not yet on disk.
    const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size()
                         && ExclusiveCommit::applyStamp(fd, ExclusiveCommit::stampOf(kept, 0777, &kept.st_mtim))
                         && ::fsync(fd) == 0
                         && ::rename(QFile::encodeName(temporary).constData(), target.constData()) == 0;
    // Saved at once, because close() may overwrite errno.
    const int error = errno;
    ::close(fd);
    if (written)
        return QString();
    QFile::remove(temporary);
    return tr("could not be put back (%1)").arg(systemError(error));
}

QString ReplaceUndo::describe(const Report &report)
{
    if (!report.error.isEmpty())
        return report.error + QLatin1Char('\n');
    QString text = tr("Originals put back: %1").arg(report.restored.size()) + QLatin1Char('\n');
    for (const LeftAlone &file : report.leftAlone)
        text += tr("Left alone: %1: %2").arg(QDir::toNativeSeparators(file.path), file.why) + QLatin1Char('\n');
    return text;
}
