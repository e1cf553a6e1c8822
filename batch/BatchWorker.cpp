/*
 * Converts a list of PNG files into smaller ones and copies other files along, all into one
 * time-stamped run folder. The setters fill the lists first; slotDoWork then runs the whole batch
 * in a single call and reports through signals. For each image compressFile stores the result of
 * convert in m_lastOutcome, which convertPngFiles reports or, after a stop, undoes. The atomic
 * flags m_paused and m_stopped are polled along the way. A failed file does not end the batch: its
 * message joins m_strErrors, which goes out as one log.
 */
#include "BatchWorker.h"

#include "App.h"
#include "ColorReducer.h"
#include "ConversionSettings.h"
#include "GrayImage.h"
#include "PngChunkCheck.h"

#include <QBuffer>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>
#include <QStorageInfo>
#include <QThread>

#include <cmath>
#include <limits>

namespace {

// The part after the last "/".
QString nameOf(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// Everything up to and including the last "/", kept as written (doubled
// separators included).
QString folderOf(const QString &path)
{
    return path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace

BatchWorker::BatchWorker(QObject *parent)
    : QObject(parent)
{
}

void BatchWorker::setPngFiles(const QVector<QString> &files)
{
    m_pngFiles = files;
}

void BatchWorker::setTextFiles(const QVector<QString> &files)
{
    m_textFiles = files;
}

void BatchWorker::setOtherFiles(const QVector<QString> &files)
{
    m_otherFiles = files;
}

void BatchWorker::setSourceUrls(const QList<QUrl> &urls)
{
    m_sourceUrls = urls;
}

void BatchWorker::setPaused(bool paused)
{
    // slotDoWork keeps its thread busy until the batch ends, so a queued call would come too late;
    // the atomic flag lets another thread set it directly. Relaxed order is enough, as no other
    // data is handed over with it.
    m_paused.storeRelaxed(paused ? 1 : 0);
}

void BatchWorker::stop()
{
    // slotDoWork does not clear this flag, so a stopped worker converts no further batch.
    m_stopped.storeRelaxed(1);
}

bool BatchWorker::isPaused() const
{
    return m_paused.loadRelaxed() != 0;
}

bool BatchWorker::isStopped() const
{
    return m_stopped.loadRelaxed() != 0;
}

void BatchWorker::slotAppendError(const QString &text)
{
    m_strErrors += text;
}

void BatchWorker::slotDoWork()
{
    m_strErrors.clear();
    m_beforeTotal = 0;
    m_afterTotal = 0;
    m_compressedCount = 0;
    // Both flags are kept: a Stop pressed before the worker began ends the
    // batch before anything is written, and a Pause holds it before the first file.

    const QString runFolder = runFolderPath();
    const int steps = stepCount();
    if (!isStopped()) {
        QMWidgets::ensureDirectory(runFolder);
        int done = 0;
        convertPngFiles(runFolder, steps, done);
        if (ConversionSettings::copyTextsActive() && !m_textFiles.isEmpty() && !isStopped())
            copyPhase(tr("COPYING TEXT FILES"), m_textFiles, runFolder, steps, done);
        if (ConversionSettings::copyEntireContentActive() && !m_otherFiles.isEmpty() && !isStopped())
            copyPhase(tr("COPYING NON PNG CONTENT"), m_otherFiles, runFolder, steps, done);
    }

    if (!m_strErrors.isEmpty())
        emit errorsLog(m_strErrors);
    // Sent after a stop or with no files too, so a listener waiting for 100 always gets it. The
    // error log goes out before it and finished comes last.
    emit totalProgress(100);
    emit finished(runFolder);
}

// Called once per run, since the name changes every second. destinationPath() has to end in a
// separator because the time is appended directly, and hyphens stand in the time because Windows
// forbids colons in file names.
QString BatchWorker::runFolderPath() const
{
    return ConversionSettings::destinationPath()
           + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss"))
           + QLatin1Char('/');
}

// Each PNG is one step and each copy phase is one step, whatever its length: 3 images plus text
// files make 4 steps, giving 25, 50, 75 and 100. The conditions have to match those in slotDoWork,
// or the percentage would end short of 100 or pass it.
int BatchWorker::stepCount() const
{
    int steps = m_pngFiles.size();
    if (ConversionSettings::copyTextsActive() && !m_textFiles.isEmpty())
        ++steps;
    if (ConversionSettings::copyEntireContentActive() && !m_otherFiles.isEmpty())
        ++steps;
    return steps;
}

void BatchWorker::convertPngFiles(const QString &runFolder, int steps, int &done)
{
    const bool folderStructure = ConversionSettings::folderStructureActive();
    const QVector<QString> files = m_pngFiles;
    for (const QString &path : files) {
        QString folder = runFolder;
        if (folderStructure) {
            folder = destinationFolder(path, runFolder, false);
            QMWidgets::ensureDirectory(folder);
        }
        compressFile(path, freeTargetPath(folder, QFileInfo(path).completeBaseName(), QStringLiteral(".png")));
        // A stop that comes during the conversion keeps keepSmaller from writing; this catches one
        // that arrives during or after the write. The interrupted file is still reported, the
        // files after it are not.
        if (isStopped()) {
            // What was kept for the file in hand goes; the batch ends here.
            if (!m_lastOutcome.written.isEmpty()) {
                QFile::remove(m_lastOutcome.written);
                m_lastOutcome.written.clear();
                m_lastOutcome.bytesAfter = 0;
                m_lastOutcome.keptSource = false;
                m_lastOutcome.error = tr("stopped; the result was removed");
            }
            emitFileFinished(path);
            return;
        }
        emitFileFinished(path);
        emitStepDone(done, steps);
    }
}

void BatchWorker::copyPhase(const QString &status, const QVector<QString> &list, const QString &runFolder,
                            int steps, int &done)
{
    emit fileProgress(0);
    emit currentFile(status);
    copyFiles(list, runFolder);
    emitStepDone(done, steps);
}

void BatchWorker::emitStepDone(int &done, int steps)
{
    ++done;
    emit totalProgress(done * 100 / steps);
}

void BatchWorker::emitFileFinished(const QString &source)
{
    emit fileFinished(source, m_lastOutcome.written, m_lastOutcome.bytesBefore, m_lastOutcome.bytesAfter,
                      m_lastOutcome.keptSource, m_lastOutcome.error);
}

// Tries "photo.png", then "photo 2.png", "photo 3.png" and so on. It only looks and reserves
// nothing, so the file has to be written before the next name is asked for.
QString BatchWorker::freeTargetPath(const QString &folder, const QString &baseName, const QString &ext)
{
    const QString base = folder + baseName;
    QString candidate = base + ext;
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = base + QLatin1Char(' ') + QString::number(n) + ext;
    return candidate;
}

// Rebuilds the path below the dropped item: with "/pics/trip" dropped, "/pics/trip/day1/a.png"
// goes to "trip//day1/" in the run folder. The loop has no early exit, so the last matching item
// decides.
QString BatchWorker::destinationFolder(const QString &path, const QString &runFolder, bool isFolderEntry) const
{
    const QString folderOfPath = QFileInfo(path).absolutePath();
    QString result;
    for (const QUrl &url : m_sourceUrls) {
        const QString root = url.toLocalFile();
        // A URL that is not a local file gives an empty root, and startsWith() would accept that
        // for every path.
        if (root.isEmpty())
            continue;
        if (isFolderEntry) {
            // A folder entry is compared by its own path, since absolutePath() names its parent:
            // an empty folder "/pics/new" that was itself dropped becomes "new//" in the run
            // folder.
            if (path.startsWith(root))
                result = runFolder + nameOf(root) + QLatin1Char('/') + QString(path).remove(root) + QLatin1Char('/');
        } else if (QFileInfo(root).isFile()) {
            // A dropped file adds no folder level: for "/pics/a.png" nothing is left once its
            // folder is removed, so it lands directly in the run folder.
            const QString rootFolder = QFileInfo(root).absolutePath();
            if (folderOfPath.startsWith(rootFolder))
                result = runFolder + QString(folderOfPath).remove(rootFolder) + QLatin1Char('/');
        } else if (folderOfPath.startsWith(root)) {
            result = runFolder + nameOf(root) + QLatin1Char('/') + QString(folderOfPath).remove(root) + QLatin1Char('/');
        }
    }
    // A path outside every dropped item lands in the run folder itself, never
    // relative to the working folder.
    return result.isEmpty() ? runFolder : result;
}

void BatchWorker::copyFiles(const QVector<QString> &list, const QString &runFolder)
{
    const int total = list.size();
    const bool folderStructure = ConversionSettings::folderStructureActive();
    int count = 0;
    for (const QString &path : list) {
        copyOne(path, runFolder, folderStructure);
        if (isStopped())
            return;
        ++count;
        emit fileProgress(count * 100 / total);
    }
}

void BatchWorker::copyOne(const QString &path, const QString &runFolder, bool folderStructure)
{
    const QFileInfo info(path);
    if (info.isDir()) {
        // Empty folders are recreated only when the structure is reproduced.
        if (folderStructure)
            makeFolder(path, destinationFolder(path, runFolder, true));
        return;
    }
    const QString folder = folderStructure ? destinationFolder(path, runFolder, false) : runFolder;
    if (!makeFolder(path, folder))
        return;
    // A name ending in "." keeps its dot; only a name without any "." has no extension.
    const QString ext = info.fileName().contains(QLatin1Char('.')) ? QLatin1Char('.') + info.suffix() : QString();
    // completeBaseName() ends at the last dot, so a taken "data.tar.gz" becomes "data.tar 2.gz".
    const QString target = freeTargetPath(folder, info.completeBaseName(), ext);
    // False means the batch was stopped, which is no failure and is not logged.
    if (!waitForFreeSpace(folder, info.size()))
        return;
    if (!QMWidgets::copyFile(path, folder, nameOf(target)))
        appendFailure(path, tr("could not be copied into the run folder"));
}

void BatchWorker::waitWhilePaused() const
{
    // Stop outranks pause, so a paused batch can end. Either change is noticed after about half a
    // second at most.
    while (isPaused() && !isStopped())
        QThread::msleep(500);
}

qint64 BatchWorker::availableBytes(const QString &folder) const
{
    const QStorageInfo storage(folder);
    // A volume that cannot be queried counts as unlimited; otherwise waitForFreeSpace would pause
    // the batch again after every resume.
    return storage.isValid() ? storage.bytesAvailable() : std::numeric_limits<qint64>::max();
}

bool BatchWorker::waitForFreeSpace(const QString &folder, qint64 needed)
{
    // Space is measured again after each resume: 8 MB needed with 5 MB free pauses, and resuming
    // at 6 MB pauses once more. The result is false only after a stop.
    while (!isStopped() && availableBytes(folder) < needed) {
        // The flag goes up before the signal, so a resume sent in answer is not overwritten.
        setPaused(true);
        emit notEnoughtFreeSpace();
        waitWhilePaused();
    }
    return !isStopped();
}

bool BatchWorker::makeFolder(const QString &source, const QString &folder)
{
    QMWidgets::ensureDirectory(folder);
    if (QFileInfo(folder).isDir())
        return true;
    appendFailure(source, tr("the folder %1 could not be created").arg(QDir::toNativeSeparators(folder)));
    return false;
}

void BatchWorker::appendFailure(const QString &path, const QString &cause)
{
    slotAppendError(QDir::toNativeSeparators(path) + QStringLiteral(": ") + cause + QLatin1Char('\n'));
}

BatchWorker::Outcome BatchWorker::failed(const QString &source, const QString &cause)
{
    appendFailure(source, cause);
    Outcome outcome;
    outcome.error = cause;
    return outcome;
}

void BatchWorker::compressFile(const QString &source, const QString &target)
{
    // This is where the user's pause takes hold, before the next file is announced.
    waitWhilePaused();
    emit fileProgress(0);
    emit currentFile(tr("COMPRESSING"));
    emit currentFilePathAndName(source);
    ++m_compressedCount;
    emit filesCountChanged(m_compressedCount, m_pngFiles.size());
    qDebug() << "!!!" << source << "; OUTPUT:" << target;

    m_lastOutcome = convert(source, target);
    m_beforeTotal += m_lastOutcome.bytesBefore;
    m_afterTotal += m_lastOutcome.bytesAfter;
    emit totalProgressSizes(m_beforeTotal, m_afterTotal);
}

// Loads, scales, grays, reduces and encodes in turn, then leaves the choice of file to
// keepSmaller. Colours are reduced after scaling, since smooth scaling blends neighbouring pixels
// into new colours.
BatchWorker::Outcome BatchWorker::convert(const QString &source, const QString &target)
{
    QString cause;
    QImage image = loadImage(source, cause);
    if (image.isNull())
        return failed(source, cause);
    image = scaledImage(image, cause);
    if (image.isNull())
        return failed(source, cause);
    if (ConversionSettings::doGray()) {
        const QImage::Format format = image.format();
        // grayImage is given only 32-bit pixels; a palette image without alpha, for example,
        // becomes RGB32 first.
        if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32
            && format != QImage::Format_ARGB32_Premultiplied)
            image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        image = MGraphX::grayImage(image);
    }

    QImage result;
    {
        MGraphX::ColorReducer reducer(image);
        reducer.setDither(ConversionSettings::dithering());
        connect(&reducer, &MGraphX::ColorReducer::progress, this, &BatchWorker::fileProgress);
        result = reducer.reduce(ConversionSettings::quality());
    }
    // Lets go of the input pixels before encoding: at 4 bytes each, a 4000 x 3000 image takes 48
    // MB. The block above has already destroyed the reducer.
    image = QImage();

    // Encoded in memory first, so the size decides before anything is written.
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // For PNG, Qt takes quality as compression effort: 0 asks for the strongest compression, and
    // no pixel changes.
    writer.setQuality(0);
    if (!writer.write(result))
        return failed(source, tr("could not be encoded as PNG (%1)").arg(writer.errorString()));
    buffer.close();
    return keepSmaller(source, target, encoded);
}

QImage BatchWorker::loadImage(const QString &source, QString &cause) const
{
    if (QFileInfo(source).isDir()) {
        cause = tr("is a folder, not a PNG image");
        return QImage();
    }
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly)) {
        cause = tr("cannot be read (%1)").arg(file.errorString());
        return QImage();
    }
    cause = RAVedavUvudo::PngChunkCheck::problem(file);
    if (!cause.isEmpty())
        return QImage();
    QImageReader reader(&file);
    const QImage image = reader.read();
    if (image.isNull())
        cause = tr("not a readable PNG image");
    return image;
}

