/*
 * Tests the picture list at each level: ThumbnailCache makes the thumbnails, ImagesListModel
 * serves names, dates and thumbnails as roles, ImagesListDelegate paints rows and turns presses
 * into signals, and ListView takes dropped URLs. A typical test writes pictures into a temporary
 * directory that init() renews, hands their paths to setFileList() and reads back roles, signals
 * or pixels. Thumbnails and dates arrive from a background decode, so a test that needs them first
 * waits through settledThumbnail() or paintSettledRow(). Tests of pure list handling use made-up
 * paths, as nothing there has to be decoded.
 */
#include "AddButtonAction.h"
#include "Fixtures.h"
#include "ImagesListDelegate.h"
#include "ImagesListModel.h"
#include "ListView.h"
#include "LumoTest.h"
#include "ThumbnailCache.h"

#include <QMimeData>
#include <QPainter>
#include <QSignalSpy>

namespace {

// The part of a thumbnail that holds picture pixels.
QRect opaqueArea(const QImage &image)
{
    // A null rectangle united with another gives the other one, so the first opaque pixel sets the
    // start and the origin is not dragged in. A fully transparent image gives a null rectangle.
    QRect area;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                area |= QRect(x, y, 1, 1);
    return area;
}

// The row's thumbnail once it is decoded (a null image when there is none).
QImage settledThumbnail(const QModelIndex &row)
{
    // An invalid variant means "not decoded yet", while a valid variant holding a null image means
    // "decoded, but no picture". Waiting for validity therefore also ends for broken files.
    // qFail() records the failure without leaving this function, so after a timeout the caller
    // gets a null image.
    if (!QTest::qWaitFor([&row] { return row.data(Qt::DecorationRole).isValid(); }, 5000))
        QTest::qFail("the thumbnail was not decoded within 5 s", __FILE__, __LINE__);
    return row.data(Qt::DecorationRole).value<QImage>();
}

// The margin of 20 keeps greys and slight colour differences from counting as green: (40, 61, 40)
// is tinted, (40, 60, 40) is not.
bool isGreenTinted(QRgb pixel)
{
    return qGreen(pixel) > qRed(pixel) + 20 && qGreen(pixel) > qBlue(pixel) + 20;
}

} // namespace

// A slot ending in _data fills the table for the slot of the same name. QtTest calls init() before
// every test function and again before every row of its table, so no row sees the files of
// another.
class TestImageList : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void thumbnailPlacement_data();
    void thumbnailPlacement();
    void noThumbnailOverTheCap();
    void thumbnailIsCachedUntilTheFileChanges();
    void thumbnailsDecodedInTheBackground();
    void chunkBombGetsNoThumbnail();
    void brokenFilesKeepTheirRow_data();
    void brokenFilesKeepTheirRow();

    void roles();
    void headerData();
    void flagsAndMimeTypes();
    void setDataEditsOnlyExistingRows();
    void setFileListReplacesTheList();
    void removeRows_data();
    void removeRows();

    void todayBadge_data();
    void todayBadge();
    void hoverTintsTheRow();
    void paintingBrokenRowsDrawsNoThumbnail();
    void pressAreas_data();
    void pressAreas();
    void onlyPressesPlay_data();
    void onlyPressesPlay();

    void viewRefusesDragsWithoutUrls();
    void viewReportsDroppedUrlsInOrder();

private:
    // Paints whatever the model has at that moment, which may be a row still without its
    // thumbnail.
    QImage paintRow(ImagesListModel &model, int row, QStyle::State state = QStyle::State_Enabled);
    QImage paintSettledRow(ImagesListModel &model, int row, QStyle::State state = QStyle::State_Enabled);

    // Replaced by init(), so paths built from it are good for one test row only.
    QScopedPointer<QTemporaryDir> m_dir;
};

void TestImageList::init()
{
    // Resetting deletes the previous QTemporaryDir, which removes its directory along with the
    // files in it.
    m_dir.reset(new QTemporaryDir);
}

