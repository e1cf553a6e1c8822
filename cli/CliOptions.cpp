#include "CliOptions.h"

#include "App.h"
#include "ConversionSettings.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Dropped items carry absolute paths without a trailing "/": the folder rule
// names the folders it recreates after the last part of the dropped path.
QString absoluteClean(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

CliOptions::CliOptions()
{
    m_parser.setApplicationDescription(
        tr("Makes PNG files smaller by reducing their colours, with the settings of lumo PNG.\n"
           "Searches the given files and folders, converts every PNG file found into a new\n"
           "run folder under the destination and prints where that folder is."));
    m_parser.addHelpOption();
    m_parser.addVersionOption();
    m_parser.addOptions({
        {"colors", tr("Number of palette colours, 1 to 256."), tr("N")},
        {"scale", tr("Scale every image down to P percent, 1 to 100 (100 keeps the size)."), tr("P")},
        {"gray", tr("Turn the images gray.")},
        {"no-gray", tr("Keep the colours.")},
        {"dither", tr("Reduce with error-diffusion dithering.")},
        {"no-dither", tr("Reduce without dithering.")},
        {"structure", tr("Rebuild the folder structure of the given folders in the run folder.")},
        {"flat", tr("Put every file directly into the run folder.")},
        {"copy-text", tr("Copy the text files found along.")},
        {"copy-other", tr("Copy all other non-PNG content found along.")},
        {"dest", tr("Create the run folder under DIR."), tr("DIR")},
        {"defaults", tr("Ignore the stored settings and use the default ones.")},
        {{"q", "quiet"}, tr("Print errors only.")},
        {"json", tr("Print one JSON document with every file and the totals on standard output.")},
    });
    m_parser.addPositionalArgument(QStringLiteral("PATH"), tr("PNG files and folders to convert."),
                                   QStringLiteral("PATH..."));
}

CliOptions::Outcome CliOptions::parse(const QStringList &arguments)
{
    m_strError.clear();
    m_lstPaths.clear();
    m_hashOverrides.clear();

    if (!m_parser.parse(arguments)) {
        m_strError = m_parser.errorText();
        return Outcome::UsageError;
    }
    if (m_parser.isSet(QStringLiteral("help")))
        return Outcome::Help;
    if (m_parser.isSet(QStringLiteral("version")))
        return Outcome::Version;

    using namespace ConversionSettings;
    const bool valid = readNumber(QStringLiteral("colors"), 1, 256, QLatin1String(KeyQuality))
                       && readNumber(QStringLiteral("scale"), 1, 100, QLatin1String(KeyResize))
                       && readSwitchPair(QStringLiteral("gray"), QStringLiteral("no-gray"), QLatin1String(KeyDoGray))
                       && readSwitchPair(QStringLiteral("dither"), QStringLiteral("no-dither"),
                                         QLatin1String(KeyDithering))
                       && readSwitchPair(QStringLiteral("structure"), QStringLiteral("flat"),
                                         QLatin1String(KeyFolderStructureActive))
                       && readDestination();
    if (!valid)
        return Outcome::UsageError;
    if (m_parser.isSet(QStringLiteral("copy-text")))
        m_hashOverrides.insert(QLatin1String(KeyCopyTextssActive), true);
    if (m_parser.isSet(QStringLiteral("copy-other")))
        m_hashOverrides.insert(QLatin1String(KeyCopyEntireContentActive), true);

    for (const QString &path : m_parser.positionalArguments()) {
        if (path.isEmpty()) {
            fail(tr("An empty path was given."));
            return Outcome::UsageError;
        }
        m_lstPaths << absoluteClean(path);
    }
    if (m_lstPaths.isEmpty()) {
        fail(tr("No PNG file or folder given."));
        return Outcome::UsageError;
    }
    return Outcome::Run;
}

bool CliOptions::fail(const QString &text)
{
    m_strError = text;
    return false;
}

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

bool CliOptions::readNumber(const QString &name, int lowest, int highest, const QString &key)
{
    if (!m_parser.isSet(name))
        return true;
    bool ok = false;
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

bool CliOptions::readDestination()
{
    if (!m_parser.isSet(QStringLiteral("dest")))
        return true;
    const QString dest = m_parser.value(QStringLiteral("dest"));
    if (dest.isEmpty())
        return fail(tr("The option --dest needs a folder."));
    // The batch appends the run folder's name directly to the destination.
    QString folder = absoluteClean(dest);
    if (!folder.endsWith('/'))
        folder += '/';
    m_hashOverrides.insert(QLatin1String(ConversionSettings::DestinationPath), folder);
    return true;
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
    const QString program = QFileInfo(QCoreApplication::arguments().value(0)).fileName();
    return helpText().section('\n', 0, 0) + '\n'
           + tr("Run '%1 --help' for the options.").arg(program) + '\n';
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

bool CliOptions::useDefaults() const
{
    return m_parser.isSet(QStringLiteral("defaults"));
}

QHash<QString, QVariant> CliOptions::overrides() const
{
    return m_hashOverrides;
}

void CliOptions::apply(QMWidgets::App &app) const
{
    app.setStoreReadOnly(true);
    app.setStoredValuesIgnored(useDefaults());
    for (auto it = m_hashOverrides.constBegin(); it != m_hashOverrides.constEnd(); ++it)
        app.setTransientValue(it.key(), it.value());
}
