// Writes small crops of the pictures in a folder as fuzzer seeds: a few
// tiles of each picture, each in true colour, indexed and gray.
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QRect>

#include <cstdio>

namespace {

// Six rectangles, each of three sizes at the top left corner and around the middle, cut to the
// picture. For a 20 x 20 picture the 31 x 17 tile becomes 20 x 17 in both places, at y 0 and y 2.
QVector<QRect> tiles(const QSize &size)
{
    const QVector<QSize> sizes = {{8, 8}, {16, 16}, {31, 17}};
    QVector<QRect> rects;
    for (const QSize &tile : sizes) {
        rects << QRect(QPoint(0, 0), tile).intersected(QRect(QPoint(0, 0), size));
        // Where the tile is larger than the picture the offset would be negative; qMax() holds it
        // at 0.
        const QPoint middle(qMax(0, size.width() / 2 - tile.width() / 2), qMax(0, size.height() / 2 - tile.height() / 2));
        rects << QRect(middle, tile).intersected(QRect(QPoint(0, 0), size));
    }
    return rects;
}

// Returns the number of files saved, at most 18 (six tiles in three forms), and 0 for a picture
// that cannot be loaded.
int writeSeeds(const QString &file, const QDir &out)
{
    const QImage picture(file);
    if (picture.isNull())
        return 0;
    const QString base = QFileInfo(file).completeBaseName();
    int written = 0;
    int n = 0;
    for (const QRect &rect : tiles(picture.size())) {
        const QImage crop = picture.copy(rect);
        const QVector<QImage> forms = {crop, crop.convertToFormat(QImage::Format_Indexed8),
                                       crop.convertToFormat(QImage::Format_Grayscale8)};
        for (const QImage &form : forms) {
            // The number advances even when a save fails, so it stays tied to tile and form: 4 is
            // the indexed form of the second tile.
            if (form.save(out.filePath(QStringLiteral("%1-%2.png").arg(base).arg(n++)), "png"))
                ++written;
        }
    }
    return written;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "Usage: lumo-fuzz-seeds PICTURES_FOLDER SEED_FOLDER\n");
        return 2;
    }
    const QDir pictures(args.at(1));
    // If the folder cannot be made, the saves fail, the count stays 0 and the program ends with 1.
    QDir().mkpath(args.at(2));
    const QDir out(args.at(2));
    int written = 0;
    for (const QString &name : pictures.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name))
        written += writeSeeds(pictures.filePath(name), out);
    std::printf("%d seeds written\n", written);
    return written > 0 ? 0 : 1;
}