void TestImageList::thumbnailPlacement_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QRect>("placed");

    // The longer side is scaled to 48 and the other side centred: 260x130 becomes 48x24 with (48 -
    // 24) / 2 = 12 clear rows above. For 100x300 the exact width is 16, while the expected opaque
    // area is 15 columns, x 16 to 30. Small pictures are scaled up by the same rule.
    QTest::newRow("wide 260x130") << QSize(260, 130) << QRect(0, 12, 48, 24);
    QTest::newRow("tall 100x300") << QSize(100, 300) << QRect(16, 0, 15, 48);
    QTest::newRow("square") << QSize(90, 90) << QRect(0, 0, 48, 48);
    QTest::newRow("tiny 10x5 is enlarged") << QSize(10, 5) << QRect(0, 12, 48, 24);
}

void TestImageList::thumbnailPlacement()
{
    QFETCH(QSize, picture);
    QFETCH(QRect, placed);
    const QString path = Fixtures::writePng(m_dir->filePath("p.png"), picture.width(), picture.height());

    const QImage thumbnail = ThumbnailCache::makeThumbnail(path);
    QCOMPARE(thumbnail.size(), QSize(48, 48));
    QCOMPARE(opaqueArea(thumbnail), placed);
    // The opaque area alone would not show that the right pixels were drawn, so the colour is
    // checked too. For the tall picture the centre is (23, 23).
    QCOMPARE(QColor(thumbnail.pixel(placed.center())), QColor(Qt::red));
}

void TestImageList::noThumbnailOverTheCap()
{
    // The picture has 1500 x 800 = 1.2 million pixels, so the caps 1 and 2 lie on either side of
    // it: the first gives a null image, the second a full-sized thumbnail.
    const QString path = Fixtures::writePng(m_dir->filePath("wide.png"), 1500, 800);
    QVERIFY(ThumbnailCache::makeThumbnail(path, 1).isNull());
    QCOMPARE(ThumbnailCache::makeThumbnail(path, 2).size(), QSize(48, 48));
}

void TestImageList::thumbnailIsCachedUntilTheFileChanges()
{
    const QString path = Fixtures::writePng(m_dir->filePath("photo.png"), 200, 100);
    // An hour back, so the stamp differs from the time that a plain write leaves on the file.
    const QDateTime stamp = QDateTime::currentDateTime().addSecs(-3600);
    Fixtures::setModified(path, stamp);
    ImagesListModel model;
    model.setFileList({path});
    const QModelIndex row = model.index(0);
    QVERIFY(!settledThumbnail(row).isNull());

    // Same size and time but unreadable content: the cached thumbnail serves,
    // nothing is decoded again.
    const qint64 size = QFileInfo(path).size();
    Fixtures::writeBytes(path, QByteArray(int(size), 'x'));
    // This has to follow the write, which itself moves the modification time. The next check reads
    // the role without waiting, so the thumbnail must be there at once.
    Fixtures::setModified(path, stamp);
    QVERIFY(!row.data(Qt::DecorationRole).value<QImage>().isNull());

    // A new modification time makes the thumbnail follow the file's content.
    Fixtures::setModified(path, stamp.addSecs(1));
    // The file still holds only the letter x, so the new decode settles on a valid variant with a
    // null image.
    QVERIFY(settledThumbnail(row).isNull());
    // Writing the picture changes the modification time again, so no setModified() is needed.
    // 30x60 is scaled to 24x48 with 12 clear columns on the left.
    Fixtures::writePng(path, 30, 60);
    QCOMPARE(opaqueArea(settledThumbnail(row)), QRect(12, 0, 24, 48));
}

