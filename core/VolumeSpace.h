#pragma once

#include <QString>

// Room left for new files on a volume.
class VolumeSpace
{
public:
    // Bytes free for this user on the volume that holds folder; none without
    // a free inode; unlimited when the volume cannot be asked.
    static qint64 available(const QString &folder);
};
