#include "CommandLine.h"

#include <QDir>
#include <QFile>

#include <cstring>

CommandLine::CommandLine(int argc, char **argv)
{
    int i = 0;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i)
        m_qtArgv.push_back(argv[i]);
    m_qtArgc = int(m_qtArgv.size());
    m_qtArgv.push_back(nullptr);
    for (++i; i < argc; ++i)
        m_lstAfterEnd << QFile::decodeName(argv[i]);
}

int &CommandLine::qtArgc()
{
    return m_qtArgc;
}

char **CommandLine::qtArgv()
{
    return m_qtArgv.data();
}

QStringList CommandLine::paths(const QStringList &leftByQt, const QString &workingFolder) const
{
    const QDir folder(workingFolder);
    QStringList absolute;
    for (const QString &path : leftByQt.mid(1) + m_lstAfterEnd)
        if (!path.isEmpty())
            absolute << QDir::cleanPath(folder.absoluteFilePath(path));
    return absolute;
}
