#include "BatchSources.h"
#include "LumoTest.h"
#include "MediaSearch.h"
#include "MediaSearchDialog.h"
#include "MediaType.h"

#include <QLabel>
#include <QLayout>
#include <QPushButton>

using namespace RAVedavUvudo;

namespace {

void touch(const QString &path, const QByteArray &data = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
}

QList<QUrl> urls(const QStringList &paths)
{
    QList<QUrl> list;
    for (const QString &path : paths)
        list << QUrl::fromLocalFile(path);
    return list;
}

// A search whose probe only records what it was asked.
struct RecordingSearch
{
    MediaSearch search;
    QStringList asked;
    RecordingSearch()
    {
        search.setPlayableProbe([this](const QString &path) {
            asked << path;
            return true;
        });
    }
};

// Cancel pressed while the player is being asked about a file.
class CancellingDialog : public MediaSearchDialog
{
public:
    bool isPlayableMedia(const QString &) override
    {
        slotCancel();
        return true;
    }
};

} // namespace

class TestMediaSearch : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void kinds_data();
    void kinds();
    void fixedPlayableList_data();
    void fixedPlayableList();

    void filesBeforeSubFolders();
    void namesInOrderIgnoringCase();
    void emptyFolderIsCanonical();
    void fileReachedTwiceListedTwice();
    void hiddenEntriesSearched();
    void mediaGoesThroughProbe();
    void folderLinksDoNotLoop();
    void damagedMediaDoesNotHang();
    void webItemsIgnoredMissingItemsErrors();

    void dialogLooksAsExpected();
    void labelsForFirstFourAndEveryTenth_data();
    void labelsForFirstFourAndEveryTenth();
    void cancelEmptiesEverythingAndRejects();
    void secondSearchStartsEmpty();

private:
    QString path(const QString &relative) const { return m_dir->path() + '/' + relative; }
    QScopedPointer<QTemporaryDir> m_dir;
};

void TestMediaSearch::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

void TestMediaSearch::kinds_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("kind");
    QTest::newRow("a.PNG") << "/x/a.PNG" << 2;
    QTest::newRow("song.MP3") << "/x/song.MP3" << 0;
    QTest::newRow("clip.mp4 is video before audio") << "/x/clip.mp4" << 1;
    QTest::newRow("stream.ts") << "/x/stream.ts" << 1;
    QTest::newRow("sound.aiff") << "/x/sound.aiff" << 0;
    QTest::newRow("photo.tiff") << "/x/photo.tiff" << 2;
    QTest::newRow("notes.TXT is text, value 4") << "/x/notes.TXT" << 4;
    QTest::newRow("archive.zip") << "/x/archive.zip" << 5;
    QTest::newRow("no suffix") << "/x/README" << 5;
    QTest::newRow("folder name does not count") << "/x/a.png/readme" << 5;
}

void TestMediaSearch::kinds()
{
    QFETCH(QString, file);
    QFETCH(int, kind);
    QCOMPARE(int(mediaTypeOf(file)), kind);
}

void TestMediaSearch::fixedPlayableList_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("playable");
    QTest::newRow("clip.mov") << "clip.mov" << true;
    QTest::newRow("song.mp3") << "song.mp3" << true;
    QTest::newRow("hidden clip.mov") << ".clip.mov" << false;
}

void TestMediaSearch::fixedPlayableList()
{
    QFETCH(QString, file);
    QFETCH(bool, playable);
    touch(path(file));
    MediaSearchDialog dialog;
    QCOMPARE(dialog.isPlayableMedia(path(file)), playable);
}

void TestMediaSearch::filesBeforeSubFolders()
{
    touch(path("F/sub/y.png"));
    touch(path("F/x.png"));
    touch(path("F/notes.txt"));
    touch(path("F/data.bin"));
    MediaSearch search;
    search.search(urls({path("F")}));
    QCOMPARE(search.imageFiles(), QStringList({path("F/x.png"), path("F/sub/y.png")}));
    QCOMPARE(search.folders(), QStringList{path("F/sub")});
    QCOMPARE(search.textFiles(), QStringList{path("F/notes.txt")});
    QCOMPARE(search.otherFiles(), QStringList{path("F/data.bin")});
    QCOMPARE(search.emptyFolders(), QStringList());
    QCOMPARE(search.fileCount(), 4);
}