// data() never decodes: a row has no thumbnail (nor date) until its file is
// decoded on the cache's pool, then every row of that file is announced.
void TestImageList::thumbnailsDecodedInTheBackground()
{
    const QString path = Fixtures::writePng(m_dir->filePath("photo.png"), 200, 100);
    const QString other = Fixtures::writePng(m_dir->filePath("other.png"), 20, 20);
    ImagesListModel model;
    // The same file stands in rows 0 and 2, so one decode must announce both. Row 1 is not asked
    // for its data here, and the two expected signals leave it out.
    model.setFileList({path, other, path});
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    QVERIFY(!model.index(0).data(Qt::DecorationRole).isValid());
    QVERIFY(!model.index(0).data(ImagesListModel::DateRole).toDateTime().isValid());
    // Painted before the wait below runs the event loop, as the reference for the row without its
    // thumbnail.
    const QImage pending = paintRow(model, 0);
    QTRY_COMPARE(changed.size(), 2);
    QCOMPARE(changed.at(0).at(0).toModelIndex(), model.index(0));
    QCOMPARE(changed.at(1).at(0).toModelIndex(), model.index(2));
    for (int row : {0, 2}) {
        QCOMPARE(model.index(row).data(Qt::DecorationRole).value<QImage>().size(), QSize(48, 48));
        QVERIFY(model.index(row).data(ImagesListModel::DateRole).toDateTime().isValid());
    }
    // Comparing whole images is enough here: both calls paint the same row in the same state, so
    // the arrived data is what makes the difference.
    QVERIFY(paintRow(model, 0) != pending);

    // A model that goes while its files are decoded waits for them.
    auto *going = new ImagesListModel;
    QStringList many;
    for (int i = 0; i < 40; ++i)
        many << Fixtures::writePng(m_dir->filePath(QStringLiteral("many%1.png").arg(i)), 400, 300);
    going->setFileList(many);
    // The results are dropped; the calls are there to request the decodes, so that the model is
    // deleted while work may still be under way.
    for (int row = 0; row < many.size(); ++row)
        going->index(row).data(Qt::DecorationRole);
    delete going;
    // Runs whatever is still queued for this thread, so a notification meant for the deleted model
    // would come out here and not in a later test.
    QCoreApplication::processEvents();
}

// A few hundred bytes whose text chunk declares gigabytes: refused before
// any decoder sees them, as in a batch.
void TestImageList::chunkBombGetsNoThumbnail()
{
    // The macro has to expand to a string literal, because it is joined to the file name at
    // compile time.
    QFile bomb(QStringLiteral(LUMO_FUZZ_FIXTURES "/text-chunk-claims-1.7GB.png"));
    // Without this check a missing fixture would be copied as an empty file, which has no
    // thumbnail either, and the test would pass for the wrong reason.
    QVERIFY(bomb.open(QIODevice::ReadOnly));
    const QString path = m_dir->filePath("bomb.png");
    Fixtures::writeBytes(path, bomb.readAll());
    QVERIFY(ThumbnailCache::makeThumbnail(path).isNull());
}

void TestImageList::brokenFilesKeepTheirRow_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("vanished") << "vanished";
    QTest::newRow("truncated") << "truncated";
    QTest::newRow("not an image") << "text";
    QTest::newRow("empty file") << "empty";
}

void TestImageList::brokenFilesKeepTheirRow()
{
    QFETCH(QString, kind);
    const QString path = m_dir->filePath("broken.png");
    // "vanished" matches no branch, so nothing is ever written at the path.
    if (kind == "truncated")
        Fixtures::writeTruncatedPng(path);
    else if (kind == "text")
        Fixtures::writeBytes(path, "just some notes\n");
    else if (kind == "empty")
        Fixtures::writeBytes(path, QByteArray());

    ImagesListModel model;
    model.setFileList({path});
    const QModelIndex row = model.index(0);
    QCOMPARE(row.data(Qt::DisplayRole).toString(), QString("broken.png"));
    QCOMPARE(row.data(ImagesListModel::PathRole).toString(), path);
    // The wait inside matters as much as the null image: a failed decode must end in a valid
    // variant, or the row would look as if it were pending for ever. The date stays invalid even
    // for the kinds whose file exists.
    QVERIFY(settledThumbnail(row).isNull());
    QVERIFY(!row.data(ImagesListModel::DateRole).toDateTime().isValid());
}

