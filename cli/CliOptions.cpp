/*
 * Turns a command line into a batch's input: a list of absolute paths, a few run controls and a
 * table of settings that override the stored ones. The constructor registers the options, and
 * parse() must run before the getters mean anything. It walks a chain of small readers, each of
 * which checks its own options and writes to the override table, the path list or the shard
 * fields, or leaves an error text and ends the chain. value() then merges override, stored setting
 * and default for one key, and agreesWith() checks the rules that depend on that merged result.
 * Several getters ask the parser directly, so the parser object is part of the state too.
 */
#include "CliOptions.h"

#include "ConversionKeys.h"
#include "ConversionOptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

using namespace ConversionSettings;

namespace {

// The group of the window's settings store.
const QString StoreGroup = QStringLiteral("lumo PNG/");

// Dropped items carry absolute paths without a trailing "/": the folder rule
// names the folders it recreates after the last part of the dropped path.
QString absoluteClean(const QString &path)
{
    // The path is resolved against the current working directory without touching the file, so it
    // need not exist and symbolic links stay as they are. From /data, "pics/../in/" becomes
    // /data/in. The root is the one path that keeps its "/".
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

// Only registers options; no argument is read until parse().
CliOptions::CliOptions()
{
    m_parser.setApplicationDescription(
        tr("Makes PNG files smaller by reducing their colours, with the settings of lumo PNG.\n"
           "Searches the given files and folders, converts every PNG file found into a new\n"
           "run folder under the destination and prints where that folder is."));
    // These two calls register the names "help" and "version", which parse() tests. The parser
    // only records them; acting on them is left to the caller.
    m_parser.addHelpOption();
    m_parser.addVersionOption();
    // An entry with a value name after its description expects a value, the others are plain
    // switches. The readers and getters below repeat these names as string literals, and asking
    // the parser for an unregistered name only gives a warning and "not set", so a renamed option
    // has to be renamed there too.
    m_parser.addOptions({
        {"colors", tr("Number of palette colours, 1 to 256."), tr("N")},
        {"scale", tr("Scale every image down to P percent, 1 to 100 (100 keeps the size)."), tr("P")},
        {"gray", tr("Turn the images gray.")},
        {"no-gray", tr("Keep the colours.")},
        {"dither", tr("Reduce with error-diffusion dithering.")},
        {"no-dither", tr("Reduce without dithering.")},
        {"high-fidelity", tr("Take the high-fidelity road: soft transparency, the fewest colours that reach the "
                             "fidelity target.")},
        {"classic", tr("Take the classic road: exactly the number of colours asked for.")},
        {"lossless", tr("Take the lossless road: the smallest PNG with exactly the source's pixels.")},
        {"effort", tr("Effort of the lossless road, 1 to 3 (3 adds Zopfli; default 2)."), tr("N")},
        {"clean-transparent",
         tr("Let the lossless road change colours under fully transparent pixels, which cannot be seen.")},
        {"keep-metadata", tr("Keep text, EXIF and time chunks (they are dropped otherwise).")},
        {"kept", tr("Write files kept as their source as a copy or through the lossless road."),
         tr("copy|lossless")},
        {"target", tr("Fidelity target of the high-fidelity road, 0 to 100."), tr("N")},
        {"if-different",
         tr("When a classic result looks different from its source: high-fidelity (convert it again on the "
            "high-fidelity road, the default), source (keep the source) or write (write it anyway)."),
         tr("MODE")},
        {"min-fidelity", tr("Keep a copy of the source when the result's fidelity is below N (0 = off)."),
         tr("N")},
        {"min-saving", tr("Keep a copy of the source when the result saves less than P percent (0 = off)."),
         tr("P")},
        {"structure", tr("Rebuild the folder structure of the given folders in the run folder.")},
        {"flat", tr("Put every file directly into the run folder.")},
        {"copy-text", tr("Copy the text files found along.")},
        {"copy-other", tr("Copy all other non-PNG content found along.")},
        {"keep-dates", tr("Give every file written the modification time of its source.")},
        {"dest", tr("Create the run folder under DIR."), tr("DIR")},
        {"output",
         tr("Where results go: run-folder (a new run folder under the destination, the default), beside (next to "
            "each source, with the suffix) or replace (over each source whose result is kept; the original goes to "
            "the Trash or to --backup-dir)."),
         tr("MODE")},
        {"suffix", tr("With --output beside: the suffix of each result's name (default -lumo)."), tr("TEXT")},
        {"backup-dir", tr("With --output replace: keep the originals in DIR, with their relative paths, instead of "
                          "the Trash."),
         tr("DIR")},
        {"undo", tr("Put back the originals of a replacing batch from its record MANIFEST, where the files still "
                    "hold that batch's results."),
         tr("MANIFEST")},
        {"run-name", tr("Name the run folder NAME instead of the date and time; an existing one is shared."),
         tr("NAME")},
        {"files-from", tr("Read further paths from FILE, one per line (- reads standard input)."), tr("FILE")},
        {"0", tr("The list of --files-from is separated by NUL characters instead of lines.")},
        {"shard", tr("Convert only share K of N (0 <= K < N) of the files; the names are planned as for the "
                     "whole batch."),
         tr("K/N")},
        {"jobs", tr("Convert up to N files at once (0 = one per processor core)."), tr("N")},
        {"max-megapixels", tr("Refuse images larger than N megapixels."), tr("N")},
        {"wait-for-space", tr("When the destination is full, wait for free space instead of stopping.")},
        {"defaults", tr("Ignore the stored settings and use the default ones.")},
        {{"q", "quiet"}, tr("Print errors only.")},
        {"json", tr("Print one JSON document with every file and the totals on standard output.")},
    });
    // Affects the help text only. That at least one path is given is checked in readPaths().
    m_parser.addPositionalArgument(QStringLiteral("PATH"), tr("PNG files and folders to convert."),
                                   QStringLiteral("PATH..."));
}

// Help, version and undo are decided before any setting is checked, in that order of precedence,
// so "--help --colors 999" still shows the help. With UsageError the reason is in errorText(), and
// the overrides may then be partly filled, so they are meaningful only after Run.
CliOptions::Outcome CliOptions::parse(const QStringList &arguments, QIODevice *standardInput)
{
    // Results of an earlier call are dropped first, so that the object can parse again. Share 0 of
    // 1 stands for the whole batch.
    m_strError.clear();
    m_lstPaths.clear();
    m_hashOverrides.clear();
    m_nShardIndex = 0;
    m_nShardCount = 1;

    // parse() of the Qt class reports unknown options and missing values by its return value,
    // whereas process() would print and end the program itself.
    if (!m_parser.parse(arguments)) {
        m_strError = m_parser.errorText();
        return Outcome::UsageError;
    }
    if (m_parser.isSet(QStringLiteral("help")))
        return Outcome::Help;
    if (m_parser.isSet(QStringLiteral("version")))
        return Outcome::Version;
    // An undo needs neither paths nor settings, so it returns before the readers and leaves both
    // lists empty.
    if (m_parser.isSet(QStringLiteral("undo"))) {
        if (!m_parser.value(QStringLiteral("undo")).isEmpty())
            return Outcome::Undo;
        fail(tr("The option --undo needs a manifest."));
        return Outcome::UsageError;
    }

    // The && chain stops at the first reader that fails, which keeps that reader's error text from
    // being overwritten. readPaths() stands last, so standard input is consumed only once all the
    // options before it have proved valid.
    const bool valid =
        readNumber(QStringLiteral("colors"), 1, 256, QLatin1String(KeyQuality))
        && readNumber(QStringLiteral("scale"), 1, 100, QLatin1String(KeyResize))
        && readSwitchPair(QStringLiteral("gray"), QStringLiteral("no-gray"), QLatin1String(KeyDoGray))
        && readSwitchPair(QStringLiteral("dither"), QStringLiteral("no-dither"), QLatin1String(KeyDithering))
        && readRoad() && readTarget() && readIfDifferent()
        && readNumber(QStringLiteral("effort"), 1, 3, QLatin1String(KeyEffort))
        && readKept() && readNumber(QStringLiteral("min-fidelity"), 0, 100, QLatin1String(KeyMinFidelity))
        && readNumber(QStringLiteral("min-saving"), 0, 100, QLatin1String(KeyMinSaving))
        && readSwitchPair(QStringLiteral("structure"), QStringLiteral("flat"), QLatin1String(KeyFolderStructureActive))
        && readNumber(QStringLiteral("jobs"), 0, 1024, QLatin1String(KeyJobs))
        && readNumber(QStringLiteral("max-megapixels"), 1, 1000000, QLatin1String(KeyMaxMegapixels))
        && readDestination() && readOutput() && readShard() && readRunName() && readPaths(standardInput);
    if (!valid)
        return Outcome::UsageError;
    // These switches have no opposite form. When one is absent nothing is inserted, and value()
    // falls back to the stored setting instead of reading false.
    if (m_parser.isSet(QStringLiteral("copy-text")))
        m_hashOverrides.insert(QLatin1String(KeyCopyTextssActive), true);
    if (m_parser.isSet(QStringLiteral("copy-other")))
        m_hashOverrides.insert(QLatin1String(KeyCopyEntireContentActive), true);
    if (m_parser.isSet(QStringLiteral("keep-dates")))
        m_hashOverrides.insert(QLatin1String(KeyKeepDates), true);
    if (m_parser.isSet(QStringLiteral("clean-transparent")))
        m_hashOverrides.insert(QLatin1String(KeyCleanTransparent), true);
    if (m_parser.isSet(QStringLiteral("keep-metadata")))
        m_hashOverrides.insert(QLatin1String(KeyKeepMetadata), true);
    return Outcome::Run;
}

// Returns false in every case, so that a reader can record its error and leave in one statement.
bool CliOptions::fail(const QString &text)
{
    m_strError = text;
    return false;
}

// A pair has three states: the first name inserts true, the second inserts false, and neither
// inserts nothing, so the stored setting stays in force. "--no-gray" therefore overrides a stored
// gray setting, while leaving out both does not.
bool CliOptions::readSwitchPair(const QString &on, const QString &off, const QString &key)
{
    const bool isOn = m_parser.isSet(on);
    const bool isOff = m_parser.isSet(off);
    if (isOn && isOff)
        return fail(tr("The options --%1 and --%2 exclude each other.").arg(on, off));
    if (isOn || isOff)
        m_hashOverrides.insert(key, isOn);
    return true;
}

// An absent option is valid and leaves no override. Both bounds are inclusive: "--colors 256"
// passes, "--colors 257" fails.
bool CliOptions::readNumber(const QString &name, int lowest, int highest, const QString &key)
{
    if (!m_parser.isSet(name))
        return true;
    bool ok = false;
    // ok turns false for empty text, for trailing characters as in "12x" and for numbers beyond
    // int, so none of these can pass as 0. If the option is repeated, the parser hands out the
    // last value.
    const int number = m_parser.value(name).trimmed().toInt(&ok);
    if (!ok || number < lowest || number > highest)
        return fail(tr("The option --%1 needs a whole number from %2 to %3, not \"%4\".")
                        .arg(name)
                        .arg(lowest)
                        .arg(highest)
                        .arg(m_parser.value(name)));
    m_hashOverrides.insert(key, number);
    return true;
}

// The three roads share one settings key, and the option name itself is the stored value. For
// "--lossless --classic" the loop meets classic first and then fails at lossless, so the message
// follows the order of this list and not that of the command line.
bool CliOptions::readRoad()
{
    QString chosen;
    for (const QString &road : {QStringLiteral("high-fidelity"), QStringLiteral("classic"), QStringLiteral("lossless")}) {
        if (!m_parser.isSet(road))
            continue;
        if (!chosen.isEmpty())
            return fail(tr("The options --%1 and --%2 exclude each other.").arg(chosen, road));
        chosen = road;
    }
    if (!chosen.isEmpty())
        m_hashOverrides.insert(QLatin1String(KeyRoad), chosen);
    return true;
}

// Catches only a contradiction visible on the command line. A road that comes from the stored
// settings is not known yet and is checked in agreesWith().
bool CliOptions::readTarget()
{
    for (const QString &road : {QStringLiteral("classic"), QStringLiteral("lossless")}) {
        if (m_parser.isSet(QStringLiteral("target")) && m_parser.isSet(road))
            return fail(tr("The option --target belongs to the high-fidelity road, not to --%1.").arg(road));
    }
    return readNumber(QStringLiteral("target"), 0, 100, QLatin1String(KeyFidelityTarget));
}

// Call this after parse() has returned Run, with the conversion settled for this run, because road
// and output mode may come from the store and not from an option. Only options actually given are
// tested, so a stored target, suffix or backup folder never causes an error here.
bool CliOptions::agreesWith(const ConversionOptions &conversion)
{
    if (m_parser.isSet(QStringLiteral("target")) && conversion.road != FileResult::Road::HighFidelity)
        return fail(tr("The option --target belongs to the high-fidelity road, which is not chosen: add "
                       "--high-fidelity."));
    if (m_parser.isSet(QStringLiteral("suffix")) && conversion.output != ConversionOptions::Output::Beside)
        return fail(tr("The option --suffix belongs to --output beside."));
    if (m_parser.isSet(QStringLiteral("backup-dir")) && conversion.output != ConversionOptions::Output::Replace)
        return fail(tr("The option --backup-dir belongs to --output replace."));
    return true;
}

bool CliOptions::readIfDifferent()
{
    if (!m_parser.isSet(QStringLiteral("if-different")))
        return true;
    const QString name = m_parser.value(QStringLiteral("if-different"));
    bool known = false;
    // Only the known flag matters here; the converted value is dropped, and the name is stored as
    // text.
    ConversionOptions::ifDifferentFromName(name, ConversionOptions::IfDifferent::HighFidelity, &known);
    if (!known)
        return fail(tr("The option --if-different needs high-fidelity, source or write, not \"%1\".").arg(name));
    m_hashOverrides.insert(QLatin1String(KeyIfDifferent), name);
    return true;
}

bool CliOptions::readKept()
{
    if (!m_parser.isSet(QStringLiteral("kept")))
        return true;
    const QString value = m_parser.value(QStringLiteral("kept"));
    // The comparison is case-sensitive, so "Copy" is refused.
    if (value != QLatin1String("copy") && value != QLatin1String("lossless"))
        return fail(tr("The option --kept needs copy or lossless, not \"%1\".").arg(value));
    m_hashOverrides.insert(QLatin1String(KeyKeptFiles), value);
    return true;
}

// Checks the form of the three values independently of each other. Whether a suffix or backup
// folder fits the output mode is left to agreesWith().
bool CliOptions::readOutput()
{
    if (m_parser.isSet(QStringLiteral("output"))) {
        const QString output = m_parser.value(QStringLiteral("output"));
        bool known = false;
        ConversionOptions::outputFromName(output, ConversionOptions::Output::RunFolder, &known);
        if (!known)
            return fail(tr("The option --output needs run-folder, beside or replace, not \"%1\".").arg(output));
        m_hashOverrides.insert(QLatin1String(KeyOutput), output);
    }
    if (m_parser.isSet(QStringLiteral("suffix"))) {
        const QString suffix = m_parser.value(QStringLiteral("suffix"));
        // A "/" would turn the end of a file name into a further path level.
        if (suffix.isEmpty() || suffix.contains('/'))
            return fail(tr("The option --suffix needs a text without \"/\", not \"%1\".").arg(suffix));
        m_hashOverrides.insert(QLatin1String(KeySuffix), suffix);
    }
    if (m_parser.isSet(QStringLiteral("backup-dir"))) {
        const QString folder = m_parser.value(QStringLiteral("backup-dir"));
        if (folder.isEmpty())
            return fail(tr("The option --backup-dir needs a folder."));
        m_hashOverrides.insert(QLatin1String(KeyBackupDir), absoluteClean(folder) + '/');
    }
    return true;
}

bool CliOptions::readDestination()
{
    if (!m_parser.isSet(QStringLiteral("dest")))
        return true;
    const QString dest = m_parser.value(QStringLiteral("dest"));
    if (dest.isEmpty())
        return fail(tr("The option --dest needs a folder."));
    // The batch appends the run folder's name directly to the destination.
    QString folder = absoluteClean(dest);
    // absoluteClean() strips the final "/", except from the root. From /data, "out" becomes
    // "/data/out/", while "/" stays "/" and does not become "//".
    if (!folder.endsWith('/'))
        folder += '/';
    m_hashOverrides.insert(QLatin1String(DestinationPath), folder);
    return true;
}

bool CliOptions::readShard()
{
    if (!m_parser.isSet(QStringLiteral("shard")))
        return true;
    const QString text = m_parser.value(QStringLiteral("shard"));
    // At most six digits on each side keep both numbers well within int, so the conversions below
    // cannot overflow. Without a match the captures are empty and both numbers read as 0.
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("^(\\d{1,6})/(\\d{1,6})$")).match(text);
    const int index = match.captured(1).toInt();
    const int count = match.captured(2).toInt();
    // K counts from 0: "0/3", "1/3" and "2/3" are the three shares of a batch, while "3/3" and
    // "0/0" are refused.
    if (!match.hasMatch() || count < 1 || index >= count)
        return fail(tr("The option --shard needs K/N with 0 <= K < N, not \"%1\".").arg(text));
    m_nShardIndex = index;
    m_nShardCount = count;
    return true;
}

bool CliOptions::readRunName()
{
    if (!m_parser.isSet(QStringLiteral("run-name")))
        return true;
    const QString name = m_parser.value(QStringLiteral("run-name"));
    // "." and ".." would name the destination itself or its parent, and a "/" would lead to
    // another level. The name is only checked here, not stored: runName() reads it from the parser
    // again.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains('/'))
        return fail(tr("The option --run-name needs a folder name without \"/\", not \"%1\".").arg(name));
    return true;
}

// Paths named directly come first, then those from the list, each in its given order; duplicates
// are kept. The demand for at least one path holds only without --files-from, so a blank list is
// accepted and paths() can be empty after Run.
bool CliOptions::readPaths(QIODevice *standardInput)
{
    for (const QString &path : m_parser.positionalArguments()) {
        if (path.isEmpty())
            return fail(tr("An empty path was given."));
        m_lstPaths << absoluteClean(path);
    }
    if (m_parser.isSet(QStringLiteral("files-from")))
        return readFilesFrom(standardInput);
    if (m_parser.isSet(QStringLiteral("0")))
        return fail(tr("The option -0 belongs to --files-from."));
    if (m_lstPaths.isEmpty())
        return fail(tr("No PNG file or folder given."));
    return true;
}

bool CliOptions::readFilesFrom(QIODevice *standardInput)
{
    const QString name = m_parser.value(QStringLiteral("files-from"));
    const bool nulSeparated = m_parser.isSet(QStringLiteral("0"));
    // "-" stands for the device passed to parse(), which stays the caller's. A file really called
    // "-" can be given as "./-".
    if (name == QLatin1String("-")) {
        if (!standardInput)
            return fail(tr("Standard input cannot be read for --files-from."));
        for (const QString &path : readPathList(*standardInput, nulSeparated))
            m_lstPaths << absoluteClean(path);
        return true;
    }
    QFile file(name);
    if (name.isEmpty() || !file.open(QIODevice::ReadOnly))
        return fail(tr("The list of --files-from cannot be read: %1 (%2)").arg(name, file.errorString()));
    for (const QString &path : readPathList(file, nulSeparated))
        m_lstPaths << absoluteClean(path);
    return true;
}

QStringList CliOptions::readPathList(QIODevice &device, bool nulSeparated)
{
    // Reads to the end of the device before splitting, so a list from a pipe is complete only when
    // its writer closes it.
    const QByteArray bytes = device.readAll();
    QStringList paths;
    for (const QByteArray &entry : bytes.split(nulSeparated ? '\0' : '\n')) {
        // Blankness is tested on a trimmed copy, while the entry keeps its own spaces, which file
        // names may contain. The lines "a.png", "" and "b.png" with a final line break split into
        // four entries, of which two remain.
        if (!entry.trimmed().isEmpty())
            paths << QFile::decodeName(entry);
    }
    return paths;
}

QString CliOptions::errorText() const
{
    return m_strError;
}

QString CliOptions::helpText() const
{
    return m_parser.helpText();
}

QString CliOptions::usageText() const
{
    // value(0) gives an empty text where an index would fail on an empty argument list.
    const QString program = QFileInfo(QCoreApplication::arguments().value(0)).fileName();
    return helpText().section('\n', 0, 0) + '\n' + tr("Run '%1 --help' for the options.").arg(program) + '\n';
}

QString CliOptions::versionText()
{
    return QCoreApplication::applicationName() + ' ' + QCoreApplication::applicationVersion();
}

QStringList CliOptions::paths() const
{
    return m_lstPaths;
}

bool CliOptions::quiet() const
{
    return m_parser.isSet(QStringLiteral("quiet"));
}

bool CliOptions::json() const
{
    return m_parser.isSet(QStringLiteral("json"));
}

// Affects stored settings only: "--defaults --colors 16" still uses 16 colours, because value()
// looks at the overrides first.
bool CliOptions::useDefaults() const
{
    return m_parser.isSet(QStringLiteral("defaults"));
}

bool CliOptions::waitForSpace() const
{
    return m_parser.isSet(QStringLiteral("wait-for-space"));
}

int CliOptions::shardIndex() const
{
    return m_nShardIndex;
}

int CliOptions::shardCount() const
{
    return m_nShardCount;
}

// Empty means that the option was not given, since readRunName() refuses an empty name.
QString CliOptions::runName() const
{
    return m_parser.value(QStringLiteral("run-name"));
}

QString CliOptions::undoManifest() const
{
    return m_parser.value(QStringLiteral("undo"));
}

QHash<QString, QVariant> CliOptions::overrides() const
{
    return m_hashOverrides;
}

// With 128 colours stored, "--colors 64" gives 64, no option gives 128, and "--defaults" alone
// gives defaultValue.
QVariant CliOptions::value(const QSettings &store, const QString &key, const QVariant &defaultValue) const
{
    // The lookup tests whether the key is present, not what its value is, so an override of false
    // or 0 also wins over the store.
    const auto given = m_hashOverrides.constFind(key);
    if (given != m_hashOverrides.constEnd())
        return given.value();
    if (useDefaults())
        return defaultValue;
    // Sources are replaced only when the command line says so.
    if (key == QLatin1String(KeyOutput)
        && store.value(StoreGroup + key).toString()
               == ConversionOptions::outputName(ConversionOptions::Output::Replace))
        return defaultValue;
    // Overrides are held under the bare key, while stored settings need the group in front of it.
    return store.value(StoreGroup + key, defaultValue);
}
