/*
 * Writes and reads the record of a replacing batch as one JSON object per line. The first add()
 * creates the file, and later ones append to the same open stream. To undo a batch, latest() finds
 * the newest file, read() turns its lines back into entries, and markUndone() changes the
 * extension so that latest() no longer lists it.
 */
#include "ReplaceManifest.h"

#include "PathCodec.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <fcntl.h>
#include <unistd.h>

namespace {

const QString Extension = QStringLiteral(".json");
const QString UndoneExtension = QStringLiteral(".undone");

// Paths are bytes: kept in base64 beside the shown text, so that any name comes back.
void insertPath(QJsonObject &object, const QString &key, const QString &path)
{
    object.insert(key, PathCodec::shown(path));
    object.insert(key + QStringLiteral("Bytes"), QString::fromLatin1(PathCodec::bytesOf(path).toBase64()));
}

QString pathOf(const QJsonObject &object, const QString &key)
{
    // Without the base64 field the shown text is used; with neither field the path is empty, as
    // for the trashInfo that add() leaves out for a backup.
    const QJsonValue bytes = object.value(key + QStringLiteral("Bytes"));
    if (bytes.isString())
        return QFile::decodeName(QByteArray::fromBase64(bytes.toString().toLatin1()));
    return object.value(key).toString();
}

} // namespace

ReplaceManifest::~ReplaceManifest()
{
    if (m_file)
        std::fclose(m_file);
}

QString ReplaceManifest::folder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/replaced/");
}

QString ReplaceManifest::latest()
{
    const QDir dir(folder());
    // Named by their start time, so the last in name order is the newest.
    const QStringList names = dir.entryList({QLatin1Char('*') + Extension}, QDir::Files, QDir::Name);
    return names.isEmpty() ? QString() : dir.filePath(names.last());
}

bool ReplaceManifest::create()
{
    if (!QDir().mkpath(folder()))
        return false;
    // Each part of the time has a fixed width, largest unit first, so name order is time order,
    // which latest() needs. The process id separates batches that start in the same millisecond.
    const QString stem = folder() + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss-zzz"))
                         + QLatin1Char('-') + QString::number(::getpid());
    m_strPath = stem + Extension;
    // O_EXCL makes an existing file of that name an error instead of overwriting it; mode 0600
    // lets only the user read the paths.
    const int fd = ::open(QFile::encodeName(m_strPath).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    m_file = ::fdopen(fd, "w");
    return m_file != nullptr;
}

bool ReplaceManifest::add(const Entry &entry)
{
    // When creation fails, the next entry tries again under a new time.
    if (!m_file && !create())
        return false;
    QJsonObject object;
    insertPath(object, QStringLiteral("path"), entry.path);
    object.insert(QStringLiteral("originalSize"), entry.originalSize);
    object.insert(QStringLiteral("originalSha256"), QString::fromLatin1(entry.originalSha256));
    object.insert(QStringLiteral("resultSize"), entry.resultSize);
    object.insert(QStringLiteral("resultSha256"), QString::fromLatin1(entry.resultSha256));
    insertPath(object, QStringLiteral("originalAt"), entry.originalAt);
    if (!entry.trashInfo.isEmpty())
        insertPath(object, QStringLiteral("trashInfo"), entry.trashInfo);
    // Compact JSON has no line breaks of its own, so the newline ends the record and read() can go
    // line by line.
    const QByteArray line = QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
    // Flushed to the system at once: a killed batch loses no line.
    return std::fwrite(line.constData(), 1, size_t(line.size()), m_file) == size_t(line.size())
           && std::fflush(m_file) == 0;
}

QString ReplaceManifest::path() const
{
    return m_strPath;
}

bool ReplaceManifest::read(const QString &path, QList<Entry> &entries)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Reached only once the file is open: on failure the caller's list stays as it was.
    entries.clear();
    while (!file.atEnd()) {
        const QJsonObject object = QJsonDocument::fromJson(file.readLine()).object();
        // A last line cut short by a kill does not parse and gives an empty object; it is skipped
        // and the entries before it still count.
        if (object.isEmpty())
            continue;
        Entry entry;
        entry.path = pathOf(object, QStringLiteral("path"));
        // JSON numbers are read as doubles, exact for whole numbers up to 2^53, far above real
        // file sizes.
        entry.originalSize = qint64(object.value(QStringLiteral("originalSize")).toDouble());
        entry.originalSha256 = object.value(QStringLiteral("originalSha256")).toString().toLatin1();
        entry.resultSize = qint64(object.value(QStringLiteral("resultSize")).toDouble());
        entry.resultSha256 = object.value(QStringLiteral("resultSha256")).toString().toLatin1();
        entry.originalAt = pathOf(object, QStringLiteral("originalAt"));
        entry.trashInfo = pathOf(object, QStringLiteral("trashInfo"));
        entries << entry;
    }
    return true;
}

void ReplaceManifest::markUndone(const QString &path)
{
    // "a.json" becomes "a.undone", which the "*.json" filter in latest() passes over; a path with
    // another ending is left alone.
    if (path.endsWith(Extension))
        QFile::rename(path, path.left(path.size() - Extension.size()) + UndoneExtension);
}
