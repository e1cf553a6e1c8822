#include "HelpSlides.h"

#include "AppIcon.h"
#include "Glyphs.h"
#include "KitImages.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QHash>
#include <QLinearGradient>
#include <QLocale>
#include <QPainter>
#include <QRadialGradient>

namespace {

const int kWidth = 800;
const int kHeight = 600;
const QColor kGreen(0, 190, 0);
const QString kFamily = QStringLiteral("DejaVu Sans");

QFont font(double pixelSize, bool bold = false)
{
    QFont f(kFamily);
    f.setPixelSize(qRound(pixelSize));
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

int languageIndex(const QString &language)
{
    const int i = HelpSlides::languages().indexOf(language);
    return i < 0 ? 0 : i;
}

// A small landscape, varied by hue, standing in for the user's pictures.
QImage miniPicture(int width, int height, int variant)
{
    QImage img(width, height, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(width / 100.0, height / 100.0);
    const int hue = (200 + variant * 67) % 360;
    QLinearGradient sky(0, 0, 0, 100);
    sky.setColorAt(0, QColor::fromHsv(hue, 170, 210));
    sky.setColorAt(1, QColor::fromHsv((hue + 40) % 360, 90, 250));
    p.fillRect(QRectF(0, 0, 100, 100), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 220, 90));
    const double sun = 13.0 * qMin(width, height) / 100.0;
    p.drawEllipse(QPointF(70 - variant * 9 % 40, 30), sun * 100.0 / width, sun * 100.0 / height);
    p.setBrush(QColor::fromHsv((hue + 150) % 360, 160, 150));
    QPainterPath hill;
    hill.moveTo(0, 100);
    hill.lineTo(0, 70);
    hill.cubicTo(30, 45 + variant * 5 % 20, 60, 85, 100, 60);
    hill.lineTo(100, 100);
    hill.closeSubpath();
    p.drawPath(hill);
    return img;
}

void shadow(QPainter &p, const QRectF &r, double radius)
{
    p.setPen(Qt::NoPen);
    for (int i = 6; i >= 1; --i) {
        p.setBrush(QColor(0, 0, 0, 14));
        p.drawRoundedRect(r.adjusted(-i + 3, -i + 5, i + 3, i + 5), radius + i, radius + i);
    }
}

// A desktop window with a title bar; returns the client area.
QRectF window(QPainter &p, const QRectF &r, const QString &title)
{
    shadow(p, r, 6);
    p.setPen(QPen(QColor(130, 130, 130), 1.5));
    p.setBrush(QColor(51, 51, 51));
    p.drawRoundedRect(r, 6, 6);
    const QRectF bar(r.x() + 1, r.y() + 1, r.width() - 2, 24);
    QLinearGradient fill(bar.topLeft(), bar.bottomLeft());
    fill.setColorAt(0, QColor(64, 64, 64));
    fill.setColorAt(1, QColor(32, 32, 32));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    QPainterPath top;
    top.addRoundedRect(bar, 5, 5);
    top.addRect(bar.adjusted(0, 12, 0, 0));
    p.drawPath(top.simplified());
    p.setFont(font(12, true));
    p.setPen(QColor(225, 225, 225));
    p.drawText(bar.adjusted(10, 0, -50, 0), Qt::AlignVCenter | Qt::AlignLeft, title);
    const QColor buttons[] = {QColor(90, 90, 90), QColor(90, 90, 90), QColor(200, 60, 60)};
    for (int i = 0; i < 3; ++i) {
        p.setBrush(buttons[i]);
        p.drawEllipse(QPointF(bar.right() - 12 - (2 - i) * 16, bar.center().y()), 5, 5);
    }
    return QRectF(r.x() + 1, bar.bottom(), r.width() - 2, r.bottom() - bar.bottom() - 1);
}

void pngFile(QPainter &p, const QRectF &r, int variant)
{
    const double fold = r.width() * 0.28;
    QPainterPath page;
    page.moveTo(r.topLeft());
    page.lineTo(r.right() - fold, r.top());
    page.lineTo(r.right(), r.top() + fold);
    page.lineTo(r.bottomRight());
    page.lineTo(r.bottomLeft());
    page.closeSubpath();
    shadow(p, r, 2);
    p.setPen(QPen(QColor(150, 150, 150), 1.2));
    p.setBrush(QColor(245, 245, 245));
    p.drawPath(page);
    p.setBrush(QColor(200, 200, 200));
    p.drawPolygon(QPolygonF({QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold),
                             QPointF(r.right(), r.top() + fold)}));
    const QRectF pic(r.x() + r.width() * 0.14, r.y() + r.height() * 0.26, r.width() * 0.72, r.height() * 0.42);
    p.drawImage(pic, miniPicture(int(pic.width()) * 2, int(pic.height()) * 2, variant));
    const QRectF label(r.x() + r.width() * 0.14, r.y() + r.height() * 0.74, r.width() * 0.72, r.height() * 0.17);
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawRoundedRect(label, 2, 2);
    p.setPen(Qt::white);
    p.setFont(font(label.height() * 0.78, true));
    p.drawText(label, Qt::AlignCenter, QStringLiteral("PNG"));
}

void folder(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(QColor(120, 80, 10), 1.2));
    p.setBrush(QColor(200, 150, 50));
    p.drawPath(Glyphs::fitted(Glyphs::folderBack(), r));
    QLinearGradient front(r.topLeft(), r.bottomLeft());
    front.setColorAt(0, QColor(255, 215, 110));
    front.setColorAt(1, QColor(235, 175, 60));
    p.setBrush(front);
    p.drawPath(Glyphs::fitted(Glyphs::folderFront(), r));
}

