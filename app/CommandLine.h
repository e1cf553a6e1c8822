#pragma once

#include <QCoreApplication>
#include <QStringList>

#include <vector>

// lumo-png [OPTION...] [--] [PATH...], read before any window or bus is
// touched: --help and --version are answered here, Qt's own options go to
// Qt, any other option is a usage error, and everything after "--" is a
// path, even "-style" or "-x.png".
class CommandLine
{
    Q_DECLARE_TR_FUNCTIONS(CommandLine)

public:
    enum class Action { Run, Help, Version, UsageError };

    CommandLine(int argc, char **argv);

    Action action() const;
    // Prints the answer to a launch that opens no window and gives its exit status.
    int answer(const QString &version) const;
    static QString helpText();

    // The program name and Qt's options, for QApplication; they must outlive it.
    int &qtArgc();
    char **qtArgv();

    // The paths given, made absolute against the working folder.
    QStringList paths(const QString &workingFolder) const;

private:
    static bool isQtOption(const QString &name, bool *takesValue);

    Action m_action = Action::Run;
    QString m_strUnknown;
    int m_qtArgc = 0;
    std::vector<char *> m_qtArgv;
    QStringList m_lstPaths;
};