void TestImageList::roles()
{
    const QString path = Fixtures::writePng(m_dir->filePath("Holiday Photo.png"), 20, 20);
    const QDateTime stamp(QDate(2021, 3, 4), QTime(5, 6, 7));
    Fixtures::setModified(path, stamp);
    ImagesListModel model;
    model.setFileList({path});
    const QModelIndex row = model.index(0);

    QCOMPARE(row.data(Qt::DisplayRole).toString(), QString("Holiday Photo.png"));
    QCOMPARE(row.data(Qt::EditRole).toString(), QString("Holiday Photo.png"));
    QCOMPARE(row.data(ImagesListModel::PathRole).toString(), path);
    // Has to come before the date check, because DateRole is filled by the same decode.
    QVERIFY(!settledThumbnail(row).isNull());
    QCOMPARE(row.data(ImagesListModel::DateRole).toDateTime(), stamp);
    QCOMPARE(row.data(Qt::DecorationRole).value<QImage>().size(), QSize(48, 48));
    QVERIFY(!row.data(Qt::UserRole + 2).isValid());
    QVERIFY(!row.data(Qt::ToolTipRole).isValid());
    // With one row in the list, row 1 is past the end; it and the invalid index both give an
    // invalid variant.
    QVERIFY(!model.data(model.index(1), Qt::DisplayRole).isValid());
    QVERIFY(!model.data(QModelIndex(), Qt::DisplayRole).isValid());
}

void TestImageList::headerData()
{
    ImagesListModel model;
    // Vertical headers are the section number as text, counted from 0. The horizontal title does
    // not depend on the section, and other roles than the display role get nothing.
    QCOMPARE(model.headerData(3, Qt::Vertical).toString(), QString("3"));
    QCOMPARE(model.headerData(0, Qt::Vertical).toString(), QString("0"));
    QCOMPARE(model.headerData(7, Qt::Horizontal).toString(), QString("Number"));
    QVERIFY(!model.headerData(3, Qt::Vertical, Qt::ToolTipRole).isValid());
    QVERIFY(!model.headerData(0, Qt::Horizontal, Qt::EditRole).isValid());
}

void TestImageList::flagsAndMimeTypes()
{
    ImagesListModel model;
    model.setFileList({"/a.png"});
    // The invalid index stands for the empty area of the view, which must take drops as well, or
    // files could be dropped only onto existing rows.
    for (const QModelIndex &index : {model.index(0), QModelIndex()}) {
        QVERIFY(model.flags(index) & Qt::ItemIsDropEnabled);
        QVERIFY(model.flags(index) & Qt::ItemIsEditable);
    }
    QVERIFY(model.flags(model.index(0)) & Qt::ItemIsSelectable);
    QCOMPARE(model.mimeTypes(), QStringList{"text/uri-list"});
}

void TestImageList::setDataEditsOnlyExistingRows()
{
    ImagesListModel model;
    model.setFileList({"/x/a.png", "/x/b.png"});
    // Created after setFileList(), so it counts only what the edits below announce.
    QSignalSpy changed(&model, &ImagesListModel::dataChanged);

    QVERIFY(!model.setData(model.index(1), "/y/c.png", Qt::DisplayRole));
    QVERIFY(!model.setData(model.index(2), "/y/c.png", Qt::EditRole));
    QVERIFY(!model.setData(QModelIndex(), "/y/c.png", Qt::EditRole));
    QCOMPARE(changed.count(), 0);

    // EditRole is not symmetric: it is written as a full path but reads back as the bare file
    // name, as roles() shows.
    QVERIFY(model.setData(model.index(1), "/y/c.png", Qt::EditRole));
    QCOMPARE(model.fileList(), QStringList({"/x/a.png", "/y/c.png"}));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toModelIndex(), model.index(1));
    QCOMPARE(changed.at(0).at(1).toModelIndex(), model.index(1));
}

void TestImageList::setFileListReplacesTheList()
{
    ImagesListModel model;
    QSignalSpy reset(&model, &ImagesListModel::modelReset);
    model.setFileList({"/a.png", "/a.png", "/b.png"});
    QCOMPARE(model.rowCount(), 3);
    // Duplicate paths are kept and stay in their order. Each call resets the model once, also the
    // one that empties it.
    QCOMPARE(model.fileList(), QStringList({"/a.png", "/a.png", "/b.png"}));
    model.setFileList({});
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(reset.count(), 2);
}

