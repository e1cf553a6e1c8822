#pragma once

#include <QList>
#include <QString>

#include <cstdio>

// The record of one replacing batch, in the user's data folder
// (~/.local/share/Tarvell/lumo PNG/replaced/): one JSON object per line, each
// written before its result takes the source's name, so a batch killed half
// way still has a record of everything it replaced.
class ReplaceManifest
{
public:
    struct Entry
    {
        QString path;
        qint64 originalSize = 0;
        QByteArray originalSha256; // hex
        qint64 resultSize = 0;
        QByteArray resultSha256; // hex
        // Where the original went, and the Trash's record of it (empty for a backup).
        QString originalAt;
        QString trashInfo;
    };

    ReplaceManifest() = default;
    ~ReplaceManifest();
    ReplaceManifest(const ReplaceManifest &) = delete;
    ReplaceManifest &operator=(const ReplaceManifest &) = delete;

    // The folder all manifests go to.
    static QString folder();
    // The newest manifest not yet undone; empty when there is none.
    static QString latest();

    // Created on the first entry, under folder().
    bool add(const Entry &entry);
    QString path() const;

    // Every entry of a manifest file; false when it cannot be read.
    static bool read(const QString &path, QList<Entry> &entries);
    // Renamed so that latest() goes past it.
    static void markUndone(const QString &path);

private:
    bool create();

    QString m_strPath;
    FILE *m_file = nullptr;
};
