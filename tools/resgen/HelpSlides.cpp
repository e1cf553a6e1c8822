/*
 * Composes a slide from a widget render on the left and a numbered title with its caption on the
 * right. draw() paints the background first, then hands its painter to paintShot() and
 * paintText(), which set the pens and brushes they need themselves. The wording comes from tables
 * indexed by slide number and by the language's position in languages(), so the order of that list
 * and of the table columns must agree. Long translations are shrunk step by step to fit their
 * boxes.
 */
#include "HelpSlides.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

namespace {

const int kWidth = 800;
const int kHeight = 600;
const QColor kGreen(0, 190, 0);
const QString kFamily = QStringLiteral("DejaVu Sans");
// The dialog shows a slide at about half its size: 26 pixels read as 13.
const double kBodySize = 26;
// The caption never shrinks below this, even if it then overflows its box.
const double kLeastBodySize = 23;
// The shot ends at x = 444 and the text starts at 468, which leaves a gutter of 24, the same as
// the margin round the shot.
const QRectF kShotArea(24, 24, 420, 552);
const QRectF kTextColumn(468, 40, 308, 500);

QFont font(double pixelSize, bool bold = false)
{
    // Sizes are in pixels, not points, so a slide looks the same whatever the screen resolution.
    // They are rounded to whole pixels: 25.5 still gives a 26 pixel font.
    QFont f(kFamily);
    f.setPixelSize(qRound(pixelSize));
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

int languageIndex(const QString &language)
{
    // An unknown language falls back to index 0, English, instead of failing.
    const int i = HelpSlides::languages().indexOf(language);
    return i < 0 ? 0 : i;
}

// The largest size, not below least, at which text fits the box.
double fittingSize(const QString &text, const QRectF &box, double size, double least, bool bold)
{
    // The text is measured with the same word wrap that is used to paint it, and only its height
    // is compared. The loop ends at the lower limit whether or not the text fits by then.
    while (size > least
           && QFontMetricsF(font(size, bold)).boundingRect(box, Qt::TextWordWrap, text).height() > box.height())
        size -= 0.5;
    return size;
}

} // namespace

QStringList HelpSlides::languages()
{
    // The position of a code here selects the column in the tables of title() and body(). A new
    // language needs an entry at the same position in every row of both.
    return {QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("ru")};
}

QString HelpSlides::title(int number, const QString &language)
{
    static const QStringList titles[kCount] = {
        {"Add your PNG files", "PNG-Dateien hinzufügen", "Добавьте PNG-файлы"},
        {"Choose the settings", "Einstellungen wählen", "Выберите настройки"},
        {"Press Compress", "Auf „Compress“ klicken", "Нажмите «Compress»"},
        {"Watch the progress", "Den Fortschritt verfolgen", "Следите за ходом работы"},
        {"Find the results", "Die Ergebnisse finden", "Найдите результаты"},
    };
    // Slides are numbered from 1, so the number must lie between 1 and kCount; it isn't checked
    // here.
    return titles[number - 1][languageIndex(language)];
}

QString HelpSlides::body(int number, const QString &language)
{
    static const QStringList bodies[kCount] = {
        {"Drop PNG files and whole folders onto the window, or press Ctrl+O to choose a folder. "
         "Subfolders are searched too.",
         "Ziehen Sie PNG-Dateien und ganze Ordner auf das Fenster oder wählen Sie mit Strg+O einen "
         "Ordner. Unterordner werden mit durchsucht.",
         "Перетащите PNG-файлы и целые папки в окно или выберите папку клавишами Ctrl+O. "
         "Вложенные папки тоже просматриваются."},
        {"The gear button beside Compress opens the settings: the number of colours, the "
         "dithering, and what happens after the batch.",
         "Die Zahnrad-Schaltfläche neben „Compress“ öffnet die Einstellungen: Anzahl der Farben, "
         "Dithering und was nach dem Stapel geschieht.",
         "Кнопка с шестерёнкой рядом с «Compress» открывает настройки: число цветов, дизеринг и "
         "действия после обработки."},
        {"One click turns every image of the list into a smaller PNG file with a colour palette.",
         "Ein Klick wandelt alle Bilder der Liste in kleinere PNG-Dateien mit Farbpalette um.",
         "Один щелчок — и все изображения из списка превращаются в компактные PNG-файлы с палитрой."},
        {"The batch window shows the current image, the files done and the sizes before and after. "
         "You can pause or stop at any time.",
         "Das Fenster zeigt das aktuelle Bild, die fertigen Dateien und die Größen vorher und "
         "nachher. Sie können jederzeit anhalten oder abbrechen.",
         "Окно обработки показывает текущее изображение, число готовых файлов и размеры до и после. "
         "Работу можно приостановить или остановить в любой момент."},
        {"When the batch is done, a new folder named by date and time holds the smaller files in "
         "the destination folder. Your originals stay untouched.",
         "Nach dem Stapel liegen die kleineren Dateien in einem neuen Ordner im Zielordner, benannt "
         "nach Datum und Uhrzeit. Ihre Originale bleiben unverändert.",
         "После обработки уменьшенные файлы лежат в новой папке внутри папки назначения, названной по "
         "дате и времени. Исходные файлы остаются без изменений."},
    };
    return bodies[number - 1][languageIndex(language)];
}

QImage HelpSlides::draw(int number, const QString &language, const QImage &shot, const QRect &spot)
{
    QImage slide(kWidth, kHeight, QImage::Format_RGB32);
    QPainter p(&slide);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QLinearGradient background(0, 0, 0, kHeight);
    background.setColorAt(0, QColor(66, 66, 66));
    background.setColorAt(1, QColor(26, 26, 26));
    // A new QImage has undefined pixels, so this fill has to cover the whole slide before anything
    // else is painted.
    p.fillRect(QRect(0, 0, kWidth, kHeight), background);
    p.fillRect(QRect(0, 0, kWidth, 4), kGreen);
    paintShot(p, shot, spot);
    paintText(p, number, language);
    return slide;
}

void HelpSlides::paintShot(QPainter &p, const QImage &shot, const QRect &spot)
{
    // The shot keeps its proportions and is centred in its area. A shot of 840 by 552 becomes 420
    // by 276 and is placed at (24, 162).
    const QSizeF size = QSizeF(shot.size()).scaled(kShotArea.size(), Qt::KeepAspectRatio);
    const QRectF place(kShotArea.center().x() - size.width() / 2, kShotArea.center().y() - size.height() / 2,
                       size.width(), size.height());
    p.setPen(Qt::NoPen);
    // Six translucent rectangles, each smaller than the one before, add up to a soft shadow that
    // is darkest in the middle. The largest reaches 3 pixels past the shot on the left, 9 on the
    // right and 11 below. It must be painted before the shot, which covers most of it.
    for (int i = 6; i >= 1; --i) {
        p.setBrush(QColor(0, 0, 0, 16));
        p.drawRoundedRect(place.adjusted(-i + 3, -i + 5, i + 3, i + 5), i, i);
    }
    p.drawImage(place, shot);
    p.setPen(QPen(QColor(130, 130, 130), 1));
    p.setBrush(Qt::NoBrush);
    // Moved out by half a pixel, the one pixel frame runs just outside the shot instead of over
    // its edge.
    p.drawRect(place.adjusted(-0.5, -0.5, 0.5, 0.5));
    if (spot.isEmpty())
        return;
    // One factor serves both axes because the proportions were kept. At a factor of 0.5, a control
    // at x = 100 in the shot is ringed from 50 pixels right of the shot's left edge, less the
    // margin of 5.
    const double scale = size.width() / shot.width();
    const QRectF ring(place.x() + spot.x() * scale, place.y() + spot.y() * scale, spot.width() * scale,
                      spot.height() * scale);
    p.setPen(QPen(QColor(40, 230, 40), 4));
    p.drawRoundedRect(ring.adjusted(-5, -5, 5, 5), 8, 8);
}

void HelpSlides::paintText(QPainter &p, int number, const QString &language)
{
    const QPointF badge(kTextColumn.x() + 28, kTextColumn.y() + 28);
    QLinearGradient green(0, badge.y() - 28, 0, badge.y() + 28);
    green.setColorAt(0, QColor(40, 220, 40));
    green.setColorAt(1, QColor(0, 140, 0));
    p.setPen(QPen(QColor(0, 90, 0), 2));
    p.setBrush(green);
    p.drawEllipse(badge, 28, 28);
    p.setPen(Qt::white);
    p.setFont(font(30, true));
    p.drawText(QRectF(badge.x() - 28, badge.y() - 28, 56, 56), Qt::AlignCenter, QString::number(number));

    // The title box spans y 116 to 212 and the caption box 228 to 540, which keeps both clear of
    // the badge above and the dots at 564.
    const QRectF titleBox(kTextColumn.x(), kTextColumn.y() + 76, kTextColumn.width(), 96);
    const QString heading = title(number, language);
    // The heading may shrink from 36 to 28 pixels; it is painted with the white pen set for the
    // badge number.
    p.setFont(font(fittingSize(heading, titleBox, 36, 28, true), true));
    p.drawText(titleBox, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, heading);

    const QRectF bodyBox(kTextColumn.x(), titleBox.bottom() + 16, kTextColumn.width(),
                         kTextColumn.bottom() - titleBox.bottom() - 16);
    const QString text = body(number, language);
    p.setFont(font(fittingSize(text, bodyBox, kBodySize, kLeastBodySize, false)));
    p.setPen(QColor(225, 225, 225));
    p.drawText(bodyBox, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);

    for (int i = 1; i <= kCount; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(i == number ? kGreen : QColor(110, 110, 110));
        // Subtracting 3, the middle of five slides, centres the row: the dots lie at -48, -24, 0,
        // 24 and 48 from the column's centre. This offset has to change along with kCount.
        p.drawEllipse(QPointF(kTextColumn.center().x() + (i - 3) * 24, kHeight - 36), 6, 6);
    }
}
