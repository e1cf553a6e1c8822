#pragma once

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHash>
#include <QStringList>
#include <QVariant>

class QIODevice;
struct ConversionOptions;
class QSettings;

// The command line of lumo-png-cli: what to convert, how to report it, how to
// share the batch out, and the conversion settings that replace the stored
// ones for this run only. Everything wrong with it is found here, before any
// batch starts.
class CliOptions
{
    Q_DECLARE_TR_FUNCTIONS(CliOptions)
public:
    enum class Outcome { Run, Help, Version, UsageError, Undo };

    CliOptions();

    // arguments include the program name, as QCoreApplication::arguments().
    // standardInput is read for "--files-from -".
    Outcome parse(const QStringList &arguments, QIODevice *standardInput = nullptr);

    // Options that hold only together with the stored settings: --target
    // needs the high-fidelity road, given or stored, --suffix results beside
    // their sources and --backup-dir replaced sources. Sets the error text.
    bool agreesWith(const ConversionOptions &conversion);

    QString errorText() const;
    QString helpText() const;
    // The usage line of the help and where to find the rest.
    QString usageText() const;
    static QString versionText();

    // The named paths followed by those of --files-from, absolute and clean.
    QStringList paths() const;
    bool quiet() const;
    bool json() const;
    bool useDefaults() const;
    bool waitForSpace() const;
    int shardIndex() const;
    int shardCount() const;
    QString runName() const;
    // The manifest given with --undo.
    QString undoManifest() const;
    // Settings key -> value given on the command line.
    QHash<QString, QVariant> overrides() const;

    // A setting for this run: the command line's value, else the stored one
    // (unless --defaults), else defaultValue. store is only read.
    QVariant value(const QSettings &store, const QString &key, const QVariant &defaultValue) const;

    // The non-blank entries of a path list: one per line, or NUL-separated.
    static QStringList readPathList(QIODevice &device, bool nulSeparated);

private:
    bool fail(const QString &text);
    bool readSwitchPair(const QString &on, const QString &off, const QString &key);
    bool readNumber(const QString &name, int lowest, int highest, const QString &key);
    bool readDestination();
    bool readRoad();
    bool readTarget();
    bool readIfDifferent();
    bool readKept();
    bool readOutput();
    bool readShard();
    bool readRunName();
    bool readPaths(QIODevice *standardInput);
    bool readFilesFrom(QIODevice *standardInput);

    QCommandLineParser m_parser;
    QString m_strError;
    QStringList m_lstPaths;
    QHash<QString, QVariant> m_hashOverrides;
    int m_nShardIndex = 0;
    int m_nShardCount = 1;
};