void cursor(QPainter &p, const QPointF &tip, double size = 40)
{
    const QRectF box(tip.x() - size * 0.2, tip.y() - size * 0.04, size, size);
    p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawPath(Glyphs::fitted(Glyphs::pointer(), box));
}

void clickRings(QPainter &p, const QPointF &centre)
{
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 3; ++i) {
        p.setPen(QPen(QColor(120, 255, 120, 200 - i * 60), 2.5));
        p.drawEllipse(centre, 12.0 + i * 9, 12.0 + i * 9);
    }
}

void arrow(QPainter &p, const QPointF &from, const QPointF &via, const QPointF &to)
{
    QPainterPath path;
    path.moveTo(from);
    path.quadTo(via, to);
    p.setPen(QPen(kGreen, 6, Qt::DashLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    QLineF direction(to, via);
    direction.setLength(24);
    QLineF left = direction, right = direction;
    left.setAngle(direction.angle() + 28);
    right.setAngle(direction.angle() - 28);
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawPolygon(QPolygonF({to, left.p2(), right.p2()}));
}

void pushButton(QPainter &p, const QRectF &r, const QString &text, const QColor &top, const QColor &middle,
                const QColor &border, double textSize)
{
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    fill.setColorAt(0, top);
    fill.setColorAt(0.6, middle);
    fill.setColorAt(0.9, top);
    p.setPen(QPen(border, 1.5));
    p.setBrush(fill);
    p.drawRoundedRect(r, 5, 5);
    p.setPen(Qt::white);
    p.setFont(font(textSize, true));
    p.drawText(r, Qt::AlignCenter, text);
}

void compressButton(QPainter &p, const QRectF &r, double textSize)
{
    pushButton(p, r, QStringLiteral("Compress"), QColor(0, 200, 0), QColor(0, 150, 0), QColor(0, 110, 0), textSize);
}

void menuBar(QPainter &p, const QRectF &r)
{
    p.drawImage(r, KitImages::menuBarBackground());
    const double faceW = r.height() * 55 / 35;
    p.drawImage(QRectF(r.x() + 2, r.y(), faceW, r.height()), KitImages::image(QStringLiteral("AppButton.png")));
    const QStringList right = {"RateButton.png", "share.png", "Help.png", "More.png"};
    for (int i = 0; i < right.size(); ++i)
        p.drawImage(QRectF(r.right() - (right.size() - i) * faceW, r.y(), faceW, r.height()),
                    KitImages::image(right[i]));
}

void listRow(QPainter &p, const QRectF &r, const QString &name, const QString &date, int variant, bool hover)
{
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    fill.setColorAt(0, QColor(30, 30, 30));
    fill.setColorAt(0.5, QColor(60, 60, 60));
    fill.setColorAt(1, QColor(30, 30, 30));
    p.fillRect(r, fill);
    if (hover)
        p.fillRect(r, QColor(30, 180, 30, 50));
    const double s = r.height() - 20;
    const QRectF thumb(r.x() + 10, r.y() + 10, s, s);
    p.drawImage(thumb, miniPicture(int(s) * 2, int(s) * 2, variant));
    p.setPen(Qt::white);
    p.setFont(font(s * 0.42, true));
    p.drawText(QRectF(thumb.right() + 10, r.y() + 8, r.width() - s - 60, s * 0.6), Qt::AlignLeft | Qt::AlignVCenter,
               name);
    p.setPen(QColor(Qt::lightGray));
    p.setFont(font(s * 0.3));
    p.drawText(QRectF(thumb.right() + 10, r.y() + 8 + s * 0.6, r.width() - s - 60, s * 0.4),
               Qt::AlignLeft | Qt::AlignVCenter, date);
    p.drawLine(QPointF(r.x() + 6, r.bottom() - 0.5), QPointF(r.right() - 6, r.bottom() - 0.5));
    p.drawImage(QRectF(r.right() - s * 0.8 - 10, r.y() + 10 + s * 0.1, s * 0.8, s * 0.8),
                KitImages::popupButton());
}

void tiledPanel(QPainter &p, const QRectF &r)
{
    p.save();
    p.setClipRect(r);
    p.setBrushOrigin(r.topLeft());
    p.fillRect(r, QBrush(KitImages::panelBackground()));
    p.restore();
}

void slider(QPainter &p, const QRectF &r, double fraction, int value)
{
    const QRectF track(r.x(), r.center().y() - 3, r.width() - 62, 6);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(25, 25, 25));
    p.drawRoundedRect(track, 3, 3);
    p.setBrush(kGreen);
    p.drawRoundedRect(QRectF(track.x(), track.y(), track.width() * fraction, track.height()), 3, 3);
    QRadialGradient knob(QPointF(track.x() + track.width() * fraction - 2, track.center().y() - 3), 10);
    knob.setColorAt(0, QColor(250, 250, 250));
    knob.setColorAt(1, QColor(150, 150, 150));
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(knob);
    p.drawEllipse(QPointF(track.x() + track.width() * fraction, track.center().y()), 9, 9);
    const QRectF field(r.right() - 52, r.center().y() - 14, 52, 28);
    QLinearGradient fieldFill(field.topLeft(), field.bottomLeft());
    fieldFill.setColorAt(0, QColor(80, 80, 80));
    fieldFill.setColorAt(0.5, QColor(120, 120, 122));
    fieldFill.setColorAt(1, QColor(80, 80, 80));
    p.setPen(QPen(QColor(200, 200, 200), 1));
    p.setBrush(fieldFill);
    p.drawRoundedRect(field, 5, 5);
    p.setPen(Qt::white);
    p.setFont(font(14, true));
    p.drawText(field, Qt::AlignCenter, QString::number(value));
}

void checkBox(QPainter &p, const QPointF &topLeft, bool checked, const QString &text)
{
    const QRectF box(topLeft, QSizeF(20, 20));
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0, checked ? QColor(31, 31, 33) : QColor(70, 70, 70));
    fill.setColorAt(1, checked ? QColor(133, 133, 135) : QColor(31, 31, 33));
    p.setPen(QPen(QColor(Qt::lightGray), 1));
    p.setBrush(fill);
    p.drawRoundedRect(box, 6, 6);
    if (checked)
        p.drawImage(box.adjusted(1, 1, -1, -1), KitImages::checkMark());
    if (!text.isEmpty()) {
        p.setPen(Qt::white);
        p.setFont(font(14));
        p.drawText(QRectF(box.right() + 12, box.y() - 4, 400, 28), Qt::AlignLeft | Qt::AlignVCenter, text);
    }
}

} // namespace

