#pragma once

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHash>
#include <QStringList>
#include <QVariant>

namespace QMWidgets {
class App;
}

// The command line of lumo-png-cli: what to convert, how to report it, and
// the conversion settings that replace the stored ones for this run only.
class CliOptions
{
    Q_DECLARE_TR_FUNCTIONS(CliOptions)
public:
    enum class Outcome { Run, Help, Version, UsageError };

    CliOptions();

    // arguments include the program name, as QCoreApplication::arguments().
    Outcome parse(const QStringList &arguments);

    QString errorText() const;
    QString helpText() const;
    // The usage line of the help and where to find the rest.
    QString usageText() const;
    static QString versionText();

    QStringList paths() const;
    bool quiet() const;
    bool json() const;
    bool useDefaults() const;
    // Settings key -> value given on the command line.
    QHash<QString, QVariant> overrides() const;

    // Makes the application answer with this run's values and never write
    // its settings store.
    void apply(QMWidgets::App &app) const;

private:
    bool fail(const QString &text);
    bool readSwitchPair(const QString &on, const QString &off, const QString &key);
    bool readNumber(const QString &name, int lowest, int highest, const QString &key);
    bool readDestination();

    QCommandLineParser m_parser;
    QString m_strError;
    QStringList m_lstPaths;
    QHash<QString, QVariant> m_hashOverrides;
};
