/*
 * Exercises the application object: its identity, settings, folders, help slides and translated
 * events, along with the copyFile() helper. The settings are checked through App and also directly
 * in the file behind it, which shows under which key a value really lands. Qt Test runs the slots
 * in the order of their declaration, and some rely on it: the checks for an unwritten store and a
 * missing folder must come before anything creates them.
 */
#include "LumoTest.h"

#include <QFileOpenEvent>
#include <QSettings>
#include <QStandardPaths>

using QMWidgets::App;

class TestApp : public QObject
{
    Q_OBJECT

private:
    // Builds a QSettings object merely to ask for its file name. Nothing is set on it, so the file
    // is not created by this.
    static QString storePath()
    {
        return QSettings(QSettings::NativeFormat, QSettings::UserScope, "Tarvell", "lumo PNG").fileName();
    }

private slots:
    void identity()
    {
        QCOMPARE(QCoreApplication::organizationName(), QString("Tarvell"));
        QCOMPARE(QCoreApplication::applicationName(), QString("lumo PNG"));
        QVERIFY(App::instance());
        QVERIFY(QFileInfo(QDir::homePath() + "/lumo PNG").isDir());
        // Ends with a slash, so file names can be appended directly, as the slide test does.
        QCOMPARE(App::instance()->resourcesDirectory(), QCoreApplication::applicationDirPath() + "/Resources/");
    }

    // Must stay ahead of the tests that call setValue(): reading with a default may not leave a
    // settings file behind.
    void valueOnFreshStoreWritesNothing()
    {
        QCOMPARE(App::instance()->value("KeyQuality", 256).toInt(), 256);
        QVERIFY(!QFileInfo::exists(storePath()));
    }