void TestMediaSearch::namesInOrderIgnoringCase()
{
    for (const char *name : {"c.png", "B/z.png", "b.png", "A.png", "a/y.png"})
        touch(path("F/") + name);
    MediaSearch search;
    search.search(urls({path("F")}));
    QCOMPARE(search.imageFiles(), QStringList({path("F/A.png"), path("F/b.png"), path("F/c.png"), path("F/a/y.png"),
                                               path("F/B/z.png")}));
}

void TestMediaSearch::emptyFolderIsCanonical()
{
    QDir().mkpath(path("real/empty"));
    QVERIFY(QFile::link(path("real/empty"), path("link")));
    MediaSearch search;
    search.search(urls({path("link")}));
    QCOMPARE(search.emptyFolders(), QStringList{QFileInfo(path("real/empty")).canonicalFilePath()});
    QCOMPARE(search.imageFiles(), QStringList());
}

void TestMediaSearch::fileReachedTwiceListedTwice()
{
    touch(path("F/x.png"));
    MediaSearch search;
    search.search(urls({path("F"), path("F/x.png")}));
    QCOMPARE(search.imageFiles(), QStringList({path("F/x.png"), path("F/x.png")}));
    // A file dropped directly is not counted as met inside a folder.
    QCOMPARE(search.fileCount(), 1);
}

void TestMediaSearch::hiddenEntriesSearched()
{
    touch(path("F/.h.png"));
    touch(path("F/.hidden/z.png"));
    MediaSearch search;
    search.search(urls({path("F")}));
    QCOMPARE(search.imageFiles(), QStringList({path("F/.h.png"), path("F/.hidden/z.png")}));
    QCOMPARE(search.folders(), QStringList{path("F/.hidden")});
}

void TestMediaSearch::mediaGoesThroughProbe()
{
    touch(path("F/song.MP3"));
    touch(path("F/clip.avi"));
    RecordingSearch recording;
    recording.search.search(urls({path("F")}));
    QStringList asked = recording.asked;
    asked.sort();
    QCOMPARE(asked, QStringList({path("F/clip.avi"), path("F/song.MP3")}));
    QCOMPARE(recording.search.audioFiles(), QStringList{path("F/song.MP3")});
    QCOMPARE(recording.search.videoFiles(), QStringList{path("F/clip.avi")});

    MediaSearch refusing;
    refusing.setPlayableProbe([](const QString &) { return false; });
    refusing.search(urls({path("F")}));
    QCOMPARE(refusing.otherFiles().size(), 2);
    QVERIFY(refusing.audioFiles().isEmpty() && refusing.videoFiles().isEmpty());
}

void TestMediaSearch::folderLinksDoNotLoop()
{
    touch(path("F/x.png"));
    touch(path("F/sub/y.png"));
    QVERIFY(QFile::link(path("F"), path("F/sub/up")));
    QVERIFY(QFile::link(path("F/sub"), path("F/again")));
    MediaSearch search;
    search.search(urls({path("F")}));
    QStringList images = search.imageFiles();
    QCOMPARE(images.size(), 2);
    QVERIFY(images.contains(path("F/x.png")));
    QVERIFY(images.filter("y.png").size() == 1);
}

void TestMediaSearch::damagedMediaDoesNotHang()
{
    // Names outside the fixed list, so the player is asked about each.
    touch(path("F/broken.ogg"), QByteArray(4096, '\x5a'));
    touch(path("F/broken.MP3"), QByteArray("ID3 not really"));
    touch(path("F/broken.mkv"), QByteArray());
    MediaSearchDialog dialog;
    dialog.setUrls(urls({path("F")}));
    dialog.slotStart();
    QCOMPARE(dialog.otherFiles().size(), 3);
    QVERIFY(dialog.audioFiles().isEmpty() && dialog.videoFiles().isEmpty());
}