QStringList HelpSlides::languages()
{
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
    return titles[number - 1][languageIndex(language)];
}

QString HelpSlides::body(int number, const QString &language)
{
    static const QStringList bodies[kCount] = {
        {"Drop PNG files and whole folders onto the window. Folders are searched for PNG files, "
         "subfolders included.",
         "Ziehen Sie PNG-Dateien und ganze Ordner auf das Fenster. Ordner werden samt Unterordnern "
         "nach PNG-Dateien durchsucht.",
         "Перетащите PNG-файлы и целые папки в окно программы. В папках и вложенных папках будут "
         "найдены все PNG-файлы."},
        {"The gear button opens the settings: number of colours, scale, gray and dithering, and "
         "what happens after the conversion.",
         "Die Zahnrad-Schaltfläche öffnet die Einstellungen: Anzahl der Farben, Skalierung, "
         "Graustufen und Dithering sowie die Aktionen nach der Umwandlung.",
         "Кнопка с шестерёнкой открывает настройки: число цветов, масштаб, оттенки серого, "
         "дизеринг и действия после обработки."},
        {"One click turns every image of the list into a smaller PNG file with a colour palette.",
         "Ein Klick wandelt alle Bilder der Liste in kleinere PNG-Dateien mit Farbpalette um.",
         "Один щелчок — и все изображения из списка превращаются в компактные PNG-файлы с палитрой."},
        {"The batch window shows the current image, the progress and the bytes saved. You can "
         "pause or stop at any time.",
         "Das Fenster zeigt das aktuelle Bild, den Fortschritt und die eingesparten Bytes. Sie "
         "können jederzeit anhalten oder abbrechen.",
         "Окно обработки показывает текущее изображение, ход работы и сэкономленные байты. "
         "Работу можно приостановить или остановить в любой момент."},
        {"A new folder named by date and time appears in the destination folder. Your original "
         "files stay untouched.",
         "Im Zielordner entsteht ein neuer Ordner, benannt nach Datum und Uhrzeit. Ihre "
         "Originaldateien bleiben unverändert.",
         "В папке назначения появляется новая папка, названная по дате и времени запуска. "
         "Исходные файлы остаются без изменений."},
    };
    return bodies[number - 1][languageIndex(language)];
}

