/*
 * Sorts paths into media kinds by comparing their endings with fixed extension lists; the file
 * itself is not opened. mediaTypeOf() lowers the path once and asks endsWithAny() about one kind
 * after another, so the first list that matches decides and a path that matches none is Other.
 */
#include "MediaType.h"

#include <QStringList>

namespace RAVedavUvudo {

namespace {

// Compares case-sensitively, so the path and the list entries must both be in lower case. The dot
// in the entries keeps a name such as "notmp3" from passing as ".mp3".
bool endsWithAny(const QString &path, const QStringList &extensions)
{
    for (const QString &ext : extensions) {
        if (path.endsWith(ext))
            return true;
    }
    return false;
}

} // namespace

MediaType mediaTypeOf(const QString &path)
{
    static const QStringList video = {".avi", ".mp4", ".mov", ".wmv", ".3gp", ".3g2", ".m4v",
                                      ".mpg", ".flv", ".swf", ".mkv", ".asf", ".vob", ".ts"};
    static const QStringList audio = {".wav", ".mp3", ".mp2", ".mp1", ".m4a", ".m4b", ".m4r",
                                      ".wma", ".ac3", ".aac", ".ogg", ".3ga", ".aiff", ".aif",
                                      ".au",  ".caf", ".bwf", ".amr", ".awb", ".flac"};
    static const QStringList image = {".jpg", ".png", ".bmp", ".tif", ".tiff", ".jpeg", ".ppm", ".xpm", ".gif"};
    static const QStringList text = {".doc", ".txt", ".rtf", ".html", ".htm", ".xml", ".docx"};

    const QString lower = path.toLower();
    if (endsWithAny(lower, video))
        return Video;
    if (endsWithAny(lower, audio))
        return Audio;
    if (endsWithAny(lower, image))
        return Image;
    if (endsWithAny(lower, text))
        return Text;
    return Other;
}

} // namespace RAVedavUvudo
