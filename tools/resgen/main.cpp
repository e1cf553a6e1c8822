// Draws the application's pictures and icons and synthesises its
// notification sound, so that every resource is our own. The output is the
// same on every run: nothing depends on the clock or on random numbers.
#include "AppIcon.h"
#include "BellSound.h"
#include "KitImages.h"

#include <QDir>
#include <QGuiApplication>
#include <QSaveFile>
#include <QTextStream>

#include <cstdio>

namespace {

// Each name is used three times: to ask KitImages for the picture, as the file name, whose suffix
// selects the image format, and as the alias in kit.qrc.
const QStringList kKitImages = {
    "BrowseButton.png", "BrowseButton_hvr.png", "BrowseButton_chk.png", "BrowseButton_chk_hvr.png",
    "CheckBox_ch_prs.png", "PopupButton.png", "preview.png", "close.png",
    "panelbackground.png", "backgroundbar.png",
    "exportsettingsbutton.png", "exportsettingsbutton_hover.png", "spinbox_button2.png",
    "AppButton.png", "AppButton_hover.png", "MoreAppsButton.png", "MoreAppsButton_hover.png",
    "join.png", "join_hover.png", "RateButton.png", "RateButton_hover.png",
    "share.png", "share_hover.png", "Help.png", "Help_hover.png", "More.png", "More_hover.png"};
// Both names receive the same 256 pixel drawing.
const QStringList kAppImages = {"app.png", "appicon.png"};
// The icon theme's usual sizes.
const QList<int> kIconSizes = {16, 22, 24, 32, 48, 64, 128, 256, 512};

// Lists each file under its bare name, so images/close.png is reached as :/close.png. Paths are
// relative to the .qrc file, which therefore has to sit beside the images folder. Names go in
// unescaped and must hold no XML special characters.
bool writeQrc(const QString &path, const QStringList &files)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QTextStream out(&f);
    out << "<RCC>\n  <qresource prefix=\"/\">\n";
    for (const QString &name : files)
        out << "    <file alias=\"" << name << "\">images/" << name << "</file>\n";
    out << "  </qresource>\n</RCC>\n";
    // The stream buffers its text, so it must be flushed before commit() puts the finished file in
    // place.
    out.flush();
    return f.commit();
}

// Hands the result back so that callers can fold it into one flag.
bool report(bool ok, const QString &path)
{
    if (!ok)
        fprintf(stderr, "lumo-resgen: cannot write %s\n", qPrintable(QDir::toNativeSeparators(path)));
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    // Built before the count is checked, because Qt removes the options it knows, such as
    // -platform, from argc and argv.
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        fprintf(stderr, "usage: lumo-resgen GENERATED_DIR RESOURCES_DIR\n");
        return 2;
    }
    const QString imageDir = QString::fromLocal8Bit(argv[1]) + "/images/";
    const QString genDir = QString::fromLocal8Bit(argv[1]) + "/";
    const QString resDir = QString::fromLocal8Bit(argv[2]) + "/";
    QDir().mkpath(imageDir);
    QDir().mkpath(resDir);

    bool ok = true;
    // &= does not short-circuit, so one failed write neither stops the rest nor hides their
    // messages.
    for (const QString &name : kKitImages)
        ok &= report(KitImages::image(name).save(imageDir + name), imageDir + name);
    const QImage icon = AppIcon::draw(256);
    for (const QString &name : kAppImages)
        ok &= report(icon.save(imageDir + name), imageDir + name);
    for (int size : kIconSizes) {
        // arg() replaces both %1 marks: 48 gives icons/hicolor/48x48/apps/.
        const QString folder = genDir + QString("icons/hicolor/%1x%1/apps/").arg(size);
        QDir().mkpath(folder);
        // Drawn anew for each size rather than scaled from the large icon.
        ok &= report(AppIcon::draw(size).save(folder + "lumo-png.png"), folder + "lumo-png.png");
    }
    ok &= report(writeQrc(genDir + "kit.qrc", kKitImages), genDir + "kit.qrc");
    ok &= report(writeQrc(genDir + "appicons.qrc", kAppImages), genDir + "appicons.qrc");
    ok &= report(BellSound::writeWave(resDir + "bell.wav"), resDir + "bell.wav");
    // A failed write exits with 1, wrong usage with 2, so a build step can tell them apart.
    return ok ? 0 : 1;
}
