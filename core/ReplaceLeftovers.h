#pragma once

#include <QString>

// The hidden names a replacement works under in a source's folder:
// ".lumo-replace-<16 hex digits>.tmp", a file (the result before it takes the
// source's name) or a folder (the second name of an original on its way to
// the Trash). Whoever works under such a name holds a lock on it; a name
// nobody holds is left over from a batch that was killed, and the next batch
// in that folder removes it. Neither ever holds the only name of an original.
class ReplaceLeftovers
{
public:
    static QString newName();
    static bool isOurs(const QString &fileName);
    // Removes the leftovers in folder; their count.
    static int clean(const QString &folder);
    // Takes the lock that tells a live name from a leftover (fd: the name, open).
    static bool lock(int fd);
};