QString HelpSlides::word(const QString &key, const QString &language)
{
    static const QHash<QString, QStringList> words = {
        {"drop", {"Drop here", "Hier ablegen", "Перетащите сюда"}},
        {"compression", {"Compression", "Komprimierung", "Сжатие"}},
        {"colours", {"Colours:", "Farben:", "Цвета:"}},
        {"scale", {"Scale %:", "Skalierung %:", "Масштаб, %:"}},
        {"gray", {"Gray:", "Graustufen:", "Оттенки серого:"}},
        {"dithering", {"Dithering:", "Dithering:", "Дизеринг:"}},
        {"after", {"After conversion", "Nach der Umwandlung", "После обработки"}},
        {"sound", {"Play sound", "Ton abspielen", "Звуковой сигнал"}},
        {"open", {"Open the destination folder", "Zielordner öffnen", "Открыть папку назначения"}},
        {"settings", {"Settings", "Einstellungen", "Настройки"}},
        {"destination", {"Destination:", "Ziel:", "Папка:"}},
        {"batch", {"Batch Process", "Stapelverarbeitung", "Пакетная обработка"}},
        {"saved", {"saved", "gespart", "сэкономлено"}},
        {"pause", {"Pause", "Pause", "Пауза"}},
        {"stop", {"Stop", "Stopp", "Стоп"}},
        {"pictures", {"Pictures", "Bilder", "Изображения"}},
        {"files", {"Files", "Dateien", "Файлы"}},
    };
    return words.value(key).value(languageIndex(language));
}