    void setValueIsStoredUnderApplicationPrefix()
    {
        App::instance()->setValue("KeyQuality", 64);
        // QSettings objects for the same file share their data within a process, so syncing this
        // one writes out what App has set.
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "Tarvell", "lumo PNG").sync();
        QCOMPARE(App::instance()->value("KeyQuality", 256).toInt(), 64);
        QVERIFY(storePath().startsWith(QStandardPaths::writableLocation(QStandardPaths::ConfigLocation)));
        QSettings ini(storePath(), QSettings::IniFormat);
        QCOMPARE(ini.value("lumo PNG/KeyQuality").toInt(), 64);
        // The bare key must be absent, so the prefix is part of the stored key and not a second
        // copy.
        QVERIFY(!ini.contains("KeyQuality"));
    }

    void wrongTypeReadsBackThroughConversion()
    {
        App::instance()->setValue("Width", "wide");
        bool ok = true;
        // The default of 370 applies only to a missing key. The stored text "wide" is returned as
        // it is, and its conversion fails, giving 0 with ok set to false.
        App::instance()->value("Width", 370).toInt(&ok);
        QVERIFY(!ok);
        App::instance()->setValue("KeyDither", "true");
        QCOMPARE(App::instance()->value("KeyDither", false).toBool(), true);
    }

    void folders_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<bool>("trailingSlash");
        auto *app = App::instance();
        // All rows pass false, so that collecting the paths creates no folder.
        // createFlagMakesFolder() needs the pictures folder to be missing still.
        QTest::newRow("pictures") << app->picturesDirectory(false) << "/Tarvell/lumo PNG/" << true;
        QTest::newRow("documents") << app->documentsDirectory(false) << "/Tarvell/lumo PNG/" << true;
        QTest::newRow("music") << app->musicDirectory(false) << "/Tarvell/lumo PNG/" << true;
        QTest::newRow("movies") << app->moviesDirectory(false) << "/Tarvell/lumo PNG/" << true;
        QTest::newRow("work") << app->workDirectory(false) << "/lumo PNG/" << true;
        QTest::newRow("downloads") << app->downloadsDirectory(false) << "/lumo PNG/" << true;
        QTest::newRow("data") << app->dataDirectory(false) << "/" << true;
        // Every path ends with an empty suffix, so for this row and the next the slash column is
        // the real check.
        QTest::newRow("support") << app->supportDirectory(false) << "" << false;
        QTest::newRow("caches") << app->cachesDirectory(false) << "" << false;
    }

    void folders()
    {
        QFETCH(QString, path);
        QFETCH(QString, suffix);
        QFETCH(bool, trailingSlash);
        QVERIFY2(path.startsWith(QDir::homePath()), qPrintable(path));
        QVERIFY(path.endsWith(suffix));
        QCOMPARE(path.endsWith('/'), trailingSlash);
    }

    void createFlagMakesFolder()
    {
        const QString pictures = App::instance()->picturesDirectory(false);
        QVERIFY(!QFileInfo(pictures).isDir());
        QCOMPARE(App::instance()->picturesDirectory(true), pictures);
        QVERIFY(QFileInfo(pictures).isDir());
    }

    void helpSlides_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("slideLanguage");
        QTest::newRow("en") << "en" << "en";
        QTest::newRow("de") << "de" << "de";
        QTest::newRow("ru") << "ru" << "ru";
        // Languages without slides of their own get the English ones.
        QTest::newRow("fr") << "fr" << "en";
        QTest::newRow("ar") << "ar" << "en";
    }

    void helpSlides()
    {
        QFETCH(QString, language);
        QFETCH(QString, slideLanguage);
        const QStringList slides = App::instance()->helpSlidePaths(language);
        QCOMPARE(slides.size(), 5);
        for (int n = 1; n <= 5; ++n) {
            const QString expected = App::instance()->resourcesDirectory()
                                     + QString("Slide%1_%2.jpg").arg(n).arg(slideLanguage);
            QCOMPARE(slides.at(n - 1), expected);
            QVERIFY2(QFileInfo::exists(expected), qPrintable(expected));
        }
    }

    void fileOpenEventEmitsOnce()
    {
        QSignalSpy spy(App::instance(), &App::fileOpenRequest);
        QCoreApplication::postEvent(App::instance(), new QFileOpenEvent(QString("/x/a.png")));
        QCoreApplication::processEvents();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), QString("/x/a.png"));
    }

    void notifyTranslatesMousePress()
    {
        QWidget w;
        w.resize(50, 50);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QSignalSpy spy(App::instance(), &App::mouseButtonPress);
        QTest::mouseClick(&w, Qt::LeftButton);
        // At least one, not exactly one: a single press can pass through notify() for more than
        // one receiver.
        QVERIFY(spy.count() >= 1);
    }

    void copyFileNeverOverwrites()
    {
        QTemporaryDir dir;
        const QString src = dir.filePath("src.txt");
        const QString dst = dir.filePath("out/src.txt");
        QVERIFY(writeFile(src, "new content"));
        QVERIFY(QDir().mkpath(dir.filePath("out")));
        QVERIFY(writeFile(dst, "old"));
        // An empty name keeps the name of the source, so the target is the existing out/src.txt.
        // The call reports success although it leaves that file alone, so true means the target is
        // there, not that it was written.
        QVERIFY(QMWidgets::copyFile(src, dir.filePath("out"), QString()));
        QCOMPARE(readFile(dst), QByteArray("old"));
    }

    void copyFileCopiesIntoNewFolder()
    {
        QTemporaryDir dir;
        const QString src = dir.filePath("photo.png");
        // 3145745 bytes: the 17 extra bytes leave an incomplete last block for a copy that works
        // in round block sizes, and the one different byte would expose blocks out of place.
        QByteArray big(3 * 1024 * 1024 + 17, 'x');
        big[12345] = 'y';
        QVERIFY(writeFile(src, big));
        QVERIFY(QMWidgets::copyFile(src, dir.filePath("a/b"), "renamed.png"));
        QCOMPARE(readFile(dir.filePath("a/b/renamed.png")), big);
        // Hidden files count as well, so a temporary file left beside the copy would fail this.
        QCOMPARE(QDir(dir.filePath("a/b")).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    void copyFileFailures_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("targetFolder");
        QTest::newRow("missing source") << "missing.txt" << "out";
        QTest::newRow("source is a folder") << "folder" << "out";
        // A folder cannot be created below src.txt, as that is a regular file.
        QTest::newRow("target folder under a file") << "src.txt" << "src.txt/sub";
    }

    void copyFileFailures()
    {
        QFETCH(QString, source);
        QFETCH(QString, targetFolder);
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("src.txt"), "data"));
        QVERIFY(QDir().mkpath(dir.filePath("folder")));
        QVERIFY(!QMWidgets::copyFile(dir.filePath(source), dir.filePath(targetFolder), "copy.txt"));
        QVERIFY(!QFileInfo::exists(dir.filePath(targetFolder) + "/copy.txt"));
        // The target folder may have been created before the copy failed. If it exists, it must be
        // empty, with no partial or hidden file left in it.
        if (QFileInfo(dir.filePath(targetFolder)).isDir())
            QVERIFY(QDir(dir.filePath(targetFolder)).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }

private:
    // A short write counts as a failure. The file is closed on return, before the code under test
    // reads it.
    static bool writeFile(const QString &path, const QByteArray &data)
    {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
    }

    // A file that cannot be opened gives an empty array. Callers compare with content that is not
    // empty, so a missing file still fails their check.
    static QByteArray readFile(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

LUMO_TEST_MAIN(TestApp)
#include "tst_app.moc"
