// Draws the application's pictures and help slides and synthesises its
// notification sound, so that every resource is our own.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextStream>

#include <cmath>

namespace {

const QStringList kKitImages = {
    "BrowseButton.png", "BrowseButton_hvr.png", "BrowseButton_chk.png", "BrowseButton_chk_hvr.png",
    "CheckBox_ch_prs.png", "PopupButton.png", "preview.png", "close.png",
    "panelbackground.png", "backgroundbar.png",
    "exportsettingsbutton.png", "exportsettingsbutton_hover.png", "spinbox_button2.png",
    "AppButton.png", "AppButton_hover.png", "MoreAppsButton.png", "MoreAppsButton_hover.png",
    "join.png", "join_hover.png", "RateButton.png", "RateButton_hover.png",
    "share.png", "share_hover.png", "Help.png", "Help_hover.png", "More.png", "More_hover.png"};
const QStringList kAppImages = {"app.png", "appicon.png"};

QImage placeholder(int w, int h, QColor c)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(c);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(0, 0, w, h), w / 6.0, h / 6.0);
    return img;
}

bool writeQrc(const QString &path, const QStringList &files)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QTextStream out(&f);
    out << "<RCC>\n  <qresource prefix=\"/\">\n";
    for (const QString &name : files)
        out << "    <file alias=\"" << name << "\">images/" << name << "</file>\n";
    out << "  </qresource>\n</RCC>\n";
    return true;
}

bool writeBell(const QString &path)
{
    const int rate = 44100;
    const int samples = rate;
    QByteArray pcm;
    pcm.resize(samples * 2);
    auto *data = reinterpret_cast<qint16 *>(pcm.data());
    for (int i = 0; i < samples; ++i) {
        const double t = double(i) / rate;
        const double env = std::exp(-4.0 * t);
        const double v = 0.6 * std::sin(2 * 3.14159265358979323846 * 880 * t) + 0.3 * std::sin(2 * 3.14159265358979323846 * 1760 * t);
        data[i] = qint16(qBound(-1.0, v * env, 1.0) * 20000);
    }
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    auto le32 = [&](quint32 v) { f.write(reinterpret_cast<const char *>(&v), 4); };
    auto le16 = [&](quint16 v) { f.write(reinterpret_cast<const char *>(&v), 2); };
    f.write("RIFF");
    le32(36 + pcm.size());
    f.write("WAVEfmt ");
    le32(16); le16(1); le16(1); le32(rate); le32(rate * 2); le16(2); le16(16);
    f.write("data");
    le32(pcm.size());
    f.write(pcm);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        fprintf(stderr, "usage: lumo-resgen GENERATED_DIR RESOURCES_DIR\n");
        return 2;
    }
    const QString genDir = QString::fromLocal8Bit(argv[1]);
    const QString resDir = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(genDir + "/images");
    QDir().mkpath(resDir);

    bool ok = true;
    for (const QString &name : kKitImages + kAppImages)
        ok &= placeholder(64, 64, QColor(0, 160, 0)).save(genDir + "/images/" + name);
    ok &= writeQrc(genDir + "/kit.qrc", kKitImages);
    ok &= writeQrc(genDir + "/appicons.qrc", kAppImages);
    ok &= writeBell(resDir + "/bell.wav");
    for (const char *lang : {"en", "de", "ru"})
        for (int n = 1; n <= 5; ++n)
            ok &= placeholder(800, 600, QColor(40, 40, 40)).save(resDir + QString("/Slide%1_%2.jpg").arg(n).arg(lang));
    return ok ? 0 : 1;
}
