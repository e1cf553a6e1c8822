/*
 * Exercises MediaSearch on trees that could block, mislead or stop a folder walk: FIFOs, sockets,
 * devices, broken links, overlong paths, locked folders, link loops and very deep nesting. Helpers
 * build such trees, with POSIX calls relative to an open folder where a full path would be too
 * long. The search tests then compare the lists of images, errors, empty folders and left-out run
 * folders with what was built. Two of them start a separate probe program instead, because they
 * need another user or a lower descriptor limit, and read its tab-separated lines. Each test gets
 * a new temporary folder from init, and cleanup has to restore rights before it deletes.
 */
#include "LumoTest.h"
#include "MediaSearch.h"

#include <QProcess>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace RAVedavUvudo;

namespace {

// Creates missing parent folders and replaces an existing file. The default content of one byte
// keeps the file from being empty; closing, and with it the final write, happens when the QFile
// goes out of scope.
void touch(const QString &path, const QByteArray &data = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// fromLocalFile escapes characters such as # and %, which would otherwise be read as URL syntax.
QList<QUrl> urls(const QStringList &paths)
{
    QList<QUrl> list;
    for (const QString &path : paths)
        list << QUrl::fromLocalFile(path);
    return list;
}

// Gives one "path: message" line per error, so a failed check prints everything the search
// complained about.
QString errorsText(const MediaSearch &search)
{
    QStringList lines;
    for (const MediaSearch::Error &error : search.errors())
        lines << error.path + QStringLiteral(": ") + error.message;
    return lines.join('\n');
}

// A bound Unix socket left in the file system; the descriptor is kept open.
int makeSocket(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    // The address field is small, 108 bytes on Linux. qstrncpy cuts a longer path and still ends
    // it with a zero byte, so the temporary folder's path has to be short for the socket to appear
    // under the wanted name.
    qstrncpy(address.sun_path, native.constData(), sizeof(address.sun_path));
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0)
        return -1;
    return fd;
}

// Folders nested until the path is longer than the system allows; made one
// level at a time relative to the last, which the system still accepts.
bool makeTooDeep(const QString &top, QString &deepest)
{
    // 200 characters stay below the usual limit of 255 for a single name, so only the whole path
    // becomes too long, not one of its parts.
    const QString name(200, QLatin1Char('d'));
    int fd = ::open(QFile::encodeName(top).constData(), O_RDONLY | O_DIRECTORY);
    deepest = top;
    // Each level adds 201 characters. With PATH_MAX at 4096 the loop runs until the path passes
    // 4296: a top of 20 characters gives 4241 after 21 levels, so a 22nd is made and the path ends
    // at 4442.
    while (fd >= 0 && deepest.size() <= PATH_MAX + 200) {
        const QByteArray level = QFile::encodeName(name);
        if (::mkdirat(fd, level.constData(), 0755) != 0)
            break;
        const int next = ::openat(fd, level.constData(), O_RDONLY | O_DIRECTORY);
        ::close(fd);
        // The parent is closed before the child takes its place, so the depth costs no
        // descriptors. If openat failed, fd is now -1 and the loop ends.
        fd = next;
        deepest += QLatin1Char('/') + name;
    }
    if (fd < 0)
        return false;
    // A file at the very bottom, so a search that silently skipped the place would lose real
    // content.
    const int file = ::openat(fd, "lost.png", O_WRONLY | O_CREAT, 0644);
    ::close(fd);
    if (file < 0)
        return false;
    ::close(file);
    // A loop cut short by a failed mkdirat may still have made a file, but too high up; only a
    // path really over the limit counts as success.
    return deepest.size() > PATH_MAX;
}

// A chain of one-letter folders, levels deep below top, made relative to
// the last level; returns the deepest folder.
QString makeChain(const QString &top, int levels)
{
    QDir().mkpath(top);
    int fd = ::open(QFile::encodeName(top).constData(), O_RDONLY | O_DIRECTORY);
    QString deepest = top;
    // Each level adds only two characters. The 1500 levels used below add 3000, which together
    // with a short top stays under a PATH_MAX of 4096, so the bottom can still be opened by its
    // full path.
    for (int i = 0; i < levels && fd >= 0; ++i) {
        ::mkdirat(fd, "d", 0755);
        const int next = ::openat(fd, "d", O_RDONLY | O_DIRECTORY);
        ::close(fd);
        fd = next;
        deepest += QStringLiteral("/d");
    }
    if (fd >= 0)
        ::close(fd);
    return deepest;
}

} // namespace

