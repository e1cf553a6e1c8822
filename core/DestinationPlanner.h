#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QVector>

// Where each source lands under the run folder with the folder structure,
// and which dropped item it belongs to. The dropped items are indexed once,
// so a batch of many dropped files costs a few lookups per file instead of a
// walk over every dropped item.
class DestinationPlanner
{
public:
    explicit DestinationPlanner(const QList<QUrl> &roots = {});

    // Folder under runFolder for a source path (ends with "/"); runFolder
    // itself when no dropped item contains the path. The last dropped item
    // that matches wins.
    QString folderFor(const QString &path, const QString &runFolder, bool isFolderEntry) const;
    // The path as seen from its dropped item (the item's own name first), the
    // same on every machine that drops the same items.
    QString relativeToRoot(const QString &path) const;
    // Whether shard index of count converts this path (FNV-1a of relativeToRoot).
    bool inShard(const QString &path, int index, int count) const;
    static quint32 fnv1a(const QByteArray &bytes);

private:
    struct Root
    {
        QString path;
        QString folder; // a dropped file's folder
        bool isFile = false;
    };
    struct Index
    {
        QHash<QString, int> last; // key -> last root index with that key
        QVector<int> lengths;     // the distinct key lengths, for prefix lookups
        void add(const QString &key, int root);
        int lastMatch(const QString &text) const;
    };

    int matchingRoot(const QString &folderOfPath) const;

    QVector<Root> m_roots;
    Index m_folderRoots;   // dropped folders by path
    Index m_fileRoots;     // dropped files by their folder
    Index m_anyRoots;      // every dropped item by path (folder entries)
};
