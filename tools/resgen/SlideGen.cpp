// Makes the intro slides from renders of the real widgets, in every language
// of the slides. usage: lumo-slidegen RESOURCES_DIR LANGUAGE
#include "App.h"
#include "AppStyleSheet.h"
#include "HelpSlides.h"
#include "SlideShots.h"
#include "TranslationsManager.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// On the scale of 0 to 100 that QImage::save() takes.
const int kSlideQuality = 90;

} // namespace

// Returns 2 for wrong arguments, 1 if at least one slide could not be made and 0 if all were
// written.
int main(int argc, char *argv[])
{
    if (argc != 3) {
        fprintf(stderr, "usage: lumo-slidegen RESOURCES_DIR LANGUAGE\n");
        return 2;
    }
    // The builder's own settings and pictures are never touched.
    QTemporaryDir home;
    // These variables have to be set before the application object exists, so that paths derived
    // from them lead into the temporary folder from the start. QTemporaryDir removes that folder
    // when main() returns.
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (home.path() + "/.cache").toLocal8Bit());
    // If set, this could still name a folder in the real home.
    qunsetenv("XDG_PICTURES_DIR");

    QMWidgets::App app(argc, argv, QStringLiteral("Tarvell"), QStringLiteral("lumo PNG"));
    app.setApplicationVersion(QStringLiteral(LUMO_VERSION));
    const QString resources = QString::fromLocal8Bit(argv[1]) + '/';
    const QString language = QString::fromLocal8Bit(argv[2]);
    app.setValue(QMWidgets::TranslationsManager::kLanguageKey, language);
    app.setValue(QStringLiteral("KeyPlaySoundAfter"), false);
    app.setValue(QStringLiteral("KeyOpenFolderAfter"), false);
    app.setValue(QStringLiteral("DestinationPath"), home.path() + "/out/");
    QDir().mkpath(home.path() + "/out");
    QDir().mkpath(resources);
    app.setStyleSheet(appStyleSheet());
    app.language();

    const QVector<SlideShots::Shot> shots = SlideShots(home.path()).take();
    bool ok = true;
    for (int n = 1; n <= HelpSlides::kCount; ++n) {
        // The shots must come in slide order, at least kCount of them, since at() doesn't allow an
        // index out of range.
        const SlideShots::Shot &shot = shots.at(n - 1);
        const QString path = resources + QStringLiteral("Slide%1_%2.jpg").arg(n).arg(language);
        // A null shot is caught before draw(), which would divide by its width or height to scale
        // it.
        const bool made = !shot.image.isNull()
                          && HelpSlides::draw(n, language, shot.image, shot.spot).save(path, "JPG", kSlideQuality);
        if (!made) {
            fprintf(stderr, "lumo-slidegen: cannot make %s\n", qPrintable(QDir::toNativeSeparators(path)));
            // A failure is remembered but the loop goes on, so one run reports every slide that
            // fails.
            ok = false;
        }
    }
    return ok ? 0 : 1;
}
