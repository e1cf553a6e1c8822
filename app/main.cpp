#include "App.h"
#include "AppStyleSheet.h"
#include "CommandLine.h"
#include "MainPage.h"
#include "PathCodec.h"
#include "StartUp.h"
#include "StderrFilter.h"
#include "TranslationsManager.h"

#include <QDir>
#include <QIcon>
#include <QSettings>
#include <QTranslator>

namespace {

// --help, --version and usage errors need no display: answered in the
// chosen language before any window or bus is touched.
int answerWithoutWindow(const CommandLine &commandLine, int argc, char *argv[])
{
    QCoreApplication core(argc, argv);
    const QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tarvell"),
                          QStringLiteral("lumo PNG"));
    const QString chosen =
        store.value(QStringLiteral("lumo PNG/") + QMWidgets::TranslationsManager::kLanguageKey).toString();
    QTranslator translator;
    if (translator.load(QStringLiteral(":/Translations/lumo PNG_")
                        + QMWidgets::TranslationsManager::startLanguage(chosen)))
        QCoreApplication::installTranslator(&translator);
    return commandLine.answer(QStringLiteral(LUMO_VERSION));
}

} // namespace

int main(int argc, char *argv[])
{
    // libpng's own lines about broken files go into their error texts instead.
    const StderrFilter filter;
    // Paths after "--" must never reach Qt's option parsing.
    CommandLine commandLine(argc, argv);
    if (commandLine.action() != CommandLine::Action::Run)
        return answerWithoutWindow(commandLine, argc, argv);
    QMWidgets::App app(commandLine.qtArgc(), commandLine.qtArgv(), QStringLiteral("Tarvell"),
                       QStringLiteral("lumo PNG"));
    // Before the first path is read: names that are not UTF-8 open again.
    PathCodec::installForLocale();
    app.setApplicationVersion(QStringLiteral(LUMO_VERSION));
    app.setShortName(QStringLiteral("zerivov"));
    app.setPrivacyPolicyUrl(QString());
    app.setTagline(QStringLiteral("lumo PNG makes your PNG files smaller and keeps them looking the same."));
    app.setStyleSheet(appStyleSheet());
    app.setWindowIcon(QIcon(QStringLiteral(":/appicon.png")));
    // The catalogues must be installed before the window builds its texts.
    const QString language = app.language();

    StartUp startUp(commandLine.paths(QDir::currentPath()));
    if (startUp.handedOver())
        return 0;

    int exitCode = 0;
    {
        MainPage page;
        app.setHelpSlides(app.helpSlidePaths(language));
        app.setHelpVideoUrl(QString());
        app.setMainWidget(&page);
        page.setWindowTitle(QCoreApplication::applicationName());
        page.show();
        startUp.attach(&page);
        exitCode = app.exec();
    }
    return exitCode;
}
