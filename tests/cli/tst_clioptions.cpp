#include "CliOptions.h"
#include "LumoTest.h"

#include <QDir>

class TestCliOptions : public QObject
{
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void relativePathsBecomeAbsoluteWithoutTrailingSlash();
    void destinationEndsWithSlash();
    void helpAndVersion();
    void usageTextIsShort();
    void overridesAreNeverStored();
    void defaultsIgnoreStoredValues();
};

using Overrides = QHash<QString, QVariant>;
Q_DECLARE_METATYPE(Overrides)

void TestCliOptions::parse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("errorPart");
    QTest::addColumn<Overrides>("overrides");

    QTest::newRow("path only") << QStringList{"/a"} << true << QString() << Overrides();
    QTest::newRow("colors bounds")
        << QStringList{"--colors", "1", "--scale", "100", "/a"} << true << QString()
        << Overrides{{"KeyQuality", 1}, {"KeyResize", 100}};
    QTest::newRow("colors 256, scale 1")
        << QStringList{"--colors=256", "--scale=1", "/a"} << true << QString()
        << Overrides{{"KeyQuality", 256}, {"KeyResize", 1}};
    QTest::newRow("switches on")
        << QStringList{"--gray", "--dither", "--structure", "--copy-text", "--copy-other", "/a"} << true
        << QString()
        << Overrides{{"KeyDoGray", true},
                     {"KeyDithering", true},
                     {"KeyFolderStructureActive", true},
                     {"KeyCopyTextssActive", true},
                     {"KeyCopyEntireContentActive", true}};
    QTest::newRow("switches off")
        << QStringList{"--no-gray", "--no-dither", "--flat", "/a"} << true << QString()
        << Overrides{{"KeyDoGray", false}, {"KeyDithering", false}, {"KeyFolderStructureActive", false}};

    QTest::newRow("no path") << QStringList{"--colors", "8"} << false << "No PNG file or folder" << Overrides();
    QTest::newRow("empty path") << QStringList{""} << false << "empty path" << Overrides();
    QTest::newRow("unknown option") << QStringList{"--bogus", "/a"} << false << "bogus" << Overrides();
    QTest::newRow("missing value") << QStringList{"/a", "--colors"} << false << "colors" << Overrides();
    QTest::newRow("colors 0") << QStringList{"--colors", "0", "/a"} << false << "--colors" << Overrides();
    QTest::newRow("colors 257") << QStringList{"--colors", "257", "/a"} << false << "--colors" << Overrides();
    QTest::newRow("colors text") << QStringList{"--colors", "8x", "/a"} << false << "\"8x\"" << Overrides();
    QTest::newRow("scale 0") << QStringList{"--scale", "0", "/a"} << false << "--scale" << Overrides();
    QTest::newRow("scale 101") << QStringList{"--scale", "101", "/a"} << false << "--scale" << Overrides();
    QTest::newRow("gray and no-gray")
        << QStringList{"--gray", "--no-gray", "/a"} << false << "--gray and --no-gray" << Overrides();
    QTest::newRow("structure and flat")
        << QStringList{"--flat", "--structure", "/a"} << false << "--structure and --flat" << Overrides();
    QTest::newRow("empty dest") << QStringList{"--dest=", "/a"} << false << "--dest" << Overrides();
}

void TestCliOptions::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, valid);
    QFETCH(QString, errorPart);
    QFETCH(Overrides, overrides);

    CliOptions options;
    const CliOptions::Outcome outcome = options.parse(QStringList{"lumo-png-cli"} + arguments);
    if (!valid) {
        QCOMPARE(outcome, CliOptions::Outcome::UsageError);
        QVERIFY2(options.errorText().contains(errorPart), qPrintable(options.errorText()));
        QVERIFY(!options.errorText().contains('\n'));
        return;
    }
    QCOMPARE(outcome, CliOptions::Outcome::Run);
    QCOMPARE(options.overrides(), overrides);
}