void HelpSlides::paintFrame(QPainter &p, int number, const QString &language)
{
    QLinearGradient background(0, 0, 0, kHeight);
    background.setColorAt(0, QColor(66, 66, 66));
    background.setColorAt(1, QColor(26, 26, 26));
    p.fillRect(QRect(0, 0, kWidth, kHeight), background);
    p.fillRect(QRect(0, 0, kWidth, 4), kGreen);

    const QPointF badge(58, 58);
    QLinearGradient green(0, badge.y() - 28, 0, badge.y() + 28);
    green.setColorAt(0, QColor(40, 220, 40));
    green.setColorAt(1, QColor(0, 140, 0));
    p.setPen(QPen(QColor(0, 90, 0), 2));
    p.setBrush(green);
    p.drawEllipse(badge, 28, 28);
    p.setPen(Qt::white);
    p.setFont(font(30, true));
    p.drawText(QRectF(badge.x() - 28, badge.y() - 28, 56, 56), Qt::AlignCenter, QString::number(number));

    const QRectF titleBox(102, 30, kWidth - 140, 56);
    double size = 34;
    while (size > 20 && QFontMetricsF(font(size, true)).horizontalAdvance(title(number, language)) > titleBox.width())
        size -= 1;
    p.setFont(font(size, true));
    p.drawText(titleBox, Qt::AlignLeft | Qt::AlignVCenter, title(number, language));

    // The text shrinks until it fits its box, whatever the language.
    const QRectF bodyBox(40, 100, kWidth - 80, 72);
    size = 19;
    while (size > 12 && QFontMetricsF(font(size)).boundingRect(bodyBox, Qt::TextWordWrap, body(number, language))
                                .height() > bodyBox.height())
        size -= 0.5;
    p.setFont(font(size));
    p.setPen(QColor(220, 220, 220));
    p.drawText(bodyBox, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, body(number, language));

    for (int i = 1; i <= kCount; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(i == number ? kGreen : QColor(110, 110, 110));
        p.drawEllipse(QPointF(kWidth / 2.0 + (i - 3) * 22, kHeight - 22), 5, 5);
    }
}