void TestImageList::removeRows_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QList<int>>("announced"); // first, last; empty when nothing goes

    const QStringList three{"/a", "/b", "/c"};
    const QStringList four{"/a", "/b", "/c", "/d"};
    QTest::newRow("last of three") << three << 2 << 1 << QStringList{"/a", "/b"} << QList<int>{2, 2};
    QTest::newRow("middle of three") << three << 1 << 1 << QStringList{"/a", "/c"} << QList<int>{1, 1};
    QTest::newRow("two from the middle") << four << 1 << 2 << QStringList{"/a", "/d"} << QList<int>{1, 2};
    // The range is clipped to the rows that exist: 2 to 6 becomes 2 to 2, and the signal must
    // carry the clipped numbers.
    QTest::newRow("running past the end") << three << 2 << 5 << QStringList{"/a", "/b"} << QList<int>{2, 2};
    QTest::newRow("beyond the end") << three << 3 << 1 << three << QList<int>{};
    // Rows -1 and 0 are asked for and only row 0 exists, so one row goes, not two.
    QTest::newRow("negative start") << three << -1 << 2 << QStringList{"/b", "/c"} << QList<int>{0, 0};
}

void TestImageList::removeRows()
{
    QFETCH(QStringList, files);
    QFETCH(int, row);
    QFETCH(int, count);
    QFETCH(QStringList, left);
    QFETCH(QList<int>, announced);

    ImagesListModel model;
    model.setFileList(files);
    QSignalSpy removed(&model, &ImagesListModel::rowsRemoved);
    // True is expected also when the range holds no row at all, so the return value does not tell
    // whether something was removed.
    QVERIFY(model.removeRows(row, count, QModelIndex()));
    QCOMPARE(model.fileList(), left);
    QCOMPARE(model.rowCount(), left.size());
    if (announced.isEmpty()) {
        QCOMPARE(removed.count(), 0);
    } else {
        QCOMPARE(removed.count(), 1);
        // Argument 0 of rowsRemoved is the parent; first and last follow at 1 and 2.
        QCOMPARE(removed.at(0).at(1).toInt(), announced.at(0));
        QCOMPARE(removed.at(0).at(2).toInt(), announced.at(1));
    }
}

