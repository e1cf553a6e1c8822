/*
 * Carries out the commit as a chain of early returns, where each step must succeed before the next
 * begins and the source's name changes only in the last one. Both replace() overloads meet in the
 * one for a staged result, which asks refusal() again because writing and flushing take time. The
 * keeper and the manifest are held by reference and must outlive the object.
 */
#include "ReplacingCommit.h"

#include "KillPoint.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    // A file exchanged by a rename shows in its inode even with equal size and time; one written
    // in place shows in its size or its time, compared down to the nanosecond.
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size
           && a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

} // namespace

ReplacingCommit::ReplacingCommit(const OriginalKeeper &keeper, ReplaceManifest &manifest)
    : m_keeper(keeper)
    , m_manifest(manifest)
{
}

ReplacingCommit::Outcome ReplacingCommit::skipped(const QString &reason, const QString &text)
{
    Outcome outcome;
    outcome.reason = reason;
    outcome.error = text;
    return outcome;
}

QString ReplacingCommit::refusal(const Source &source, QString &text)
{
    struct stat now;
    // The tests run in order and the first that fails gives the reason, so a link is reported as
    // "link" whatever else has changed.
    if (::lstat(QFile::encodeName(source.path).constData(), &now) != 0) {
        text = tr("not replaced: it is gone (%1)").arg(systemError(errno));
        return QStringLiteral("changed");
    }
    if (S_ISLNK(now.st_mode)) {
        text = tr("not replaced: it is a symbolic link");
        return QStringLiteral("link");
    }
    // A rename replaces one name only; the other hard links would go on holding the original.
    if (now.st_nlink > 1) {
        text = tr("not replaced: it has more than one hard link");
        return QStringLiteral("hard-links");
    }
    // A folder without write bits is read-only by the user's choice, even to root.
    const QByteArray folder = QFile::encodeName(QFileInfo(source.path).absolutePath());
    struct stat folderStatus;
    // Staging and renaming need write and search rights on the folder. Root passes access()
    // regardless of the bits, hence the mode test: 0555 & 0222 is 0 and refuses, 0755 & 0222 is
    // 0200 and passes.
    if (::access(folder.constData(), W_OK | X_OK) != 0 || ::stat(folder.constData(), &folderStatus) != 0
        || (folderStatus.st_mode & 0222) == 0) {
        text = tr("not replaced: its folder is read-only");
        return QStringLiteral("read-only-folder");
    }
    if (!sameFile(now, source.read)) {
        text = tr("not replaced: it changed during the batch");
        return QStringLiteral("changed");
    }
    return QString();
}

ReplacingCommit::Outcome ReplacingCommit::replace(const Source &source, const QByteArray &result,
                                                  const ExclusiveCommit::Stamp &stamp) const
{
    QString text;
    const QString reason = refusal(source, text);
    if (!reason.isEmpty())
        return skipped(reason, text);
    StagedResult staged(source.path, result, stamp);
    // A failed staging is not reported here; the call below returns its error.
    if (!staged.failed())
        staged.flush();
    return replace(source, staged);
}

ReplacingCommit::Outcome ReplacingCommit::replace(const Source &source, StagedResult &staged) const
{
    // 2. Still the file that was read.
    QString text;
    const QString reason = refusal(source, text);
    if (!reason.isEmpty())
        return skipped(reason, text);
    // Tested after the refusal, so a source that changed is skipped as "changed" even when its
    // staging failed too.
    if (staged.failed())
        return skipped(QStringLiteral("failed"), staged.error());
    KillPoint::reached("checked");
    // 3. The original's second name.
    const OriginalKeeper::Kept kept = m_keeper.keep(source.path, source.read, source.relativeFolder, source.digest);
    if (kept.path.isEmpty())
        return skipped(kept.reason, tr("not replaced: %1").arg(kept.error));
    // 4. The record, before the name changes.
    ReplaceManifest::Entry entry;
    entry.path = source.path;
    entry.originalSize = qint64(source.read.st_size);
    // Source holds the raw digest, while ReplaceUndo compares hex digests.
    entry.originalSha256 = source.digest.toHex();
    entry.resultSize = staged.size();
    entry.resultSha256 = staged.sha256();
    entry.originalAt = kept.path;
    entry.trashInfo = kept.trashInfo;
    // Undo finds originals only through the manifest, so without a record the name is not changed.
    // If the batch stops after this and before the rename, undo finds the original's digest at the
    // name and leaves the file alone.
    if (!m_manifest.add(entry))
        return skipped(QStringLiteral("failed"), tr("not replaced: the record of the batch cannot be written"));
    KillPoint::reached("recorded");
    // 5. One step from the original to the result.
    if (!staged.takeSourceName())
        return skipped(QStringLiteral("failed"), tr("the result could not take the name (%1); the original is also in %2")
                                                     .arg(systemError(errno), kept.path));
    Outcome outcome;
    outcome.replaced = true;
    outcome.originalAt = kept.path;
    return outcome;
}
