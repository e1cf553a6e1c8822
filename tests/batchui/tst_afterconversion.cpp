/*
 * Checks what is done once a batch has ended, by running the actions with both effects replaced by
 * lambdas that write into one list. Each row empties the settings, stores the values it names,
 * runs the actions on a folder and compares the calls.
 */
#include "LumoTest.h"

#include "AfterConversionActions.h"

class TestAfterConversion : public QObject
{
    Q_OBJECT

private slots:
    void actionsFollowTheirSettings_data()
    {
        QTest::addColumn<QVariant>("openFolder");
        QTest::addColumn<QVariant>("playSound");
        QTest::addColumn<bool>("revealed");
        QTest::addColumn<bool>("played");

        // An invalid QVariant means that the key is not written at all, and a missing key counts
        // as on.
        QTest::newRow("never set: both on") << QVariant() << QVariant() << true << true;
        QTest::newRow("both off") << QVariant(false) << QVariant(false) << false << false;
        QTest::newRow("folder only") << QVariant(true) << QVariant(false) << true << false;
        QTest::newRow("sound only") << QVariant(false) << QVariant(true) << false << true;
    }

    void actionsFollowTheirSettings()
    {
        QFETCH(QVariant, openFolder);
        QFETCH(QVariant, playSound);
        QFETCH(bool, revealed);
        QFETCH(bool, played);

        // A value left by an earlier row would turn "never set" into a set one.
        QSettings store(QSettings::NativeFormat, QSettings::UserScope, "Tarvell", "lumo PNG");
        store.clear();
        store.sync();
        auto *app = QMWidgets::App::instance();
        if (openFolder.isValid())
            app->setValue("KeyOpenFolderAfter", openFolder);
        if (playSound.isValid())
            app->setValue("KeyPlaySoundAfter", playSound);

        // One list for both effects, so their order is checked too: reveal first, then sound.
        QStringList calls;
        AfterConversionActions actions;
        actions.setRevealFolder([&](const QString &path) { calls << "reveal " + path; });
        actions.setPlaySound([&](const QString &path) { calls << "play " + path; });
        actions.run("/out/2024-05-01_14-03-59/");

        QStringList expected;
        if (revealed)
            expected << "reveal /out/2024-05-01_14-03-59/";
        if (played)
            expected << "play " + app->resourcesDirectory() + "bell.wav";
        QCOMPARE(calls, expected);
    }
};

LUMO_TEST_MAIN(TestAfterConversion)
#include "tst_afterconversion.moc"
