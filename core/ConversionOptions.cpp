/*
 * Turns stored settings into a ConversionOptions value, and enum choices into their stored names
 * and back. fromSettings() reads through a function given by the caller, passing a key and a
 * default, so it depends on no particular store. Numbers with a fixed range are clamped, and
 * unknown names fall back to a default. The lookups by name compare against the same functions
 * that produce the names, so a stored name reads back as the same choice.
 */
#include "ConversionOptions.h"

#include "ConversionKeys.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QThread>

namespace {

// Indexed by the enum's numeric value, here and in OutputNames: the order of the names has to
// follow the order of the enumerators.
const char *const IfDifferentNames[] = {"high-fidelity", "source", "write"};
const char *const OutputNames[] = {"run-folder", "beside", "replace"};

// Makes a path ready to have a file name appended: "out" becomes "out/" and "out/" stays. An empty
// path stays empty, since a slash alone would name the root folder.
QString asFolder(QString path)
{
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

} // namespace

ConversionOptions ConversionOptions::fromSettings(const ValueFunction &value)
{
    using namespace ConversionSettings;
    // A default-constructed object supplies most fallbacks, so those defaults are declared in one
    // place.
    const ConversionOptions defaults;
    const auto read = [&value](const char *key, const QVariant &def) { return value(QLatin1String(key), def); };
    ConversionOptions options;
    options.colors = read(KeyQuality, defaults.colors).toInt();
    options.scalePercent = read(KeyResize, defaults.scalePercent).toInt();
    options.gray = read(KeyDoGray, defaults.gray).toBool();
    options.dither = read(KeyDithering, defaults.dither).toBool();
    // The invalid default tells a missing road from a stored one. A stored road wins, even if its
    // name is unknown and so gives Classic; only without one does the high-fidelity switch count.
    const QVariant road = read(KeyRoad, QVariant());
    if (road.isValid())
        options.road = roadNamed(road.toString());
    else if (read(KeyHighFidelity, false).toBool())
        options.road = FileResult::Road::HighFidelity;
    // Clamped to 1 to 3: a stored 7 gives 3, and text that is no number reads as 0 and gives 1.
    options.effort = qBound(1, read(KeyEffort, defaults.effort).toInt(), 3);
    options.cleanTransparent = read(KeyCleanTransparent, defaults.cleanTransparent).toBool();
    options.keepMetadata = read(KeyKeepMetadata, defaults.keepMetadata).toBool();
    options.keptLossless = read(KeyKeptFiles, QStringLiteral("copy")).toString() == QLatin1String("lossless");
    options.fidelityTarget = qBound(0, read(KeyFidelityTarget, defaults.fidelityTarget).toInt(), 100);
    options.minFidelity = qBound(0, read(KeyMinFidelity, defaults.minFidelity).toInt(), 100);
    options.minSaving = qBound(0, read(KeyMinSaving, defaults.minSaving).toInt(), 100);
    options.keepDates = read(KeyKeepDates, defaults.keepDates).toBool();
    options.maxMegapixels = maxMegapixelsFrom(value);
    // Negative values become 0, which threadsPerFile() takes as one job per core.
    options.jobs = qMax(0, read(KeyJobs, defaults.jobs).toInt());
    options.ifDifferent = ifDifferentFromName(
        read(KeyIfDifferent, ifDifferentName(defaults.ifDifferent)).toString(), defaults.ifDifferent);
    options.folderStructure = read(KeyFolderStructureActive, defaults.folderStructure).toBool();
    options.copyTexts = read(KeyCopyTextssActive, defaults.copyTexts).toBool();
    options.copyOther = read(KeyCopyEntireContentActive, defaults.copyOther).toBool();
    options.destination = asFolder(read(DestinationPath, QString()).toString());
    options.output = outputFromName(read(KeyOutput, outputName(defaults.output)).toString(), defaults.output);
    // A slash is refused too, because it would turn part of the file name into a folder.
    options.suffix = read(KeySuffix, defaults.suffix).toString();
    // An empty suffix would name the source itself.
    if (options.suffix.isEmpty() || options.suffix.contains(QLatin1Char('/')))
        options.suffix = defaults.suffix;
    options.backupDir = asFolder(read(KeyBackupDir, QString()).toString());
    return options;
}

int ConversionOptions::maxMegapixelsFrom(const ValueFunction &value)
{
    // At least 1, so a stored 0 or unreadable text cannot set a limit that no image would meet.
    return qMax(1, value(QLatin1String(ConversionSettings::KeyMaxMegapixels), ConversionOptions().maxMegapixels).toInt());
}

QString ConversionOptions::defaultDestination()
{
    // Ends with a slash, the form that asFolder() gives to a stored destination.
    return QStandardPaths::standardLocations(QStandardPaths::PicturesLocation).value(0) + QLatin1Char('/')
           + QCoreApplication::organizationName() + QLatin1Char('/') + QCoreApplication::applicationName()
           + QLatin1Char('/');
}

QString ConversionOptions::ifDifferentName(IfDifferent mode)
{
    return QLatin1String(IfDifferentNames[int(mode)]);
}

ConversionOptions::IfDifferent ConversionOptions::ifDifferentFromName(const QString &name, IfDifferent fallback,
                                                                      bool *ok)
{
    // The match is exact, case included. ok is optional and tells a real match from the fallback,
    // which may be the same value.
    for (const IfDifferent mode : {IfDifferent::HighFidelity, IfDifferent::Source, IfDifferent::Write}) {
        if (name == ifDifferentName(mode)) {
            if (ok)
                *ok = true;
            return mode;
        }
    }
    if (ok)
        *ok = false;
    return fallback;
}

QString ConversionOptions::roadName(FileResult::Road road)
{
    switch (road) {
    case FileResult::Road::HighFidelity:
        return QStringLiteral("high-fidelity");
    case FileResult::Road::Lossless:
        return QStringLiteral("lossless");
    default:
        return QStringLiteral("classic");
    }
}

// Unlike the other lookups it has no ok flag: an unknown name cannot be told from "classic".
FileResult::Road ConversionOptions::roadNamed(const QString &name)
{
    if (name == QLatin1String("high-fidelity"))
        return FileResult::Road::HighFidelity;
    if (name == QLatin1String("lossless"))
        return FileResult::Road::Lossless;
    return FileResult::Road::Classic;
}

QString ConversionOptions::outputName(Output output)
{
    return QLatin1String(OutputNames[int(output)]);
}

ConversionOptions::Output ConversionOptions::outputFromName(const QString &name, Output fallback, bool *ok)
{
    for (const Output output : {Output::RunFolder, Output::Beside, Output::Replace}) {
        if (name == outputName(output)) {
            if (ok)
                *ok = true;
            return output;
        }
    }
    if (ok)
        *ok = false;
    return fallback;
}

// Shares the cores between files and threads. On 8 cores, one job gets 8 threads for its file,
// while 4 jobs, or 0 for one per core, get 1 thread each.
int ConversionOptions::threadsPerFile() const
{
    // idealThreadCount() may fail to detect the cores; at least one is assumed.
    const int cores = qMax(1, QThread::idealThreadCount());
    return (jobs > 0 ? jobs : cores) == 1 ? cores : 1;
}