class TestSearchFaults : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void specialFilesAreErrors_data();
    void specialFilesAreErrors();
    void specialMediaNeverProbed();
    void tooLongPathIsAnError();
    void unreadableFolderIsAnError();
    void runFoldersUnderDestinationLeftOut();
    void markedRunFoldersLeftOutAnywhere();
    void mimeProbeNeedsNoPlayer_data();
    void mimeProbeNeedsNoPlayer();
    void deepTreeNeedsFewDescriptors();
    void linkedFoldersOnTheWayBack();

private:
    QString path(const QString &relative) const { return m_dir->path() + '/' + relative; }
    QScopedPointer<QTemporaryDir> m_dir;
    // -1 means that no socket is open. It is a member, not a local, so that cleanup can close it
    // even when a failed check leaves the test early.
    int m_socket = -1;
};

void TestSearchFaults::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

// Runs after every test and data row, also after a failure or skip. m_dir still exists here; its
// folder is already gone when init later replaces the object.
void TestSearchFaults::cleanup()
{
    if (m_socket >= 0)
        ::close(m_socket);
    m_socket = -1;
    // Removes what QTemporaryDir cannot: paths too long and folders without rights.
    QProcess::execute(QStringLiteral("chmod"), {QStringLiteral("-R"), QStringLiteral("u+rwx"), m_dir->path()});
    // Has to follow the chmod, since entries can be removed only from a folder that grants write
    // and search rights.
    QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), m_dir->path()});
}

void TestSearchFaults::specialFilesAreErrors_data()
{
    // "item" is the path the error must name. "target" is what a link at that path points to; left
    // empty, the special file sits at the path itself. "message" is the expected text and also
    // tells the test which kind of file to create.
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("dropDirectly");
    QTest::addColumn<QString>("message");
    QTest::newRow("FIFO in a folder") << "F/pipe.png" << QString() << false << "FIFO";
    QTest::newRow("link x.png to a FIFO") << "F/x.png" << "fifo" << false << "FIFO";
    QTest::newRow("link to a FIFO dropped") << "F/x.png" << "fifo" << true << "FIFO";
    QTest::newRow("socket") << "F/sock.png" << QString() << false << "socket";
    QTest::newRow("zeros.bin to /dev/zero") << "F/zeros.bin" << "/dev/zero" << false << "device";
    QTest::newRow("dangling link") << "F/gone.png" << "nothing-here" << false << "link to nothing";
}

void TestSearchFaults::specialFilesAreErrors()
{
    QFETCH(QString, item);
    QFETCH(QString, target);
    QFETCH(bool, dropDirectly);
    QFETCH(QString, message);
    touch(path("F/good.png"));
    // Three cases: an empty target gives the item's own path, as for F/pipe.png; an absolute one
    // such as /dev/zero is used as it is; a relative one such as "fifo" is placed in the temporary
    // folder, outside F.
    const QString special = target.isEmpty() ? path(item) : target.startsWith('/') ? target : path(target);
    // The device and dangling rows create nothing here: /dev/zero comes with the system, and
    // "nothing-here" has to stay missing.
    if (message == QLatin1String("FIFO"))
        QCOMPARE(::mkfifo(QFile::encodeName(special).constData(), 0644), 0);
    if (message == QLatin1String("socket")) {
        m_socket = makeSocket(special);
        QVERIFY(m_socket >= 0);
    }
    if (!target.isEmpty())
        QVERIFY(QFile::link(special, path(item)));

    MediaSearch search;
    // Dropping the link itself and finding it inside its folder are two ways into the search, and
    // both must end in the same single error.
    search.search(urls({dropDirectly ? path(item) : path("F")}));
    QCOMPARE(search.errors().size(), 1);
    QCOMPARE(search.errors().at(0).path, path(item));
    QVERIFY2(search.errors().at(0).message.contains(message), qPrintable(errorsText(search)));
    QVERIFY(!search.imageFiles().contains(path(item)));
    QVERIFY(!search.otherFiles().contains(path(item)));
    // When the folder is searched, good.png must still be found, so a bad neighbour does not end
    // the walk. When only the link is dropped, nothing remains.
    QCOMPARE(search.imageFiles(), dropDirectly ? QStringList() : QStringList{path("F/good.png")});
}