QImage BatchWorker::scaledImage(const QImage &image, QString &cause) const
{
    const int percent = ConversionSettings::resize();
    if (percent > 99)
        return image;
    // lround rounds halves up here: 333 pixels at 50 % give 166.5 and so 167. A 40 x 3 image at 10
    // % comes to 4 x 0, for which scaled() returns a null image.
    const long width = std::lround(std::lround(double(image.width()) * percent) / 100.0);
    const long height = std::lround(std::lround(double(image.height()) * percent) / 100.0);
    const QImage scaled = image.scaled(int(width), int(height), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (scaled.isNull())
        cause = tr("too small to be scaled down to %1 %").arg(percent);
    return scaled;
}

BatchWorker::Outcome BatchWorker::keepSmaller(const QString &source, const QString &target,
                                              const QByteArray &encoded)
{
    const QString folder = folderOf(target);
    if (!makeFolder(source, folder)) {
        Outcome outcome;
        // makeFolder has logged the failure already; failed() would log it a second time.
        outcome.error = tr("the folder could not be created");
        return outcome;
    }
    Outcome outcome;
    outcome.bytesBefore = QFileInfo(source).size();
    // On equal sizes the encoded result wins: a source of 40,000 bytes is kept only against a
    // result of 40,001 or more.
    const bool keepSource = outcome.bytesBefore < encoded.size();
    if (!waitForFreeSpace(folder, keepSource ? outcome.bytesBefore : encoded.size())) {
        // Zeroed so that a file that was never written stays out of the totals.
        outcome.bytesBefore = 0;
        outcome.error = tr("stopped before it was written");
        return outcome;
    }

    if (keepSource) {
        // The source goes under its own name, or under the free target name
        // when that is taken, so every source is in the run folder once.
        const QString ownName = nameOf(source);
        const QString name = QFileInfo::exists(folder + ownName) ? nameOf(target) : ownName;
        if (!QMWidgets::copyFile(source, folder, name))
            return failed(source, tr("could not be copied into the run folder"));
        outcome.written = folder + name;
        outcome.bytesAfter = outcome.bytesBefore;
        outcome.keptSource = true;
        return outcome;
    }

    // QSaveFile writes to a temporary file that replaces the target only on commit(), so an error
    // leaves no partial image. The chain of conditions reaches commit() only after every byte was
    // accepted.
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(encoded) != encoded.size() || !file.commit())
        return failed(source, tr("the result could not be written (%1)").arg(file.errorString()));
    outcome.written = target;
    outcome.bytesAfter = encoded.size();
    return outcome;
}