void TestMediaSearch::webItemsIgnoredMissingItemsErrors()
{
    touch(path("F/x.png"));
    MediaSearch search;
    search.search({QUrl::fromLocalFile(path("missing")), QUrl("https://example.org/a.png"),
                   QUrl::fromLocalFile(path("F"))});
    QCOMPARE(search.imageFiles(), QStringList{path("F/x.png")});
    QCOMPARE(search.errors().size(), 1);
    QCOMPARE(search.errors().at(0).path, path("missing"));

    // The batch takes them as "PATH: message" lines.
    const BatchSources sources = BatchSources::fromSearch(search);
    QCOMPARE(sources.searchErrors, QStringList{path("missing") + ": " + search.errors().at(0).message});
}

void TestMediaSearch::dialogLooksAsExpected()
{
    MediaSearchDialog dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("MediaSearchDialog"));
    auto *cancel = dialog.findChild<QPushButton *>(QStringLiteral("SearchStopButton"));
    QVERIFY(cancel);
    QCOMPARE(cancel->text(), QStringLiteral("&Cancel"));
    auto *title = qobject_cast<QLabel *>(dialog.layout()->itemAt(0)->widget());
    QVERIFY(title);
    QCOMPARE(title->text(),
             QStringLiteral("<CENTER><H2>Searching for the media files.<br>Please, wait...</H2></CENTER>"));
    QVERIFY(dialog.windowTitle().isEmpty() || dialog.windowTitle() == QCoreApplication::applicationName());
}

void TestMediaSearch::labelsForFirstFourAndEveryTenth_data()
{
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("shown");
    QTest::newRow("3 files") << 3 << 3;
    QTest::newRow("9 files") << 9 << 4;
    QTest::newRow("25 files") << 25 << 20;
}

void TestMediaSearch::labelsForFirstFourAndEveryTenth()
{
    QFETCH(int, files);
    QFETCH(int, shown);
    for (int i = 0; i < files; ++i)
        touch(path(QStringLiteral("F/img%1.png").arg(i)));
    MediaSearchDialog dialog;
    dialog.setUrls(urls({path("F")}));
    dialog.slotStart();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const QStringList images = dialog.imageFiles();
    QCOMPARE(images.size(), files);

    auto *fileLabel = qobject_cast<QLabel *>(dialog.layout()->itemAt(1)->widget());
    auto *countsLabel = qobject_cast<QLabel *>(dialog.layout()->itemAt(2)->widget());
    QVERIFY(fileLabel && countsLabel);
    QCOMPARE(fileLabel->text(), QFileInfo(images.at(shown - 1)).fileName());
    QCOMPARE(countsLabel->text(), QStringLiteral("<H3>Video Files: 0<BR>Audio Files: 0<BR>Image Files: %1<BR>"
                                                 "Text Files: 0<BR>Other Files: 0<BR></H3>")
                                      .arg(shown));
}

void TestMediaSearch::cancelEmptiesEverythingAndRejects()
{
    touch(path("F/a.png"));
    touch(path("F/b/c.png"));
    touch(path("F/b/song.flac"));
    touch(path("F/d/e.png"));
    QDir().mkpath(path("F/empty"));
    CancellingDialog dialog;
    dialog.setUrls(urls({path("F"), path("F/a.png")}));
    dialog.slotStart();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(dialog.folders().isEmpty());
    QVERIFY(dialog.imageFiles().isEmpty());
    QVERIFY(dialog.audioFiles().isEmpty());
    QVERIFY(dialog.otherFiles().isEmpty());
    QVERIFY(dialog.emptyFolders().isEmpty());
}

void TestMediaSearch::secondSearchStartsEmpty()
{
    QDir().mkpath(path("empty"));
    touch(path("F/x.png"));
    MediaSearchDialog dialog;
    dialog.setUrls(urls({path("empty")}));
    dialog.slotStart();
    QCOMPARE(dialog.emptyFolders().size(), 1);
    dialog.setUrls(urls({path("F")}));
    dialog.slotStart();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(dialog.emptyFolders().isEmpty());
    QCOMPARE(dialog.imageFiles(), QStringList{path("F/x.png")});
}

LUMO_TEST_MAIN(TestMediaSearch)
#include "tst_mediasearch.moc"