QImage TestImageList::paintRow(ImagesListModel &model, int row, QStyle::State state)
{
    ImagesListDelegate delegate;
    // The delegate becomes the parent of the action (checked in pressAreas()) and deletes it when
    // it goes.
    delegate.addButtonAction(new AddButtonAction);
    QStyleOptionViewItem option;
    // The row starts at the origin, so pixel positions in the canvas equal positions in the row.
    // Tests that ask for badgeRect() or thumbnailRect() must pass the same 300x55 rectangle.
    option.rect = QRect(0, 0, 300, 55);
    option.state = state;
    QImage canvas(300, 55, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined content; the fixed background makes two paintings comparable.
    canvas.fill(Qt::black);
    QPainter painter(&canvas);
    delegate.paint(&painter, option, model.index(row));
    return canvas;
}

QImage TestImageList::paintSettledRow(ImagesListModel &model, int row, QStyle::State state)
{
    // Called only for its wait. It returns for broken files too, since they settle on a null
    // image.
    settledThumbnail(model.index(row));
    return paintRow(model, row, state);
}

void TestImageList::todayBadge_data()
{
    QTest::addColumn<QDateTime>("modified");
    QTest::addColumn<bool>("badge");

    const QDate today = QDate::currentDate();
    // The badge goes by calendar day, not by age: the next row is only two seconds older than this
    // one and must not have it. The row a year back normally falls on the same day and month, so
    // the year has to count as well.
    QTest::newRow("00:00:01 today") << QDateTime(today, QTime(0, 0, 1)) << true;
    QTest::newRow("23:59:59 yesterday") << QDateTime(today.addDays(-1), QTime(23, 59, 59)) << false;
    QTest::newRow("a year ago") << QDateTime(today.addYears(-1), QTime(12, 0)) << false;
}

void TestImageList::todayBadge()
{
    QFETCH(QDateTime, modified);
    QFETCH(bool, badge);
    // A transparent picture, so only the badge can colour the thumbnail square.
    const QString path = m_dir->filePath("clear.png");
    QImage clear(20, 20, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    clear.save(path);
    Fixtures::setModified(path, modified);
    ImagesListModel model;
    model.setFileList({path});

    const QImage row = paintSettledRow(model, 0);
    const QRect badgeRect = ImagesListDelegate::badgeRect(QRect(0, 0, 300, 55));
    QCOMPARE(badgeRect, QRect(13, 13, 32, 10));
    // The badge covers x 13 to 44 and y 13 to 22. The first probe, (14, 14), is just inside it;
    // the second, (14, 25), is three rows below its last one and must stay untinted with or
    // without a badge.
    QCOMPARE(isGreenTinted(row.pixel(badgeRect.topLeft() + QPoint(1, 1))), badge);
    QVERIFY(!isGreenTinted(row.pixel(badgeRect.bottomLeft() + QPoint(1, 3))));
}

void TestImageList::hoverTintsTheRow()
{
    const QString path = Fixtures::writePng(m_dir->filePath("blue.png"), 40, 40, Qt::blue);
    // Three days old, so the green badge cannot be mistaken for the hover tint.
    Fixtures::setModified(path, QDateTime::currentDateTime().addDays(-3));
    ImagesListModel model;
    model.setFileList({path});

    const QImage plain = paintSettledRow(model, 0);
    const QImage hovered = paintSettledRow(model, 0, QStyle::State_Enabled | QStyle::State_MouseOver);
    // y 50 is below the inner rectangle, which ends at 44, so this pixel shows the row's
    // background alone.
    const QPoint background(150, 50);
    QCOMPARE(qRed(plain.pixel(background)), qGreen(plain.pixel(background)));
    QVERIFY(isGreenTinted(hovered.pixel(background)));
    // The preview symbol covers the centre of the thumbnail only when hovered.
    const QPoint centre = ImagesListDelegate::thumbnailRect(QRect(0, 0, 300, 55)).center();
    QCOMPARE(QColor(plain.pixel(centre)), QColor(Qt::blue));
    QVERIFY(QColor(hovered.pixel(centre)) != QColor(Qt::blue));
}

void TestImageList::paintingBrokenRowsDrawsNoThumbnail()
{
    const QString vanished = m_dir->filePath("gone.png");
    const QString truncated = Fixtures::writeTruncatedPng(m_dir->filePath("cut.png"));
    ImagesListModel model;
    model.setFileList({vanished, truncated});
    for (int row = 0; row < 2; ++row) {
        // Painted with the mouse over the row, whatever the variable's name suggests. The tint
        // lifts green and leaves red and blue about equal, whereas the blue of the cut-off picture
        // would push them far apart.
        const QImage plain = paintSettledRow(model, row, QStyle::State_Enabled | QStyle::State_MouseOver);
        const QPoint centre = ImagesListDelegate::thumbnailRect(QRect(0, 0, 300, 55)).center();
        // Only the hover-tinted gradient shows in the thumbnail square.
        QVERIFY(qAbs(qRed(plain.pixel(centre)) - qBlue(plain.pixel(centre))) <= 2);
    }
}

void TestImageList::pressAreas_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QStringList>("emitted");

    // For a 300-pixel row: inner rectangle x 13..289, y 13..44; button x 267..298, y 13..44.
    QTest::newRow("inner only") << QPoint(100, 20) << QStringList{"play"};
    // The list is compared in order, so in the overlap the button must report before the row does.
    // x 270 lies in both ranges, 295 only in the button's, and 299 is one pixel past it.
    QTest::newRow("button and inner") << QPoint(270, 30) << QStringList{"triggered", "play"};
    QTest::newRow("button only") << QPoint(295, 30) << QStringList{"triggered"};
    QTest::newRow("left margin") << QPoint(6, 30) << QStringList{};
    QTest::newRow("top margin") << QPoint(100, 6) << QStringList{};
    QTest::newRow("bottom margin") << QPoint(100, 50) << QStringList{};
    QTest::newRow("right edge") << QPoint(299, 30) << QStringList{};
    QTest::newRow("under the button") << QPoint(280, 48) << QStringList{};
}

void TestImageList::pressAreas()
{
    QFETCH(QPoint, at);
    QFETCH(QStringList, emitted);

    ImagesListModel model;
    model.setFileList({"/x/a.png", "/x/b.png"});
    ImagesListDelegate delegate;
    auto *button = new AddButtonAction;
    delegate.addButtonAction(button);
    QCOMPARE(button->parent(), &delegate);

    QStringList seen;
    QModelIndex triggeredIndex;
    QPoint triggeredAt;
    connect(button, &AddButtonAction::triggered, this, [&](const QModelIndex &index, const QPoint &pt) {
        seen << "triggered";
        triggeredIndex = index;
        triggeredAt = pt;
    });
    connect(&delegate, &ImagesListDelegate::play, this, [&](const QModelIndex &index) {
        seen << "play";
        // A mismatch leaves only the lambda, but the failure is still recorded for the test.
        QCOMPARE(index, model.index(1));
    });

    // The second row, as the view lays it out below the first.
    ListView view;
    view.setModel(&model);
    view.setItemDelegate(&delegate);
    // A scroll bar or a frame would take width from the viewport, and the row would no longer be
    // the 300 pixels that the table's positions are based on.
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setFrameShape(QFrame::NoFrame);
    view.resize(300, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QRect row = view.visualRect(model.index(1));
    QCOMPARE(row, QRect(0, 55, 300, 55));

    // The positions are relative to the row, so (270, 30) is pressed at (270, 85) in the viewport.
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, at + row.topLeft());
    QCOMPARE(seen, emitted);
    if (emitted.contains("triggered")) {
        QCOMPARE(triggeredIndex, model.index(1));
        // The signal carries the button's top left corner in viewport coordinates, not the pressed
        // point: x 267 and y 55 + 13 = 68.
        QCOMPARE(triggeredAt, QPoint(267, 68));
    }
    view.setItemDelegate(nullptr);
}

void TestImageList::onlyPressesPlay_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("release") << int(QEvent::MouseButtonRelease);
    QTest::newRow("double click") << int(QEvent::MouseButtonDblClick);
    QTest::newRow("move") << int(QEvent::MouseMove);
}

