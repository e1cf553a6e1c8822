#include "CliOptions.h"
#include "CliRun.h"
#include "ConversionOptions.h"
#include "PathCodec.h"
#include "ReplaceUndo.h"
#include "StderrFilter.h"
#include "TerminalProgress.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <QTranslator>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Qt's and the image libraries' notices would mix with the output of
// scripts; what matters about a file reaches its error text.
void discardMessage(QtMsgType, const QMessageLogContext &, const QString &) {}

void print(FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

// Started with standard input, output or error closed, the first files
// opened would take their numbers, and every line meant for the terminal
// would be written into a source or a result.
void fillClosedStandardStreams()
{
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF && ::open("/dev/null", O_RDWR) != fd)
            std::_Exit(125);
    }
}

int usageError(const CliOptions &options)
{
    print(StderrFilter::terminal(), QStringLiteral("lumo-png-cli: %1\n").arg(options.errorText()));
    print(StderrFilter::terminal(), options.usageText());
    return 2;
}

// Puts back the originals of a replacing batch: 0 when every file got its
// original again, 1 when a file was left alone or the record cannot be read.
int undo(const QString &manifest)
{
    const ReplaceUndo::Report report = ReplaceUndo::undo(QFileInfo(manifest).absoluteFilePath());
    if (!report.error.isEmpty()) {
        print(StderrFilter::terminal(), QStringLiteral("lumo-png-cli: %1\n").arg(TerminalProgress::printable(report.error)));
        return 1;
    }
    for (const ReplaceUndo::LeftAlone &file : report.leftAlone)
        print(StderrFilter::terminal(),
              QStringLiteral("lumo-png-cli: ")
                  + TerminalProgress::printable(QDir::toNativeSeparators(file.path) + QStringLiteral(": ") + file.why)
                  + '\n');
    print(stdout, QCoreApplication::translate("ReplaceUndo", "Originals put back: %1, left alone: %2")
                      .arg(report.restored.size())
                      .arg(report.leftAlone.size())
                      + '\n');
    return report.leftAlone.isEmpty() ? 0 : 1;
}

// The window's language: the one chosen in its settings, else the system's;
// English unless a catalogue exists for it.
void installTranslations(QCoreApplication &app, const QString &language)
{
    const QString code = language.section('_', 0, 0);
    for (const QString &catalogue : {QStringLiteral("qt_"), QStringLiteral("libs_"), QStringLiteral("lumo PNG_")}) {
        auto *translator = new QTranslator(&app);
        if (translator->load(QStringLiteral(":/Translations/") + catalogue + code))
            QCoreApplication::installTranslator(translator);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    fillClosedStandardStreams();
    const StderrFilter filter;
    qInstallMessageHandler(discardMessage);
    QCoreApplication app(argc, argv);
    // Before the first path is read: the arguments are decoded when asked for.
    PathCodec::installForLocale();
    QCoreApplication::setOrganizationName(QStringLiteral("Tarvell"));
    QCoreApplication::setApplicationName(QStringLiteral("lumo PNG"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LUMO_VERSION));

    // Only ever read: the window owns this store.
    const QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tarvell"),
                          QStringLiteral("lumo PNG"));
    const QString chosen = store.value(QStringLiteral("lumo PNG/KeyLanguage")).toString();
    installTranslations(app, chosen.isEmpty() ? QLocale::system().name() : chosen);

    CliOptions options;
    QFile standardInput;
    standardInput.open(stdin, QIODevice::ReadOnly);
    switch (options.parse(QCoreApplication::arguments(), &standardInput)) {
    case CliOptions::Outcome::Help:
        print(stdout, options.helpText());
        return 0;
    case CliOptions::Outcome::Version:
        print(stdout, CliOptions::versionText() + '\n');
        return 0;
    case CliOptions::Outcome::UsageError:
        return usageError(options);
    case CliOptions::Outcome::Undo:
        return undo(options.undoManifest());
    case CliOptions::Outcome::Run:
        break;
    }
    ConversionOptions conversion = ConversionOptions::fromSettings(
        [&](const QString &key, const QVariant &defaultValue) { return options.value(store, key, defaultValue); });
    if (!options.agreesWith(conversion))
        return usageError(options);
    if (conversion.destination.isEmpty())
        conversion.destination = ConversionOptions::defaultDestination();
    CliRun run(options, conversion);
    return run.exec();
}