void TestSearchFaults::specialMediaNeverProbed()
{
    // A media name makes the probe open the file: a FIFO must not get there.
    QCOMPARE(::mkfifo(QFile::encodeName(path("fifo")).constData(), 0644), 0);
    QVERIFY(QDir().mkpath(path("F")));
    QVERIFY(QFile::link(path("fifo"), path("F/song.mp3")));
    MediaSearch search;
    QStringList asked;
    // Answers yes to every file and notes each question, so a FIFO that got as far as the probe
    // would show up in "asked".
    search.setPlayableProbe([&asked](const QString &file) {
        asked << file;
        return true;
    });
    // The link is reached twice, once through its folder and once dropped directly, hence the two
    // errors expected below.
    search.search(urls({path("F"), path("F/song.mp3")}));
    QCOMPARE(asked, QStringList());
    QCOMPARE(search.errors().size(), 2);
    // F holds only a refused item, which still makes it a folder with content.
    QVERIFY(search.emptyFolders().isEmpty());
}

void TestSearchFaults::tooLongPathIsAnError()
{
    QString deepest;
    QVERIFY(makeTooDeep(path(QString()), deepest));
    MediaSearch search;
    search.search(urls({m_dir->path()}));
    QCOMPARE(search.errors().size(), 1);
    QVERIFY2(search.errors().at(0).message.contains("longer than the system allows"), qPrintable(errorsText(search)));
    // The error names the place deep in the tree where the walk stopped, not the folder that was
    // dropped.
    QVERIFY(search.errors().at(0).path.size() > PATH_MAX);
    // A folder that could not be entered must not be passed off as an empty one.
    QVERIFY(search.emptyFolders().isEmpty());
}

