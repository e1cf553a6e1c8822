#pragma once

#include <QString>

#include <cerrno>

// Why a file or folder of the run folder could not be written: the errno
// value and the text for the errors list.
struct WriteFailure
{
    int code = 0;
    QString text;

    // The volume is full or the quota used up, in bytes or in inodes: the
    // batch waits for space or stops, as when the space check sees it first.
    bool isFull() const
    {
#ifdef EDQUOT
        if (code == EDQUOT)
            return true;
#endif
        return code == ENOSPC;
    }
};
