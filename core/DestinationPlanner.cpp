/*
 * Maps source paths to folders under the run folder by finding the dropped item each belongs to.
 * The constructor fills three indexes from path keys to positions in m_roots; a lookup then cuts
 * the path at the known key lengths and tries each piece in a hash. For files, folderFor and
 * relativeToRoot share one match, so the target folder and the shard follow from the same dropped
 * item.
 */
#include "DestinationPlanner.h"

#include <QFileInfo>

#include <algorithm>

namespace {

QString nameOf(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// Whether text cut after length characters ends at a component boundary.
bool endsComponent(const QString &text, int length)
{
    // The last test serves keys that end in a slash themselves, such as / for the text /src.
    return length == text.size() || text.at(length) == QLatin1Char('/')
           || (length > 0 && text.at(length - 1) == QLatin1Char('/'));
}

} // namespace

void DestinationPlanner::Index::add(const QString &key, int root)
{
    // Roots arrive in rising order, so overwriting a duplicate key leaves the later root.
    last.insert(key, root);
    if (!lengths.contains(key.size()))
        lengths.append(key.size());
}

int DestinationPlanner::Index::lastMatch(const QString &text) const
{
    int best = -1;
    for (int length : lengths) {
        // Whole path components only: the key src/a is no prefix of src/ab.
        if (length > text.size() || !endsComponent(text, length))
            continue;
        const auto it = last.constFind(text.left(length));
        // The highest index wins, not the longest key: with /p/a dropped first and /p second,
        // /p/a/b belongs to /p.
        if (it != last.constEnd())
            best = std::max(best, it.value());
    }
    return best;
}

DestinationPlanner::DestinationPlanner(const QList<QUrl> &roots)
{
    for (const QUrl &url : roots) {
        Root root;
        root.path = url.toLocalFile();
        // A URL that is not a local file has no path and takes up no index.
        if (root.path.isEmpty())
            continue;
        const QFileInfo info(root.path);
        root.isFile = info.isFile();
        root.folder = info.absolutePath();
        const int index = m_roots.size();
        m_roots.append(root);
        if (root.isFile)
            m_fileRoots.add(root.folder, index);
        else
            m_folderRoots.add(root.path, index);
        m_anyRoots.add(root.path, index);
    }
}

int DestinationPlanner::matchingRoot(const QString &folderOfPath) const
{
    return std::max(m_fileRoots.lastMatch(folderOfPath), m_folderRoots.lastMatch(folderOfPath));
}

QString DestinationPlanner::folderFor(const QString &path, const QString &runFolder, bool isFolderEntry) const
{
    if (isFolderEntry) {
        const int index = m_anyRoots.lastMatch(path);
        if (index < 0)
            return runFolder;
        const QString &root = m_roots.at(index).path;
        return runFolder + nameOf(root) + QLatin1Char('/') + path.mid(root.size()) + QLatin1Char('/');
    }
    const QString folderOfPath = QFileInfo(path).absolutePath();
    const int index = matchingRoot(folderOfPath);
    // A path outside every dropped item lands in the run folder itself, never
    // relative to the working folder.
    if (index < 0)
        return runFolder;
    const Root &root = m_roots.at(index);
    if (root.isFile)
        return runFolder + folderOfPath.mid(root.folder.size()) + QLatin1Char('/');
    // Root /p/a and file /p/a/b/c.png give a//b/ under the run folder; the doubled slash names the
    // same folder.
    return runFolder + nameOf(root.path) + QLatin1Char('/') + folderOfPath.mid(root.path.size()) + QLatin1Char('/');
}

QString DestinationPlanner::relativeToRoot(const QString &path) const
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const int index = matchingRoot(QFileInfo(path).absolutePath());
    if (index < 0)
        return absolute;
    const Root &root = m_roots.at(index);
    if (root.isFile)
        return absolute.mid(root.folder.size());
    return nameOf(root.path) + absolute.mid(root.path.size());
}

bool DestinationPlanner::inShard(const QString &path, int index, int count) const
{
    // index counts from 0: a hash of 10 with count 4 falls to shard 2. A count of 1 or less takes
    // every path.
    return count <= 1 || int(fnv1a(relativeToRoot(path).toUtf8()) % quint32(count)) == index;
}

quint32 DestinationPlanner::fnv1a(const QByteArray &bytes)
{
    quint32 hash = 2166136261u;
    for (const char c : bytes) {
        // The cast keeps bytes above 127 from being sign-extended, and the unsigned product wraps
        // modulo 2^32, so the hash does not depend on the machine.
        hash ^= quint8(c);
        hash *= 16777619u;
    }
    return hash;
}
