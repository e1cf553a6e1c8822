#pragma once

#include <QStringList>

#include <vector>

// lumo-png [--] [PATH...]: what comes before "--" goes to Qt, which takes its
// own options out; everything after "--" is a path, even "-style" or "-x.png".
class CommandLine
{
public:
    CommandLine(int argc, char **argv);

    // The arguments for QApplication; they must outlive it.
    int &qtArgc();
    char **qtArgv();

    // Absolute paths: the arguments Qt left over (without the program name)
    // followed by those after "--".
    QStringList paths(const QStringList &leftByQt, const QString &workingFolder) const;

private:
    int m_qtArgc = 0;
    std::vector<char *> m_qtArgv;
    QStringList m_lstAfterEnd;
};