void TestCliOptions::relativePathsBecomeAbsoluteWithoutTrailingSlash()
{
    const QString cwd = QDir::currentPath();
    CliOptions options;
    QCOMPARE(options.parse({"lumo-png-cli", "pics/", "./a.png", "/abs/dir/", "."}), CliOptions::Outcome::Run);
    QCOMPARE(options.paths(), QStringList({cwd + "/pics", cwd + "/a.png", "/abs/dir", cwd}));
}

void TestCliOptions::destinationEndsWithSlash()
{
    CliOptions options;
    QCOMPARE(options.parse({"lumo-png-cli", "--dest", "/tmp/out", "/a"}), CliOptions::Outcome::Run);
    QCOMPARE(options.overrides().value("DestinationPath").toString(), QStringLiteral("/tmp/out/"));
    QCOMPARE(options.parse({"lumo-png-cli", "--dest", "out/", "/a"}), CliOptions::Outcome::Run);
    QCOMPARE(options.overrides().value("DestinationPath").toString(), QDir::currentPath() + "/out/");
}

void TestCliOptions::helpAndVersion()
{
    CliOptions options;
    QCOMPARE(options.parse({"lumo-png-cli", "--help"}), CliOptions::Outcome::Help);
    QCOMPARE(options.parse({"lumo-png-cli", "--version"}), CliOptions::Outcome::Version);
    QCOMPARE(CliOptions::versionText(), QStringLiteral("lumo PNG 1.0.2"));
    for (const char *option : {"--colors", "--scale", "--gray", "--no-gray", "--dither", "--no-dither", "--structure",
                               "--flat", "--copy-text", "--copy-other", "--dest", "--defaults", "--quiet", "--json"})
        QVERIFY2(options.helpText().contains(QLatin1String(option)), option);
}

void TestCliOptions::usageTextIsShort()
{
    CliOptions options;
    options.parse({"lumo-png-cli"});
    const QStringList lines = options.usageText().trimmed().split('\n');
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines.first().startsWith("Usage: "));
    QVERIFY(lines.first().endsWith("[options] PATH..."));
    QVERIFY(lines.last().contains("--help"));
}

void TestCliOptions::overridesAreNeverStored()
{
    QMWidgets::App *app = QMWidgets::App::instance();
    app->setValue("KeyQuality", 64);
    app->setValue("KeyDoGray", false);

    CliOptions options;
    QCOMPARE(options.parse({"lumo-png-cli", "--gray", "/a"}), CliOptions::Outcome::Run);
    options.apply(*app);
    QCOMPARE(app->value("KeyDoGray", false).toBool(), true);
    QCOMPARE(app->value("KeyQuality", 256).toInt(), 64);
    // Whatever the run writes stays in this process.
    app->setValue("Language", "de");
    QCOMPARE(app->value("Language").toString(), QStringLiteral("de"));

    QSettings store(QSettings::NativeFormat, QSettings::UserScope, "Tarvell", "lumo PNG");
    QCOMPARE(store.value("lumo PNG/KeyDoGray").toBool(), false);
    QVERIFY(!store.contains("lumo PNG/Language"));
}

void TestCliOptions::defaultsIgnoreStoredValues()
{
    QMWidgets::App *app = QMWidgets::App::instance();
    app->setStoreReadOnly(false);
    app->setValue("KeyResize", 50);
    app->setValue("KeyDithering", false);

    CliOptions options;
    QCOMPARE(options.parse({"lumo-png-cli", "--defaults", "--no-dither", "/a"}), CliOptions::Outcome::Run);
    options.apply(*app);
    QCOMPARE(app->value("KeyResize", 100).toInt(), 100);
    QCOMPARE(app->value("KeyDithering", true).toBool(), false);
}

LUMO_TEST_MAIN(TestCliOptions)
#include "tst_clioptions.moc"
