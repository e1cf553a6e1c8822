#include "ConversionSettings.h"

#include "App.h"

namespace ConversionSettings {

namespace {

QVariant read(const char *key, const QVariant &defaultValue)
{
    return QMWidgets::App::instance()->value(QLatin1String(key), defaultValue);
}

} // namespace

int quality()
{
    return read(KeyQuality, 256).toInt();
}

int resize()
{
    return read(KeyResize, 100).toInt();
}

bool dithering()
{
    return read(KeyDithering, true).toBool();
}

bool doGray()
{
    return read(KeyDoGray, false).toBool();
}

bool folderStructureActive()
{
    return read(KeyFolderStructureActive, true).toBool();
}

bool copyTextsActive()
{
    return read(KeyCopyTextssActive, false).toBool();
}

bool copyEntireContentActive()
{
    return read(KeyCopyEntireContentActive, false).toBool();
}

bool playSoundAfter()
{
    return read(KeyPlaySoundAfter, true).toBool();
}

bool openFolderAfter()
{
    return read(KeyOpenFolderAfter, true).toBool();
}

int bits()
{
    return read(KeyBits, 8).toInt();
}

bool clearListAfter()
{
    return read(KeyClearListAfter, false).toBool();
}

QString destinationPath()
{
    return read(DestinationPath, QMWidgets::App::instance()->picturesDirectory(true)).toString();
}

ConversionOptions options()
{
    ConversionOptions options = ConversionOptions::fromSettings(
        [](const QString &key, const QVariant &def) { return QMWidgets::App::instance()->value(key, def); });
    if (options.destination.isEmpty())
        options.destination = destinationPath();
    if (!options.destination.endsWith(QLatin1Char('/')))
        options.destination += QLatin1Char('/');
    return options;
}

} // namespace ConversionSettings
