// The pieces of replacing sources in place: the hidden names a killed batch
// leaves, the skip of a source changed during the batch, where originals are
// kept, results written ahead of their turn, and the record that the undo reads.
#include "InPlaceOutput.h"
#include "LumoTest.h"
#include "OriginalKeeper.h"
#include "ReplaceLeftovers.h"
#include "ReplaceManifest.h"
#include "ReplaceUndo.h"
#include "ReplacingCommit.h"
#include "TestFiles.h"

#include <QCryptographicHash>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Exercises the replacing of sources on real files and checks what is left on disk: folder
// listings, bytes, inodes and link counts. The tests share one temporary directory but work under
// different names in it, so none sees another's files. They also share the place where
// ReplaceManifest keeps its records, and the last test expects no record to be left there once its
// own is undone. A test that writes a record therefore has to remove it or undo it.
class TestReplace : public QObject
{
    Q_OBJECT
private slots:
    void leftoversOfDeadBatchesOnly();
    void sourceChangedAfterReadingIsSkipped_data();
    void sourceChangedAfterReadingIsSkipped();
    void backupTakesTheNextFreeName();
    void resultsPreparedAheadArePlacedOrRemoved();
    void manifestKeepsEveryEntryAndTheUndoGoesPastIt();

private:
    QTemporaryDir m_dir;
};

