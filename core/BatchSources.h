#pragma once

#include <QStringList>

namespace RAVedavUvudo {
class MediaSearch;
}

// What a batch takes from the search of a drop: the PNG files to convert, the
// text files, and all other content (other images, audio, video, other files
// and empty folders, in that order) to copy along.
struct BatchSources
{
    QStringList pngFiles;
    QStringList textFiles;
    QStringList otherContent;

    static BatchSources fromSearch(const RAVedavUvudo::MediaSearch &search);
    // Whether a batch can write below destination: a writable folder, or a
    // missing one whose nearest existing parent is a writable folder (the
    // default destination is created when first used).
    static bool destinationAccessible(const QString &destination);
};
