#include "App.h"
#include "CliOptions.h"
#include "CliRun.h"

#include <cstdio>

namespace {

void discardMessage(QtMsgType, const QMessageLogContext &, const QString &) {}

void print(FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
}

} // namespace

int main(int argc, char *argv[])
{
    // Qt's own notices would mix with the output of scripts.
    qInstallMessageHandler(discardMessage);
    // Runs on servers without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QMWidgets::App app(argc, argv, QStringLiteral("Tarvell"), QStringLiteral("lumo PNG"));
    app.setApplicationVersion(QStringLiteral("1.0.2"));

    CliOptions options;
    switch (options.parse(app.arguments())) {
    case CliOptions::Outcome::Help:
        print(stdout, options.helpText());
        return 0;
    case CliOptions::Outcome::Version:
        print(stdout, CliOptions::versionText() + '\n');
        return 0;
    case CliOptions::Outcome::UsageError:
        print(stderr, QStringLiteral("lumo-png-cli: %1\n").arg(options.errorText()));
        print(stderr, options.usageText());
        return 2;
    case CliOptions::Outcome::Run:
        break;
    }
    options.apply(app);
    // The window's language; choosing it writes nothing, the store is read-only now.
    app.language();
    CliRun run(options);
    return run.exec();
}