namespace {

// Hidden entries must be listed, since the temporary names start with a dot and a forgotten one
// would otherwise go unnoticed.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Describes a symbolic link itself, not its target. The result of lstat is not checked, so callers
// pass paths that exist.
struct stat statOf(const QString &path)
{
    struct stat status = {};
    ::lstat(QFile::encodeName(path).constData(), &status);
    return status;
}

// Returns the 32 raw bytes; the manifest entries take the same digest as hex text.
QByteArray sha256(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

} // namespace

void TestReplace::leftoversOfDeadBatchesOnly()
{
    const QString folder = m_dir.filePath("leftovers");
    writeFile(folder + "/photo.png", "original");
    const QString dead = ReplaceLeftovers::newName();
    const QString live = ReplaceLeftovers::newName();
    const QString staging = ReplaceLeftovers::newName();
    writeFile(folder + '/' + dead, "half a result");
    writeFile(folder + '/' + live, "a result being written");
    // A killed trash move: a second name of the original in its staging folder.
    QVERIFY(QDir().mkpath(folder + '/' + staging));
    // The hard link raises the photo's link count to 2, so cleaning must remove the second name
    // without touching the shared content.
    QCOMPARE(::link(QFile::encodeName(folder + "/photo.png").constData(),
                    QFile::encodeName(folder + '/' + staging + "/photo.png").constData()),
             0);
    // Names of others, even close ones, are never touched.
    writeFile(folder + "/.lumo-replace-1234.tmp", "not ours");
    writeFile(folder + "/.lumo-0123456789abcdef.tmp", "a run folder's");
    // The lock marks the file as in use and cannot outlive this descriptor, so it stays open until
    // clean() has run. Closed earlier, the live file would look like a dead one.
    const int held = ::open(QFile::encodeName(folder + '/' + live).constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(ReplaceLeftovers::lock(held));

    // The two are the unlocked file and the staging folder.
    QCOMPARE(ReplaceLeftovers::clean(folder), 2);
    ::close(held);
    // The live name is generated at run time, so its place among the hidden names is only known
    // after sorting.
    QStringList expected = {".lumo-0123456789abcdef.tmp", ".lumo-replace-1234.tmp", live, "photo.png"};
    expected.sort();
    QCOMPARE(entries(folder), expected);
    QCOMPARE(readFile(folder + "/photo.png"), QByteArray("original"));
    // Back to one name: the staged link is gone and the original is still there.
    QCOMPARE(statOf(folder + "/photo.png").st_nlink, nlink_t(1));
}

void TestReplace::sourceChangedAfterReadingIsSkipped_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("rewritten in place") << "rewrite";
    QTest::newRow("replaced by another file") << "rename";
    QTest::newRow("only its time") << "touch";
}

void TestReplace::sourceChangedAfterReadingIsSkipped()
{
    QFETCH(QString, change);
    const QString folder = m_dir.filePath("changed-" + change);
    const QString path = folder + "/photo.png";
    writeFile(path, "the bytes that were read");
    // The snapshot is taken before the change, as a batch would hold it after reading the source.
    ReplacingCommit::Source source;
    source.path = path;
    source.read = statOf(path);
    source.digest = sha256("the bytes that were read");
    if (change == "rewrite") {
        writeFile(path, "the bytes written since!!");
    } else if (change == "rename") {
        // The bytes are the same, so the digest still matches. Both files exist at once before the
        // rename, so the inode is certain to differ.
        writeFile(folder + "/other", "the bytes that were read");
        QVERIFY(::rename(QFile::encodeName(folder + "/other").constData(), QFile::encodeName(path).constData()) == 0);
    } else {
        // UTIME_OMIT leaves the access time alone and only the modification time is set; content
        // and inode stay as they were read.
        const timespec times[2] = {{0, UTIME_OMIT}, {1400000000, 0}};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    }
    // Taken after the change, so the checks below prove that the refused commit left the newer
    // file alone, not that it brought back the old one.
    const QByteArray now = readFile(path);
    const struct stat before = statOf(path);

    const OriginalKeeper keeper(m_dir.filePath("changed-backup-" + change) + '/');
    ReplaceManifest manifest;
    const ReplacingCommit commit(keeper, manifest);
    const ReplacingCommit::Outcome outcome = commit.replace(source, "a result", ExclusiveCommit::Stamp());
    QVERIFY(!outcome.replaced);
    QCOMPARE(outcome.reason, QStringLiteral("changed"));
    QCOMPARE(outcome.error, QStringLiteral("not replaced: it changed during the batch"));
    QCOMPARE(readFile(path), now);
    QCOMPARE(statOf(path).st_ino, before.st_ino);
    // The result must not stay behind under a temporary name either.
    QCOMPARE(entries(folder), QStringList{"photo.png"});
    // A manifest without entries has no path, so a skipped source leaves no record to undo.
    QVERIFY(manifest.path().isEmpty());
}

void TestReplace::backupTakesTheNextFreeName()
{
    const QString backup = m_dir.filePath("backup") + '/';
    const QString path = m_dir.filePath("backup-source/icons/go.png");
    writeFile(path, "the original");
    // Occupies the wanted name first, so that keep() has to move on to another one.
    writeFile(backup + "icons/go.png", "an earlier batch's original");
    const OriginalKeeper keeper(backup);
    const OriginalKeeper::Kept kept = keeper.keep(path, statOf(path), "icons/", sha256("the original"));
    // The number goes before the suffix, and the subfolder is retained: icons/go.png becomes
    // icons/go 2.png.
    QCOMPARE(kept.path, backup + "icons/go 2.png");
    QCOMPARE(readFile(kept.path), QByteArray("the original"));
    QCOMPARE(readFile(backup + "icons/go.png"), QByteArray("an earlier batch's original"));
    // A source whose bytes are not those read is not backed up as its original.
    const OriginalKeeper::Kept wrong = keeper.keep(path, statOf(path), "icons/", sha256("other bytes"));
    QVERIFY(wrong.path.isEmpty());
    QCOMPARE(wrong.reason, QStringLiteral("failed"));
}

void TestReplace::resultsPreparedAheadArePlacedOrRemoved()
{
    const QString folder = m_dir.filePath("ahead");
    ConversionOptions options;
    options.output = ConversionOptions::Output::Replace;
    options.backupDir = m_dir.filePath("ahead-backup") + '/';
    const DestinationPlanner planner;
    // Declared before the output, so it is destroyed after it: the callback holds a reference to
    // it. Being atomic, it may be counted up from another thread.
    QAtomicInt wakeUps;
    auto output = std::make_unique<InPlaceOutput>(options, planner, [&wakeUps] { wakeUps.ref(); });
    QHash<QString, InPlaceOutput::Input> inputs;
    for (const QString name : {"placed.png", "edited.png", "stopped.png"}) {
        const QString path = folder + '/' + name;
        writeFile(path, "original of " + name.toUtf8());
        // The map is keyed by bare name, while isPlaceable() is asked with the full source path.
        inputs[name] = {path, "result of " + name.toUtf8(), statOf(path), sha256("original of " + name.toUtf8())};
        output->prepare(inputs[name]);
    }
    // Edited only after prepare(), so a finished result is waiting for a source that no longer
    // matches its snapshot.
    writeFile(folder + "/edited.png", "edited meanwhile");
    // The batch flushes results on their way to the disk and is woken when they are placeable.
    output->flushPrepared();
    // The edited source becomes placeable too: being ready says nothing about the source, and the
    // change is only reported by place().
    for (const QString name : {"placed.png", "edited.png", "stopped.png"})
        QTRY_VERIFY(output->isPlaceable(inputs[name].source));
    QVERIFY(wakeUps.loadAcquire() > 0);
    // A source that was not prepared has nothing to wait for, so it counts as placeable at once.
    QVERIFY(output->isPlaceable(folder + "/never-prepared.png"));

    const InPlaceOutput::Placed placed = output->place(inputs["placed.png"]);
    QCOMPARE(placed.written, folder + "/placed.png");
    QCOMPARE(readFile(folder + "/placed.png"), QByteArray("result of placed.png"));
    // After the replacement the original's bytes must still be readable at the path that place()
    // reports.
    QCOMPARE(readFile(placed.original), QByteArray("original of placed.png"));
    QCOMPARE(output->place(inputs["edited.png"]).skipReason, QStringLiteral("changed"));
    // A stopped batch never places the rest: nothing of theirs may stay.
    output->dropUnplaced();
    // The listing includes hidden names, so it also proves that the prepared results of the edited
    // and the stopped source are gone.
    QCOMPARE(entries(folder), QStringList({"edited.png", "placed.png", "stopped.png"}));
    QCOMPARE(readFile(folder + "/edited.png"), QByteArray("edited meanwhile"));
    QCOMPARE(readFile(folder + "/stopped.png"), QByteArray("original of stopped.png"));
    // Left in place, this record could be found by ReplaceManifest::latest(), which the next test
    // expects to return nothing at its end.
    QVERIFY(QFile::remove(output->manifestPath()));
}

void TestReplace::manifestKeepsEveryEntryAndTheUndoGoesPastIt()
{
    QString path;
    {
        // The inner scope destroys the manifest before the undo opens its record, while the read
        // inside it happens with the manifest still alive.
        ReplaceManifest manifest;
        ReplaceManifest::Entry entry;
        // A line break in a name would split its entry in a record kept by lines unless it is
        // escaped, so it has to come back unchanged.
        for (const QString name : {"a.png", "with\nnewline.png"}) {
            // One entry object serves both turns; trashInfo is not set in either, and is expected
            // back empty.
            entry.path = m_dir.filePath(name);
            entry.originalSize = 10;
            entry.originalSha256 = sha256("original").toHex();
            entry.resultSize = 5;
            entry.resultSha256 = sha256("result").toHex();
            entry.originalAt = m_dir.filePath("kept/" + name);
            QVERIFY(manifest.add(entry));
        }
        path = manifest.path();
        // Each line is on disk before the next replacement, not only at the end.
        QList<ReplaceManifest::Entry> read;
        QVERIFY(ReplaceManifest::read(path, read));
        QCOMPARE(read.size(), 2);
        QCOMPARE(read.at(1).path, m_dir.filePath("with\nnewline.png"));
        QCOMPARE(read.at(1).originalAt, m_dir.filePath("kept/with\nnewline.png"));
        QCOMPARE(read.at(0).resultSha256, sha256("result").toHex());
        QVERIFY(read.at(0).trashInfo.isEmpty());
    }
    QVERIFY(path.startsWith(ReplaceManifest::folder()));
    QCOMPARE(ReplaceManifest::latest(), path);
    // Neither file holds what the record says: both are left alone, and named.
    writeFile(m_dir.filePath("a.png"), "edited");
    const ReplaceUndo::Report report = ReplaceUndo::undo(path);
    QCOMPARE(report.restored, QStringList());
    // The second file was never created, so a missing result is left alone just like an edited
    // one.
    QCOMPARE(report.leftAlone.size(), 2);
    QCOMPARE(report.leftAlone.at(0).path, m_dir.filePath("a.png"));
    QVERIFY(ReplaceUndo::describe(report).contains("a.png: changed since the batch; left as it is"));
    // The record is used up although nothing was restored, so it is no longer offered as the
    // latest.
    QCOMPARE(ReplaceManifest::latest(), QString());
    // Undoing the same record again must report an error instead of an empty success.
    QVERIFY(!ReplaceUndo::undo(path).error.isEmpty());
}

LUMO_TEST_MAIN(TestReplace)
#include "tst_replace.moc"
