/*
 * Looks up keys in the application's store and converts each value to its type, with a fallback
 * for keys that are not stored. Fallbacks for conversion settings come from a default
 * ConversionOptions, the others are constants here. options() and maxMegapixels() hand storedValue
 * to ConversionOptions, which does the reading itself.
 */
#include "ConversionSettings.h"

#include "App.h"

namespace ConversionSettings {

namespace {

QVariant storedValue(const QString &key, const QVariant &defaultValue)
{
    return QMWidgets::App::instance()->value(key, defaultValue);
}

QVariant read(const char *key, const QVariant &defaultValue)
{
    return storedValue(QLatin1String(key), defaultValue);
}

// The conversion settings' defaults are those of a fresh ConversionOptions.
const ConversionOptions &defaults()
{
    static const ConversionOptions options;
    return options;
}

} // namespace

int quality()
{
    return read(KeyQuality, defaults().colors).toInt();
}

int resize()
{
    return read(KeyResize, defaults().scalePercent).toInt();
}

bool dithering()
{
    return read(KeyDithering, defaults().dither).toBool();
}

bool doGray()
{
    return read(KeyDoGray, defaults().gray).toBool();
}

bool folderStructureActive()
{
    return read(KeyFolderStructureActive, defaults().folderStructure).toBool();
}

bool copyTextsActive()
{
    return read(KeyCopyTextssActive, defaults().copyTexts).toBool();
}

bool copyEntireContentActive()
{
    return read(KeyCopyEntireContentActive, defaults().copyOther).toBool();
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
    // The fallback is an argument and so is evaluated first: the default folder is ensured on each
    // call, even when another destination is stored.
    return read(DestinationPath, defaultDestination()).toString();
}

QString defaultDestination()
{
    const QString folder = ConversionOptions::defaultDestination();
    QMWidgets::ensureDirectory(folder);
    return folder;
}

int maxMegapixels()
{
    return ConversionOptions::maxMegapixelsFrom(storedValue);
}

ConversionOptions options()
{
    ConversionOptions options = ConversionOptions::fromSettings(storedValue);
    if (options.destination.isEmpty())
        options.destination = destinationPath();
    // The destination leaves here ending in a slash: "/tmp/out" becomes "/tmp/out/", while
    // "/tmp/out/" stays as it is.
    if (!options.destination.endsWith(QLatin1Char('/')))
        options.destination += QLatin1Char('/');
    return options;
}

} // namespace ConversionSettings