void HelpSlides::paintDrop(QPainter &p, const QString &language)
{
    const QRectF client = window(p, QRectF(470, 190, 290, 370), QStringLiteral("lumo PNG"));
    menuBar(p, QRectF(client.x(), client.y(), client.width(), 30));
    const QRectF drop(client.x() + 8, client.y() + 38, client.width() - 16, 150);
    QLinearGradient dropFill(drop.bottomRight(), drop.topLeft());
    dropFill.setColorAt(0, QColor(150, 150, 150));
    dropFill.setColorAt(1, QColor(40, 40, 40));
    p.fillRect(drop, dropFill);
    p.fillRect(drop, QColor(0, 190, 0, 45));
    p.setPen(QPen(QColor(90, 240, 90), 3, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(drop.adjusted(4, 4, -4, -4), 8, 8);
    p.setPen(Qt::white);
    p.setFont(font(20, true));
    p.drawText(drop.adjusted(0, 14, 0, -86), Qt::AlignCenter, word("drop", language));
    p.setFont(font(44, true));
    p.drawText(drop.adjusted(0, 56, 0, -14), Qt::AlignCenter, QStringLiteral("+"));
    tiledPanel(p, QRectF(client.x() + 8, drop.bottom() + 8, client.width() - 16, client.bottom() - drop.bottom() - 60));
    compressButton(p, QRectF(client.center().x() - 55, client.bottom() - 44, 140, 34), 16);
    p.drawImage(QRectF(client.center().x() - 100, client.bottom() - 44, 34, 34), KitImages::settingsButton(false));

    folder(p, QRectF(60, 215, 150, 150));
    pngFile(p, QRectF(215, 210, 86, 110), 0);
    pngFile(p, QRectF(110, 360, 86, 110), 1);
    pngFile(p, QRectF(240, 345, 86, 110), 2);
    arrow(p, QPointF(336, 430), QPointF(430, 470), QPointF(492, 372));
    pngFile(p, QRectF(500, 326, 40, 52), 3);
    cursor(p, QPointF(512, 346));
}

void HelpSlides::paintSettings(QPainter &p, const QString &language)
{
    p.drawImage(QRectF(70, 290, 90, 90), KitImages::settingsButton(true));
    clickRings(p, QPointF(115, 335));
    cursor(p, QPointF(122, 345));
    arrow(p, QPointF(170, 310), QPointF(210, 250), QPointF(262, 262));

    const QRectF dialog(280, 190, 460, 366);
    shadow(p, dialog, 4);
    QLinearGradient fill(dialog.bottomRight(), dialog.topLeft());
    fill.setColorAt(0, QColor(10, 10, 10));
    fill.setColorAt(1, QColor(80, 80, 80));
    p.setPen(QPen(QColor(128, 128, 128), 2));
    p.setBrush(fill);
    p.drawRoundedRect(dialog, 3, 3);
    p.setPen(Qt::white);
    p.setFont(font(13, true));
    p.drawText(dialog.adjusted(14, 6, -14, 0), Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral("lumo PNG ") + word("settings", language));

    auto group = [&p](const QRectF &r, const QString &caption) {
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, QColor(31, 31, 33, 127));
        g.setColorAt(0.5, QColor(70, 70, 70, 127));
        g.setColorAt(1, QColor(31, 31, 33, 127));
        p.setPen(QPen(QColor(128, 128, 128), 1));
        p.setBrush(g);
        p.drawRoundedRect(r, 5, 5);
        p.setPen(Qt::white);
        p.setFont(font(14, true));
        p.drawText(r.adjusted(12, 4, -12, 0), Qt::AlignLeft | Qt::AlignTop, caption);
    };
    const QRectF compression(dialog.x() + 14, dialog.y() + 32, dialog.width() - 28, 196);
    group(compression, word("compression", language));
    const double labelX = compression.x() + 16, fieldX = compression.x() + 150;
    const double rowY[4] = {compression.y() + 48, compression.y() + 88, compression.y() + 128, compression.y() + 166};
    const QString labels[4] = {word("colours", language), word("scale", language), word("gray", language),
                               word("dithering", language)};
    for (int i = 0; i < 4; ++i) {
        p.setPen(Qt::white);
        p.setFont(font(14));
        p.drawText(QRectF(labelX, rowY[i] - 14, 130, 28), Qt::AlignLeft | Qt::AlignVCenter, labels[i]);
    }
    slider(p, QRectF(fieldX, rowY[0] - 14, compression.right() - fieldX - 16, 28), 0.5, 128);
    slider(p, QRectF(fieldX, rowY[1] - 14, compression.right() - fieldX - 16, 28), 1.0, 100);
    checkBox(p, QPointF(fieldX, rowY[2] - 10), false, QString());
    checkBox(p, QPointF(fieldX, rowY[3] - 10), true, QString());

    const QRectF after(dialog.x() + 14, compression.bottom() + 12, dialog.width() - 28, 104);
    group(after, word("after", language));
    checkBox(p, QPointF(after.x() + 20, after.y() + 36), true, word("sound", language));
    checkBox(p, QPointF(after.x() + 20, after.y() + 70), true, word("open", language));
}

void HelpSlides::paintCompress(QPainter &p, const QString &language)
{
    const QRectF client = window(p, QRectF(190, 186, 420, 376), QStringLiteral("lumo PNG"));
    const QStringList names = {"holiday-beach.png", "logo@2x.png", "screenshot-014.png"};
    const QDateTime dates[] = {QDateTime(QDate(2024, 5, 14), QTime(9, 12, 40)),
                               QDateTime(QDate(2024, 5, 3), QTime(17, 5, 11)),
                               QDateTime(QDate(2024, 5, 17), QTime(14, 28, 3))};
    const QLocale locale(language);
    double y = client.y();
    for (int i = 0; i < names.size(); ++i, y += 55)
        listRow(p, QRectF(client.x(), y, client.width(), 55), names[i],
                locale.toString(dates[i], QStringLiteral("dd.MMM.yyyy hh:mm:ss")), i + 2, i == 1);
    tiledPanel(p, QRectF(client.x(), y, client.width(), client.bottom() - 96 - y));
    p.fillRect(QRectF(client.x(), client.bottom() - 126, client.width(), 30), QColor(20, 20, 20, 170));
    p.setPen(Qt::white);
    p.setFont(font(16, true));
    p.drawText(QRectF(client.x(), client.bottom() - 126, client.width(), 30), Qt::AlignCenter,
               QStringLiteral("3 png files"));

    const double lineY = client.bottom() - 90;
    p.setFont(font(12));
    p.drawText(QRectF(client.x() + 8, lineY, 80, 28), Qt::AlignLeft | Qt::AlignVCenter, word("destination", language));
    const QRectF combo(client.x() + 92, lineY + 2, client.width() - 134, 24);
    QLinearGradient comboFill(combo.bottomRight(), combo.topLeft());
    comboFill.setColorAt(0, QColor(10, 10, 10));
    comboFill.setColorAt(1, QColor(80, 80, 80));
    p.setPen(QPen(QColor(113, 113, 113), 2));
    p.setBrush(comboFill);
    p.drawRoundedRect(combo, 5, 5);
    p.setPen(Qt::white);
    p.drawText(combo.adjusted(8, 0, -20, 0), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("~/") + word("pictures", language) + QStringLiteral("/Tarvell/lumo PNG/"));
    p.drawImage(QRectF(combo.right() - 14, combo.center().y() - 4, 8, 8), KitImages::comboArrow());
    p.drawImage(QRectF(combo.right() + 8, lineY + 2, 24, 24), KitImages::browseButton(false, false));

    const QRectF button(client.center().x() - 60, client.bottom() - 52, 170, 44);
    p.drawImage(QRectF(button.x() - 52, button.y() + 2, 40, 40), KitImages::settingsButton(false));
    p.setPen(Qt::NoPen);
    for (int i = 5; i >= 1; --i) {
        p.setBrush(QColor(60, 255, 60, 30));
        p.drawRoundedRect(button.adjusted(-i * 2, -i * 2, i * 2, i * 2), 5 + i * 2, 5 + i * 2);
    }
    compressButton(p, button, 22);
    cursor(p, QPointF(button.right() - 16, button.center().y() + 6), 46);
}

void HelpSlides::paintProgress(QPainter &p, const QString &language)
{
    const QRectF client =
        window(p, QRectF(130, 188, 540, 370), QStringLiteral("lumo PNG ") + word("batch", language));
    QLinearGradient fill(client.bottomRight(), client.topLeft());
    fill.setColorAt(0, QColor(10, 10, 10));
    fill.setColorAt(1, QColor(80, 80, 80));
    p.fillRect(client, fill);

    // The size display: a ring of the share saved, the bytes under it.
    const QPointF centre(client.x() + 110, client.y() + 110);
    p.setPen(QPen(QColor(35, 35, 35), 16, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, 70, 70);
    p.setPen(QPen(kGreen, 16, Qt::SolidLine, Qt::FlatCap));
    p.drawArc(QRectF(centre.x() - 70, centre.y() - 70, 140, 140), 90 * 16, -int(0.62 * 360 * 16));
    p.setPen(Qt::white);
    p.setFont(font(30, true));
    // German and Russian set a space before the per cent sign.
    const QString percent = language == QLatin1String("en") ? QStringLiteral("62%") : QStringLiteral("62 %");
    p.drawText(QRectF(centre.x() - 60, centre.y() - 30, 120, 40), Qt::AlignCenter, percent);
    p.setFont(font(13));
    p.setPen(QColor(200, 200, 200));
    p.drawText(QRectF(centre.x() - 60, centre.y() + 8, 120, 22), Qt::AlignCenter, word("saved", language));
    p.setFont(font(15, true));
    p.setPen(Qt::white);
    const QLocale locale(language);
    const QString megabytes = language == QLatin1String("ru") ? QStringLiteral("МБ") : QStringLiteral("MB");
    p.drawText(QRectF(centre.x() - 100, centre.y() + 84, 200, 24), Qt::AlignCenter,
               QStringLiteral("%1 → %2 %3").arg(locale.toString(4.8, 'f', 1), locale.toString(1.8, 'f', 1), megabytes));

    const QRectF preview(client.right() - 270, client.y() + 24, 250, 150);
    p.drawImage(preview, AppIcon::landscape(500, 300));
    p.setPen(QPen(QColor(150, 150, 150), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRect(preview);

    const QRectF bar(client.x() + 20, client.bottom() - 110, client.width() - 130, 30);
    p.setPen(QPen(QColor(110, 110, 110), 1));
    p.setBrush(QColor(25, 25, 25));
    p.drawRoundedRect(bar, 4, 4);
    QLinearGradient barFill(bar.topLeft(), bar.bottomLeft());
    barFill.setColorAt(0, QColor(40, 220, 40));
    barFill.setColorAt(1, QColor(0, 130, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(barFill);
    p.drawRoundedRect(QRectF(bar.x() + 2, bar.y() + 2, (bar.width() - 4) * 0.58, bar.height() - 4), 3, 3);
    p.setPen(Qt::white);
    p.setFont(font(14, true));
    p.drawText(bar, Qt::AlignCenter, QStringLiteral("COMPRESSING"));
    p.setFont(font(16, true));
    p.drawText(QRectF(bar.right() + 10, bar.y(), client.right() - bar.right() - 30, bar.height()),
               Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("7 / 12"));

    const QRectF stop(client.right() - 120, client.bottom() - 60, 100, 40);
    pushButton(p, stop, word("stop", language), QColor(150, 0, 150), QColor(70, 0, 70), QColor(143, 0, 0), 16);
    const QRectF pause(stop.x() - 112, stop.y(), 100, 40);
    pushButton(p, pause, word("pause", language), QColor(120, 120, 120), QColor(0, 0, 0), QColor(143, 143, 143), 16);
}

void HelpSlides::paintResults(QPainter &p, const QString &language)
{
    const QRectF client = window(p, QRectF(110, 188, 580, 370), word("files", language));
    p.fillRect(client, QColor(40, 40, 40));
    const QRectF path(client.x() + 10, client.y() + 10, client.width() - 20, 32);
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(QColor(28, 28, 28));
    p.drawRoundedRect(path, 5, 5);

    const QStringList crumbs = {word("pictures", language), "Tarvell", "lumo PNG", "2024-05-17_14-30-05"};
    const QFont crumbFont = font(14, true);
    p.setFont(crumbFont);
    double x = path.x() + 10;
    for (int i = 0; i < crumbs.size(); ++i) {
        const double w = QFontMetricsF(crumbFont).horizontalAdvance(crumbs[i]) + 14;
        const QRectF crumb(x, path.y() + 4, w, path.height() - 8);
        const bool run = i == crumbs.size() - 1;
        if (run) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 150, 0));
            p.drawRoundedRect(crumb, 4, 4);
        }
        p.setPen(run ? QColor(Qt::white) : QColor(200, 200, 200));
        p.drawText(crumb, Qt::AlignCenter, crumbs[i]);
        x += w;
        if (!run) {
            p.setPen(QColor(140, 140, 140));
            p.drawText(QRectF(x, crumb.y(), 16, crumb.height()), Qt::AlignCenter, QStringLiteral("›"));
            x += 18;
        }
    }

    const QStringList names = {"holiday-beach.png", "logo@2x.png", "screenshot-014.png", "banner.png",
                               "icon-256.png", "map-tiles.png", "readme.txt"};
    const double cellW = (client.width() - 40) / 4.0, cellH = 142;
    for (int i = 0; i < names.size(); ++i) {
        const QRectF cell(client.x() + 20 + (i % 4) * cellW, path.bottom() + 16 + (i / 4) * cellH, cellW, cellH);
        const QRectF icon(cell.center().x() - 34, cell.y() + 6, 68, 88);
        if (names[i].endsWith(QLatin1String(".txt"))) {
            shadow(p, icon, 2);
            p.setPen(QPen(QColor(150, 150, 150), 1.2));
            p.setBrush(QColor(245, 245, 245));
            p.drawRect(icon);
            p.setPen(QPen(QColor(160, 160, 160), 3));
            for (int line = 0; line < 6; ++line)
                p.drawLine(QPointF(icon.x() + 12, icon.y() + 18 + line * 11),
                           QPointF(icon.right() - 12 - (line % 3) * 8, icon.y() + 18 + line * 11));
        } else {
            pngFile(p, icon, i + 2);
        }
        p.setPen(Qt::white);
        p.setFont(font(12));
        p.drawText(QRectF(cell.x(), icon.bottom() + 6, cell.width(), 20), Qt::AlignCenter, names[i]);
    }
}

QImage HelpSlides::draw(int number, const QString &language)
{
    QImage img(kWidth, kHeight, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    paintFrame(p, number, language);
    switch (number) {
    case 1: paintDrop(p, language); break;
    case 2: paintSettings(p, language); break;
    case 3: paintCompress(p, language); break;
    case 4: paintProgress(p, language); break;
    default: paintResults(p, language); break;
    }
    return img;
}