void TestImageList::onlyPressesPlay()
{
    QFETCH(int, type);
    ImagesListModel model;
    model.setFileList({"/x/a.png"});
    ImagesListDelegate delegate;
    auto *button = new AddButtonAction;
    delegate.addButtonAction(button);
    QSignalSpy play(&delegate, &ImagesListDelegate::play);
    QSignalSpy triggered(button, &AddButtonAction::triggered);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 300, 55);

    // In pressAreas() a press at the first point plays and one at the second also triggers the
    // button, so silence here is due to the event type and not to the position.
    for (const QPoint &at : {QPoint(100, 20), QPoint(270, 30)}) {
        QMouseEvent event(QEvent::Type(type), at, Qt::LeftButton, Qt::LeftButton, {});
        delegate.editorEvent(&event, &model, option, model.index(0));
    }
    QCOMPARE(play.count(), 0);
    QCOMPARE(triggered.count(), 0);
}

void TestImageList::viewRefusesDragsWithoutUrls()
{
    ListView view;
    QMimeData text;
    text.setText("/x/a.png");
    // Drag events go to the viewport, from where the scroll area passes them to the view. The text
    // looks like a path but is still refused, because only URLs count.
    QVERIFY(!Fixtures::dragEnterAccepted(view.viewport(), &text));
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile("/x/a.png")});
    QVERIFY(Fixtures::dragEnterAccepted(view.viewport(), &files));
}

void TestImageList::viewReportsDroppedUrlsInOrder()
{
    ImagesListModel model;
    ListView view;
    view.setModel(&model);
    QSignalSpy dropped(&view, &ListView::dropped);
    const QList<QUrl> urls{QUrl::fromLocalFile("/x/b.png"), QUrl::fromLocalFile("/x/folder"),
                           QUrl::fromLocalFile("/x/a.png")};
    Fixtures::dropUrls(view.viewport(), urls);
    QCOMPARE(dropped.count(), 1);
    QCOMPARE(dropped.at(0).at(0).value<QList<QUrl>>(), urls);
    // The view only reports the drop. Adding the files is left to whoever is connected to the
    // signal, so the model stays empty.
    QCOMPARE(model.rowCount(), 0);
}

LUMO_TEST_MAIN(TestImageList)
#include "tst_imagelist.moc"
