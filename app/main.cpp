#include "App.h"
#include "AppStyleSheet.h"
#include "MainPage.h"

#include <QIcon>

int main(int argc, char *argv[])
{
    QMWidgets::App app(argc, argv, QStringLiteral("Tarvell"), QStringLiteral("lumo PNG"));
    app.setApplicationVersion(QStringLiteral("1.0.2"));
    app.setShortName(QStringLiteral("zerivov"));
    app.setPrivacyPolicyUrl(QString());
    app.setTagline(QStringLiteral("lumo PNG makes your PNG files smaller and keeps them looking the same."));
    app.setStyleSheet(appStyleSheet());
    app.setWindowIcon(QIcon(QStringLiteral(":/appicon.png")));
    // The catalogues must be installed before the window builds its texts.
    const QString language = app.language();

    int exitCode = 0;
    {
        MainPage page;
        app.setHelpSlides(app.helpSlidePaths(language));
        app.setHelpVideoUrl(QString());
        app.setMainWidget(&page);
        page.setWindowTitle(QCoreApplication::applicationName());
        page.show();
        exitCode = app.exec();
    }
    return exitCode;
}
