#include "VolumeSpace.h"

#include <QFile>

#include <limits>
#include <sys/statvfs.h>

qint64 VolumeSpace::available(const QString &folder)
{
    // Asked before every write: the volume's figures alone, without looking up its mount.
    struct statvfs volume;
    if (::statvfs(QFile::encodeName(folder).constData(), &volume) != 0)
        return std::numeric_limits<qint64>::max();
    // Without a free inode no file can be made, however many bytes are free.
    if (volume.f_files > 0 && volume.f_favail == 0)
        return 0;
    return qint64(volume.f_bavail) * qint64(volume.f_frsize);
}
