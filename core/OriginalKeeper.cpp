#include "OriginalKeeper.h"

#include "ExclusiveCommit.h"
#include "HomeTrash.h"
#include "KillPoint.h"
#include "ReplaceLeftovers.h"
#include "SourceFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The open staging folder; removed with what is left in it when it goes.
class Staging
{
public:
    Staging(const QString &folder, const QString &name)
        : m_folder(folder)
        , m_name(name)
    {
        const QByteArray path = QFile::encodeName(folder + name);
        if (::mkdir(path.constData(), 0700) == 0)
            m_fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (m_fd >= 0)
            ReplaceLeftovers::lock(m_fd);
    }
    ~Staging()
    {
        if (m_fd < 0)
            return;
        const QDir dir(m_folder + m_name);
        for (const QString &entry : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            QFile::remove(dir.filePath(entry));
        ::rmdir(QFile::encodeName(m_folder + m_name).constData());
        ::close(m_fd);
    }
    bool isOpen() const { return m_fd >= 0; }

private:
    QString m_folder;
    QString m_name;
    int m_fd = -1;
};

} // namespace

OriginalKeeper::OriginalKeeper(const QString &backupDir)
    : m_strBackupDir(backupDir)
{
}

OriginalKeeper::~OriginalKeeper() = default;

bool OriginalKeeper::usesTrash() const
{
    return m_strBackupDir.isEmpty();
}

OriginalKeeper::Kept OriginalKeeper::keep(const QString &source, const struct stat &read,
                                          const QString &relativeFolder, const QByteArray &digest) const
{
    return usesTrash() ? toTrash(source, read) : toBackup(source, read, relativeFolder, digest);
}

OriginalKeeper::Kept OriginalKeeper::toTrash(const QString &source, const struct stat &read) const
{
    if (!m_pHomeTrash)
        m_pHomeTrash = std::make_unique<HomeTrash>();
    if (m_pHomeTrash->takes(read))
        return toHomeTrash(source);
    // The Trash of another file system, through Qt, which moves: as the
    // source's name must never be empty, the Trash gets a second name of the
    // original (a hard link in a staging folder beside it) and records the
    // source's own path for it.
    const QFileInfo info(source);
    const QString folder = info.absolutePath() + QLatin1Char('/');
    const QString stagingName = ReplaceLeftovers::newName();
    const Staging staging(folder, stagingName);
    Kept kept;
    kept.reason = QStringLiteral("failed");
    if (!staging.isOpen()) {
        kept.error = tr("its folder cannot be written (%1)").arg(systemError(errno));
        return kept;
    }
    const QString link = folder + stagingName + QLatin1Char('/') + info.fileName();
    if (::link(QFile::encodeName(source).constData(), QFile::encodeName(link).constData()) != 0) {
        kept.error = tr("the original could not be kept (%1)").arg(systemError(errno));
        return kept;
    }
    KillPoint::reached("staged");
    // Qt finds the home Trash only under a data folder that exists.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    QString inTrash;
    if (!QFile::moveToTrash(link, &inTrash)) {
        kept.reason = QStringLiteral("no-trash");
        kept.error = tr("its file system has no Trash, and no backup folder is given");
        return kept;
    }
    KillPoint::reached("trashed");
    const QFileInfo trashed(QFileInfo(inTrash).absoluteFilePath());
    const QString trashInfo = trashed.absolutePath() + QStringLiteral("/../info/") + trashed.fileName()
                              + QStringLiteral(".trashinfo");
    recordSourcePath(QDir::cleanPath(trashInfo), stagingName);
    kept.path = trashed.absoluteFilePath();
    kept.trashInfo = QDir::cleanPath(trashInfo);
    kept.reason.clear();
    return kept;
}

OriginalKeeper::Kept OriginalKeeper::toHomeTrash(const QString &source) const
{
    const HomeTrash::Entry entry = m_pHomeTrash->link(source);
    Kept kept;
    if (entry.path.isEmpty()) {
        kept.reason = QStringLiteral("failed");
        kept.error = tr("the original could not be kept (%1)").arg(systemError(errno));
        return kept;
    }
    kept.path = entry.path;
    kept.trashInfo = entry.info;
    return kept;
}

bool OriginalKeeper::recordSourcePath(const QString &trashInfo, const QString &stagingName)
{
    QFile file(trashInfo);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray text = file.readAll();
    file.close();
    // The Path line is percent-encoded; the staging name needs no encoding.
    text.replace('/' + QFile::encodeName(stagingName) + '/', "/");
    // Renamed over the record in one step, without a flush of its own: the
    // Trash's record of the move is not flushed either, and waiting for the
    // disk twice per file would double the time of a batch.
    const QString temporary = trashInfo + QLatin1Char('.') + stagingName;
    QFile record(temporary);
    const bool written = record.open(QIODevice::WriteOnly | QIODevice::NewOnly) && record.write(text) == text.size();
    record.close();
    if (written && ::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(trashInfo).constData()) == 0)
        return true;
    record.remove();
    return false;
}

OriginalKeeper::Kept OriginalKeeper::toBackup(const QString &source, const struct stat &read,
                                              const QString &relativeFolder, const QByteArray &digest) const
{
    Kept kept;
    kept.reason = QStringLiteral("failed");
    const QString folder = QDir::cleanPath(m_strBackupDir + relativeFolder) + QLatin1Char('/');
    if (!QDir().mkpath(folder)) {
        kept.error = tr("the backup folder %1 cannot be made").arg(QDir::toNativeSeparators(folder));
        return kept;
    }
    SourceFile file;
    if (!file.open(source)) {
        kept.error = file.errorString();
        return kept;
    }
    const QFileInfo info(source);
    ExclusiveCommit::Name name;
    name.folder = folder;
    name.baseName = info.completeBaseName();
    name.ext = info.fileName().contains(QLatin1Char('.')) ? QLatin1Char('.') + info.suffix() : QString();
    name.preferred = info.fileName();
    // A backup is the original as it was: its mode and time.
    WriteFailure failure;
    kept.path = ExclusiveCommit::copyFile(file, name, ExclusiveCommit::stampOf(read, 0777, &read.st_mtim), digest,
                                          failure);
    if (kept.path.isEmpty()) {
        kept.error = failure.text;
        return kept;
    }
    KillPoint::reached("backed-up");
    kept.reason.clear();
    return kept;
}
