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
    // Whether a batch can write below destination: an existing writable
    // folder (the window's default destination is created when it is read).
    static bool destinationAccessible(const QString &destination);
};
