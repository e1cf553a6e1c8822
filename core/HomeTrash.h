#pragma once

#include <QString>

#include <sys/stat.h>

// The user's own freedesktop Trash, for files on its file system: an original
// gets its second name there by a hard link, after its record in info/ has
// taken the name, as the Trash's rules have it. Cheaper than moving a second
// name in, which needs a staging folder and a rewritten record.
class HomeTrash
{
public:
    // Makes the Trash's folders when they are missing.
    HomeTrash();

    // Whether a file of this status can be linked into it.
    bool takes(const struct stat &file) const;

    struct Entry
    {
        QString path; // the second name, under files/
        QString info; // its record, under info/
    };
    // Links source in under the first free name; an empty path with errno set when it fails.
    Entry link(const QString &source) const;

private:
    bool reserve(const QString &name, const QString &source) const;

    QString m_strFolder;
    bool m_bUsable = false;
    dev_t m_device = 0;
};
