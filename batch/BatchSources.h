#pragma once

#include <QStringList>

namespace RAVedavUvudo {
class MediaSearch;
}

// What a batch takes from the search of a drop: the PNG files to convert, the
// text files, and all other content (other images, audio, video, other files
// and empty folders, in that order) to copy along, and what the search could
// not take, as "PATH: message" lines.
struct BatchSources
{
    QStringList pngFiles;
    QStringList textFiles;
    QStringList otherContent;
    QStringList searchErrors;

    static BatchSources fromSearch(const RAVedavUvudo::MediaSearch &search);
    // Only a destination other than the default can be missing: reading the
    // default destination creates it.
    static bool destinationAccessible(const QString &destination);
};