void TestSearchFaults::unreadableFolderIsAnError()
{
    touch(path("F/good.png"));
    touch(path("F/locked/hidden.png"));
    // QTemporaryDir gives rights to its owner only. The search may run as another user below, who
    // needs to read and pass through this folder and F to reach the locked one.
    QVERIFY(QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                     | QFile::ReadOther | QFile::ExeOther));
    QVERIFY(QFile::setPermissions(path("F"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                 | QFile::ReadOther | QFile::ExeOther));
    QVERIFY(QFile::setPermissions(path("F/good.png"), QFile::ReadOwner | QFile::ReadOther));
    // Comes last, because hidden.png could not be created once the folder has no rights left.
    QVERIFY(QFile::setPermissions(path("F/locked"), QFileDevice::Permissions()));

    QString program = QStringLiteral(LUMO_SEARCH_PROBE);
    QStringList arguments{path("F")};
    // Finds out by trying whether permissions bind this process: if the locked folder can still be
    // listed, they do not.
    if (!QDir(path("F/locked")).entryList(QDir::Files).isEmpty()) {
        // Permissions do not keep the superuser out: search as nobody instead.
        const QStringList drop{"--reuid=nobody", "--regid=nogroup", "--clear-groups"};
        // Three trials come before the real run: that setpriv can switch users, that the locked
        // folder really stops the new user, and that this user can run the probe.
        // QProcess::execute returns a negative value if the program cannot start, so a missing
        // setpriv also leads to a skip.
        if (QProcess::execute("setpriv", drop + QStringList{"true"}) != 0)
            QSKIP("setpriv cannot drop to nobody here");
        if (QProcess::execute("setpriv", drop + QStringList{"ls", path("F/locked")}) == 0)
            QSKIP("nobody can still list a mode-000 folder here");
        if (QProcess::execute("setpriv", drop + QStringList{"test", "-x", program}) != 0)
            QSKIP("nobody cannot run the search probe from this build folder");
        // setpriv takes its own options first, then the program and that program's arguments, so
        // the command reads: setpriv, options, probe, F.
        arguments = drop + QStringList{program} + arguments;
        program = QStringLiteral("setpriv");
    }
    QProcess probe;
    probe.start(program, arguments);
    QVERIFY(probe.waitForFinished(60000));
    QCOMPARE(probe.exitCode(), 0);
    const QStringList lines = QString::fromLocal8Bit(probe.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // Each output line starts with its kind and a tab. Filtering on both keeps a path that merely
    // contains the word "image" from matching.
    QCOMPARE(lines.filter(QRegularExpression("^image\t")), QStringList{"image\t" + path("F/good.png")});
    QCOMPARE(lines.filter(QRegularExpression("^empty\t")), QStringList());
    const QStringList errors = lines.filter(QRegularExpression("^error\t"));
    QCOMPARE(errors.size(), 1);
    // An error line carries three parts, kind, path and message, and only the start of the message
    // is fixed here.
    QVERIFY2(errors.at(0).startsWith("error\t" + path("F/locked") + "\tcannot read folder"), qPrintable(errors.at(0)));
}

void TestSearchFaults::runFoldersUnderDestinationLeftOut()
{
    touch(path("D/top.png"));
    touch(path("D/2026-01-02_03-04-05/earlier.png"));
    touch(path("D/2026-01-02_03-04-06/again.png"));
    touch(path("D/shard-run/named.png"));
    touch(path("D/holiday/2026-01-02_03-04-05/deeper.png"));
    touch(path("D/2026-01-02_03-04-05x/lookalike.png"));
    MediaSearch search;
    // Two kinds of folder directly under D are to be left out: those named like a time stamp and
    // the one with the name given here.
    search.setRunFolderExclusion(path("D"), QStringLiteral("shard-run"));
    // The second run folder is also dropped by itself. That choice wins: its picture is found,
    // although the folder counts as left out when met under D.
    search.search(urls({path("D"), path("D/2026-01-02_03-04-06")}));

    QStringList images = search.imageFiles();
    images.sort();
    // What stays in shows the limits of the rule: a time stamp name one level deeper, under
    // holiday, and a name with an extra x at the end are ordinary folders.
    QCOMPARE(images, QStringList({path("D/2026-01-02_03-04-05x/lookalike.png"), path("D/2026-01-02_03-04-06/again.png"),
                                  path("D/holiday/2026-01-02_03-04-05/deeper.png"), path("D/top.png")}));
    QStringList leftOut = search.leftOutRunFolders();
    leftOut.sort();
    QCOMPARE(leftOut, QStringList({path("D/2026-01-02_03-04-05"), path("D/2026-01-02_03-04-06"), path("D/shard-run")}));
    QVERIFY(search.notice().contains(QStringLiteral("3")));
    QVERIFY(search.errors().isEmpty());

    // Without an exclusion all six pictures come back, so a name that looks like a time stamp is
    // not enough by itself.
    MediaSearch plain;
    plain.search(urls({path("D")}));
    QCOMPARE(plain.imageFiles().size(), 6);
    QVERIFY(plain.notice().isEmpty());
}

void TestSearchFaults::deepTreeNeedsFewDescriptors()
{
    // Deeper than the descriptors the search may open: a walk that keeps
    // one open per level cannot reach the bottom.
    const QString deepest = makeChain(path("T"), 1500);
    touch(deepest + "/bottom.png");
    // Lies in the first level of the chain, next to the folder that leads 1499 levels further
    // down.
    touch(path("T/d/after.png"));
    // Sorts after "d", so a walk in name order gets here only once it has climbed back from the
    // bottom.
    QDir().mkpath(path("T/e-empty"));
    QProcess probe;
    // prlimit lowers the limit for the probe alone; the test process keeps its own descriptors.
    probe.start(QStringLiteral("prlimit"), {QStringLiteral("--nofile=40"), QStringLiteral(LUMO_SEARCH_PROBE), path("T")});
    QVERIFY(probe.waitForFinished(120000));
    QCOMPARE(probe.exitCode(), 0);
    const QStringList lines = QString::fromLocal8Bit(probe.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // The order is part of the check: a folder's own files come before those of its subfolders, so
    // after.png precedes bottom.png. Empty folders are reported by canonical path.
    QCOMPARE(lines, QStringList({"image\t" + path("T/d/after.png"), "image\t" + deepest + "/bottom.png",
                                 "empty\t" + QFileInfo(path("T/e-empty")).canonicalFilePath()}));
}

void TestSearchFaults::linkedFoldersOnTheWayBack()
{
    // A folder reached through a link is left again to the folder of the
    // link, not to the link target's parent.
    touch(path("elsewhere/inner/o.png"));
    QDir().mkpath(path("elsewhere/inner/empty"));
    touch(path("T/a/a.png"));
    // The name falls between a and c, so the search must come back from the link to T before it
    // can find c.
    QVERIFY(QFile::link(path("elsewhere/inner"), path("T/b-link")));
    touch(path("T/c/c.png"));
    // Points back to the folder being searched. The walk has to end, list no picture twice and
    // raise no error.
    QVERIFY(QFile::link(path("T"), path("T/c/loop")));
    MediaSearch search;
    search.search(urls({path("T")}));
    // Not sorted first, so the order of the walk counts. Pictures keep the path through the link,
    // while the empty folder below appears under its real location.
    QCOMPARE(search.imageFiles(), QStringList({path("T/a/a.png"), path("T/b-link/o.png"), path("T/c/c.png")}));
    QCOMPARE(search.emptyFolders(), QStringList{QFileInfo(path("elsewhere/inner/empty")).canonicalFilePath()});
    QVERIFY2(search.errors().isEmpty(), qPrintable(errorsText(search)));
}

void TestSearchFaults::markedRunFoldersLeftOutAnywhere()
{
    const QString marker = MediaSearch::runFolderMarker();
    touch(path("D/top.png"));
    touch(path("D/named-run/" + marker));
    touch(path("D/named-run/earlier.png"));
    touch(path("D/holiday/old/" + marker));
    touch(path("D/holiday/old/deeper.png"));
    touch(path("D/holiday/kept.png"));
    // A marker that is a link or a folder marks nothing.
    QVERIFY(QDir().mkpath(path("D/linked")));
    // The link leads to an existing regular file, so being a link is the only thing that
    // disqualifies it as a marker.
    QVERIFY(QFile::link(path("D/top.png"), path("D/linked/" + marker)));
    touch(path("D/linked/in-linked.png"));
    QDir().mkpath(path("D/folder-marker/" + marker));
    touch(path("D/folder-marker/in-folder.png"));
    MediaSearch search;
    // No destination or run name is set here, so the marker file alone has to identify the run
    // folders, at any depth.
    search.search(urls({path("D"), path("D/named-run")}));

    QStringList images = search.imageFiles();
    images.sort();
    // The run folder dropped itself is searched; its marker is never listed.
    QCOMPARE(images, QStringList({path("D/folder-marker/in-folder.png"), path("D/holiday/kept.png"),
                                  path("D/linked/in-linked.png"), path("D/named-run/earlier.png"), path("D/top.png")}));
    QStringList leftOut = search.leftOutRunFolders();
    leftOut.sort();
    // named-run is in both lists: left out when met under D, searched because it was also dropped
    // by itself.
    QCOMPARE(leftOut, QStringList({path("D/holiday/old"), path("D/named-run")}));
    QVERIFY(search.otherFiles().filter(marker).isEmpty());
    QVERIFY(search.notice().contains(QStringLiteral("2")));
}

void TestSearchFaults::mimeProbeNeedsNoPlayer_data()
{
    // The length of 44 has to be given, because the data contains zero bytes. Without it
    // QByteArray would stop at the first one, after five bytes.
    QByteArray wave("RIFF\x24\x00\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00\x40\x1f\x00\x00\x80\x3e\x00\x00\x02\x00"
                    "\x10\x00data\x00\x00\x00\x00",
                    44);
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("playable");
    QTest::newRow("wave") << "sound.wav" << wave << true;
    // The same bytes under a name that says nothing about sound: the content must be enough for a
    // yes.
    QTest::newRow("wave named .bin") << "sound.bin" << wave << true;
    QTest::newRow("zip") << "a.zip" << QByteArray("PK\x03\x04", 4) << false;
}

void TestSearchFaults::mimeProbeNeedsNoPlayer()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, data);
    QFETCH(bool, playable);
    touch(path(name), data);
    // A static call with no search object and no probe set, so the answer comes from the file
    // alone.
    QCOMPARE(MediaSearch::isPlayableMediaType(path(name)), playable);
}

LUMO_TEST_MAIN(TestSearchFaults)
#include "tst_searchfaults.moc"
