/*
 * Sorts the launch arguments once, in the constructor, into Qt's options, paths and an action; the
 * other methods just read the outcome. Callers look at action() first: for anything but Run the
 * sorting stopped early, so the Qt arguments and the paths are incomplete and answer() is the
 * method to call. The Qt argument list holds the pointers from argv itself, not copies, so argv
 * has to stay valid as long as the list is used.
 */
#include "CommandLine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstring>

namespace {

// Flushes at once, so the text is out even if the process ends right after. The converted bytes
// are a temporary that lives until fputs returns, which is long enough for the pointer taken from
// it.
void print(FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

} // namespace

// One pass from left to right, where the first argument that settles the action ends the reading:
// "--help --bogus" is Help, "--bogus --help" is a usage error. argv[0] is taken without a check,
// so argc must be at least 1.
CommandLine::CommandLine(int argc, char **argv)
{
    m_qtArgv.push_back(argv[0]);
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        const QString arg = QFile::decodeName(argv[i]);
        // A single dash is taken as a path, and so is an empty argument, which paths() drops
        // later.
        if (!arg.startsWith('-') || arg == QLatin1String("-")) {
            m_lstPaths << arg;
            continue;
        }
        // One or two dashes are the same, and the name ends at the first equals sign:
        // "--style=fusion" and "-style" both give "style".
        const QString name = arg.mid(arg.startsWith(QLatin1String("--")) ? 2 : 1).section('=', 0, 0);
        bool takesValue = false;
        if (name == QLatin1String("help") || name == QLatin1String("h") || name == QLatin1String("?")) {
            // Leaves before the Qt list is closed, so m_qtArgc stays 0 and the list has no null at
            // its end.
            m_action = Action::Help;
            return;
        }
        if (name == QLatin1String("version") || name == QLatin1String("v")) {
            m_action = Action::Version;
            return;
        }
        if (!isQtOption(name, &takesValue)) {
            m_action = Action::UsageError;
            // The whole argument is kept, dashes and any "=value" included, so the message shows
            // what was typed.
            m_strUnknown = arg;
            return;
        }
        m_qtArgv.push_back(argv[i]);
        // An option written apart from its value takes the next argument along, whatever that is.
        // Without this, "offscreen" in "-platform offscreen" would be read as a path. With
        // "-platform=offscreen" the value is already inside, and an option at the very end goes to
        // Qt without one.
        if (takesValue && !arg.contains('=') && i + 1 < argc)
            m_qtArgv.push_back(argv[++i]);
    }
    // The step before the loop passes over the "--". If there was none, i goes from argc to argc +
    // 1 and the loop does not run.
    for (++i; i < argc; ++i)
        m_lstPaths << QFile::decodeName(argv[i]);
    // Counted before the closing null is added, as main() has it: "lumo-png -style fusion a.png"
    // gives a count of 3 and four entries, with a.png among the paths.
    m_qtArgc = int(m_qtArgv.size());
    m_qtArgv.push_back(nullptr);
}

// Expects the name without dashes and "=value", and compares with upper and lower case kept apart.
// takesValue is written in every case, so it is false for an unknown name.
bool CommandLine::isQtOption(const QString &name, bool *takesValue)
{
    // An option belongs in the list that fits how Qt reads it: here, the argument after it is
    // swallowed as its value; in the other list, that argument is read on its own and may become a
    // path.
    static const QStringList withValue = {"platform", "platformpluginpath", "platformtheme", "plugin", "display",
                                          "geometry", "qwindowgeometry", "qwindowicon", "qwindowtitle", "title",
                                          "name", "session", "style", "stylesheet", "visual", "fontengine"};
    static const QStringList alone = {"reverse", "widgetcount", "nograb", "dograb", "sync", "testability"};
    *takesValue = withValue.contains(name);
    return *takesValue || alone.contains(name);
}

CommandLine::Action CommandLine::action() const
{
    return m_action;
}

QString CommandLine::helpText()
{
    return tr("Usage: lumo-png [OPTION...] [--] [PATH...]\n"
                      "Opens the lumo PNG window with the PNG files and folders given, or hands them to the\n"
                      "window already open. Everything after \"--\" is a path.\n"
                      "\n"
                      "  -h, --help     show this help\n"
                      "  -v, --version  show the version\n"
                      "\n"
                      "Qt's own options (-platform, -style, -reverse, ...) are taken too. Batches without a\n"
                      "window: lumo-png-cli.\n");
}

// Run prints nothing and also gives 0, so the status alone does not tell whether the launch has
// been answered.
int CommandLine::answer(const QString &version) const
{
    switch (m_action) {
    case Action::Help:
        print(stdout, helpText());
        return 0;
    case Action::Version:
        print(stdout, QStringLiteral("lumo PNG %1\n").arg(version));
        return 0;
    // Goes to stderr with status 2, so a script reading stdout does not take the message for
    // output and can tell the failure from an answer.
    case Action::UsageError:
        print(stderr, tr("lumo-png: unknown option '%1'\nRun 'lumo-png --help' for the options; "
                                 "put \"--\" before a path that begins with a dash.\n")
                          .arg(m_strUnknown));
        return 2;
    // Listed by name instead of a default, so a compiler that checks switches can point here when
    // an action is added.
    case Action::Run:
        break;
    }
    return 0;
}

// A reference to the member, because QApplication takes the count by reference and lowers it as it
// removes the options it has used.
int &CommandLine::qtArgc()
{
    return m_qtArgc;
}

// Points into the vector's own storage. It stays valid because the constructor alone adds entries;
// adding one later could move the storage under QApplication.
char **CommandLine::qtArgv()
{
    return m_qtArgv.data();
}

// With the folder "/home/u", "a/../b.png" becomes "/home/u/b.png", and a path that is already
// absolute keeps its place. Cleaning works on the text alone: it neither follows links nor checks
// that the file exists. The folder is a parameter so that paths can be resolved for a process
// whose own working folder differs.
QStringList CommandLine::paths(const QString &workingFolder) const
{
    const QDir folder(workingFolder);
    QStringList absolute;
    // An empty path would resolve to the working folder itself and open all of it, so it is left
    // out.
    for (const QString &path : m_lstPaths)
        if (!path.isEmpty())
            absolute << QDir::cleanPath(folder.absoluteFilePath(path));
    return absolute;
}
