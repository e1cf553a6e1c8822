/*
 * Walks a list of paths in order and puts each into the run folder: a folder entry is opened
 * there, a file is streamed by ExclusiveCommit. Each write runs as a closure inside
 * FreeSpaceWait::withRoom and leaves its outcome in captured variables. Results go out as signals,
 * while a stop or a lack of room is read back from the shared control and space objects after each
 * entry. Those objects, the options and the planner are held by reference and must outlive this
 * one.
 */
#include "CopyPhase.h"

#include "BatchControl.h"
#include "DestinationPlanner.h"
#include "ExclusiveCommit.h"
#include "FreeSpaceWait.h"
#include "RunFolder.h"
#include "SourceFile.h"

#include <QDir>
#include <QFileInfo>

CopyPhase::CopyPhase(const ConversionOptions &options, const DestinationPlanner &planner, RunFolder &runFolder,
                     const BatchControl &control, FreeSpaceWait &space)
    : m_options(options)
    , m_planner(planner)
    , m_runFolder(runFolder)
    , m_control(control)
    , m_space(space)
{
}

bool CopyPhase::copy(const QVector<QString> &files, const QString &runFolder)
{
    const int total = files.size();
    int count = 0;
    for (const QString &path : files) {
        copyOne(path, runFolder);
        // copyOne returns nothing, so the end of the batch is asked for here; the entry during
        // which it ended is not counted. With 3 of 4 entries done, progress is 3 * 100 / 4 = 75.
        if (m_control.isStopped() || m_space.isExhausted())
            return false;
        ++count;
        emit fileProgress(count * 100 / total);
    }
    return true;
}

void CopyPhase::copyOne(const QString &path, const QString &runFolder)
{
    const QFileInfo info(path);
    if (info.isDir()) {
        makeFolder(path, runFolder);
        return;
    }
    const QString folder = m_options.folderStructure ? m_planner.folderFor(path, runFolder, false) : runFolder;
    QString written;
    const auto attempt = [&](WriteFailure &failed) {
        written = copySideFile(path, folder, failed);
        return !written.isEmpty();
    };
    WriteFailure failure;
    // Enough speaks of room alone; whether the copy worked shows in written, tested below. Stopped
    // sends no signal for this file, Exhausted sends copyFinished but not failed.
    switch (m_space.withRoom(folder, info.size(), attempt, failure)) {
    case FreeSpaceWait::Space::Enough:
        break;
    case FreeSpaceWait::Space::Stopped:
        return;
    case FreeSpaceWait::Space::Exhausted:
        emit copyFinished(path, QString(),
                          tr("not enough free space in %1 (%2 bytes needed)")
                              .arg(QDir::toNativeSeparators(folder))
                              .arg(info.size()));
        return;
    }
    if (written.isEmpty()) {
        emit failed(path, tr("could not be copied into the run folder (%1)").arg(failure.text));
        emit copyFinished(path, QString(), failure.text);
        return;
    }
    emit copyFinished(path, written, QString());
}

// Empty folders are recreated only when the structure is reproduced.
void CopyPhase::makeFolder(const QString &path, const QString &runFolder)
{
    if (!m_options.folderStructure)
        return;
    const QString folder = m_planner.folderFor(path, runFolder, true);
    const auto attempt = [&](WriteFailure &failed) { return m_runFolder.openFolder(folder, failed).isOpen(); };
    WriteFailure failure;
    // A folder that was made sends no signal, and a stop or lack of room is left for copy() to
    // notice.
    if (m_space.withRoom(folder, 0, attempt, failure) == FreeSpaceWait::Space::Enough && !failure.text.isEmpty()) {
        emit failed(path, failure.text);
        emit copyFinished(path, QString(), failure.text);
    }
}

QString CopyPhase::copySideFile(const QString &path, const QString &folder, WriteFailure &failure)
{
    SourceFile source;
    if (!source.open(path)) {
        failure = WriteFailure{0, source.errorString()};
        return QString();
    }
    // dir has to stay in scope until copyFile returns, because the names are made relative to its
    // descriptor.
    const RunFolder::Folder dir = m_runFolder.openFolder(folder, failure);
    if (!dir.isOpen())
        return QString();
    const QFileInfo info(path);
    // A name ending in "." keeps its dot; only a name without any "." has no extension.
    const QString ext = info.fileName().contains(QLatin1Char('.')) ? QLatin1Char('.') + info.suffix() : QString();
    ExclusiveCommit::Name name;
    name.folder = folder;
    name.dir = dir.descriptor();
    // archive.tar.gz splits into archive.tar and .gz, so a second copy becomes archive.tar 2.gz.
    name.baseName = info.completeBaseName();
    name.ext = ext;
    const timespec *modified = m_options.keepDates ? &source.modified() : nullptr;
    // 0777 keeps a script executable, and the empty digest turns off copyFile's check for a
    // changed source.
    return ExclusiveCommit::copyFile(source, name, ExclusiveCommit::stampOf(source.status(), 0777, modified),
                                     QByteArray(), failure);
}
