/*
 * Sorts the results of a media search into the lists a batch works from, and checks that a
 * destination can be written to.
 */
#include "BatchSources.h"

#include "MediaSearch.h"

#include <QFileInfo>

BatchSources BatchSources::fromSearch(const RAVedavUvudo::MediaSearch &search)
{
    BatchSources sources;
    QStringList otherImages;
    for (const QString &path : search.imageFiles()) {
        // Compared in lower case, so "A.PNG" is converted too; other images are only copied along.
        if (path.toLower().endsWith(QLatin1String(".png")))
            sources.pngFiles << path;
        else
            otherImages << path;
    }
    sources.textFiles = search.textFiles();
    sources.otherContent = otherImages + search.audioFiles() + search.videoFiles() + search.otherFiles()
                           + search.emptyFolders();
    return sources;
}

bool BatchSources::destinationAccessible(const QString &destination)
{
    const QFileInfo info(destination);
    return !destination.isEmpty() && info.isDir() && info.isWritable();
}
