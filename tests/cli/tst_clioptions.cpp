/*
 * Runs CliOptions::parse() on argument lists and checks the outcome, the error text and what the
 * getters return afterwards. The larger tests are tables: a slot ending in _data fills the rows,
 * and Qt Test calls the slot of the same name once per row. Most of the work is done inside the
 * test process on plain string lists; a QBuffer stands in for standard input, and temporary files
 * serve as path lists. Settings tests write a QSettings store first and then ask value(), which
 * looks at the command line, the store and the passed default in that order. Several tests parse
 * again with the same object, so a second parse() must replace what the first one left.
 */
#include "CliOptions.h"
#include "ConversionOptions.h"
#include "LumoTest.h"

#include <QBuffer>
#include <QDir>

// There is no init() slot here, so a value one test stores is still there for the tests after it.
// Slots run in the order declared, and targetNeedsTheHighFidelityRoad(), which reads the store
// last, sets KeyHighFidelity itself in each row.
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
    void valuesComeFromTheLineThenTheStore();
    void batchWideValues();
    void pathList_data();
    void pathList();
    void filesFromFollowTheNamedPaths();
    void targetNeedsTheHighFidelityRoad_data();
    void targetNeedsTheHighFidelityRoad();
};

using Overrides = QHash<QString, QVariant>;
// The alias is needed for the macro: written out, the comma in QHash<QString, QVariant> would
// split it into two macro arguments.
Q_DECLARE_METATYPE(Overrides)

void TestCliOptions::parse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("valid");
    // A fragment the error text must contain. It is looked at in rows with valid false, and
    // overrides in rows with valid true, so a row leaves the other one empty.
    QTest::addColumn<QString>("errorPart");
    QTest::addColumn<Overrides>("overrides");

    // An option that is not given leaves no entry in the hash, not an entry with its default. That
    // absence is what lets value() go on to the store.
    QTest::newRow("path only") << QStringList{"/a"} << true << QString() << Overrides();
    // Both ends of each range are accepted, colors 1 to 256 and scale 1 to 100; the rows further
    // down refuse 0 and 257, 0 and 101. This row passes values as separate arguments, the next one
    // with an equals sign.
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
    // Off is an explicit false, which differs from a missing entry: it can override a stored true.
    // --flat has no key of its own but writes false where --structure writes true.
    QTest::newRow("switches off")
        << QStringList{"--no-gray", "--no-dither", "--flat", "/a"} << true << QString()
        << Overrides{{"KeyDoGray", false}, {"KeyDithering", false}, {"KeyFolderStructureActive", false}};
    QTest::newRow("high fidelity with its rules")
        << QStringList{"--high-fidelity", "--target", "95", "--min-fidelity", "80", "--min-saving", "5",
                       "--keep-dates", "/a"}
        << true << QString()
        << Overrides{{"KeyRoad", "high-fidelity"},
                     {"KeyFidelityTarget", 95},
                     {"KeyMinFidelity", 80},
                     {"KeyMinSaving", 5},
                     {"KeyKeepDates", true}};
    // Zero jobs is a valid value and reaches the hash as 0, while -1 is refused below. Zero
    // megapixels is refused, so the two limits do not share a lower bound.
    QTest::newRow("classic, jobs 0, cap") << QStringList{"--classic", "--jobs", "0", "--max-megapixels", "40", "/a"}
                                          << true << QString()
                                          << Overrides{
                                                 {"KeyRoad", "classic"}, {"KeyJobs", 0}, {"KeyMaxMegapixels", 40}};
    QTest::newRow("if-different write with classic")
        << QStringList{"--if-different", "write", "--classic", "/a"} << true << QString()
        << Overrides{{"KeyIfDifferent", "write"}, {"KeyRoad", "classic"}};
    QTest::newRow("if-different source") << QStringList{"--if-different=source", "/a"} << true << QString()
                                         << Overrides{{"KeyIfDifferent", "source"}};
    QTest::newRow("lossless with its options")
        << QStringList{"--lossless", "--effort", "3", "--clean-transparent", "--keep-metadata", "/a"} << true
        << QString()
        << Overrides{{"KeyRoad", "lossless"}, {"KeyEffort", 3}, {"KeyCleanTransparent", true}, {"KeyKeepMetadata", true}};
    QTest::newRow("kept lossless") << QStringList{"--high-fidelity", "--kept", "lossless", "/a"} << true << QString()
                                   << Overrides{{"KeyRoad", "high-fidelity"}, {"KeyKeptFiles", "lossless"}};
    QTest::newRow("two roads") << QStringList{"--classic", "--lossless", "/a"} << false << "exclude each other"
                               << Overrides();
    // Both options are on the line, so parse() can see the conflict and fails by itself. A target
    // without any road passes parse() and is judged later by agreesWith().
    QTest::newRow("target with lossless") << QStringList{"--lossless", "--target", "90", "/a"} << false
                                          << "not to --lossless" << Overrides();
    QTest::newRow("effort 4") << QStringList{"--effort", "4", "/a"} << false << "--effort" << Overrides();
    QTest::newRow("kept other") << QStringList{"--kept", "move", "/a"} << false << "--kept" << Overrides();
    // These options are accepted but must not show up among the overrides; batchWideValues() reads
    // them through their own getters.
    QTest::newRow("batch-wide options are no settings")
        << QStringList{"--shard", "1/3", "--run-name", "nightly", "--wait-for-space", "/a"} << true << QString()
        << Overrides();

    QTest::newRow("if-different unknown") << QStringList{"--if-different", "keep", "/a"} << false << "\"keep\""
                                          << Overrides();
    QTest::newRow("no path") << QStringList{"--colors", "8"} << false << "No PNG file or folder" << Overrides();
    // An empty argument is reported as an empty path, with a message different from the one for no
    // path at all.
    QTest::newRow("empty path") << QStringList{""} << false << "empty path" << Overrides();
    QTest::newRow("unknown option") << QStringList{"--bogus", "/a"} << false << "bogus" << Overrides();
    // The option stands last on purpose: an argument after it would be taken as its value.
    QTest::newRow("missing value") << QStringList{"/a", "--colors"} << false << "colors" << Overrides();
    QTest::newRow("colors 0") << QStringList{"--colors", "0", "/a"} << false << "--colors" << Overrides();
    QTest::newRow("colors 257") << QStringList{"--colors", "257", "/a"} << false << "--colors" << Overrides();
    // The whole text has to be a number. 8x is refused rather than read as 8, and the message
    // quotes what was typed.
    QTest::newRow("colors text") << QStringList{"--colors", "8x", "/a"} << false << "\"8x\"" << Overrides();
    QTest::newRow("scale 0") << QStringList{"--scale", "0", "/a"} << false << "--scale" << Overrides();
    QTest::newRow("scale 101") << QStringList{"--scale", "101", "/a"} << false << "--scale" << Overrides();
    QTest::newRow("gray and no-gray")
        << QStringList{"--gray", "--no-gray", "/a"} << false << "--gray and --no-gray" << Overrides();
    QTest::newRow("structure and flat")
        << QStringList{"--flat", "--structure", "/a"} << false << "--structure and --flat" << Overrides();
    QTest::newRow("empty dest") << QStringList{"--dest=", "/a"} << false << "--dest" << Overrides();
    QTest::newRow("jobs negative") << QStringList{"--jobs", "-1", "/a"} << false << "--jobs" << Overrides();
    QTest::newRow("max-megapixels 0") << QStringList{"--max-megapixels", "0", "/a"} << false << "--max-megapixels"
                                      << Overrides();
    QTest::newRow("target with classic")
        << QStringList{"--classic", "--target", "90", "/a"} << false << "--target" << Overrides();
    QTest::newRow("target 101") << QStringList{"--target", "101", "/a"} << false << "--target" << Overrides();
    QTest::newRow("high-fidelity and classic")
        << QStringList{"--high-fidelity", "--classic", "/a"} << false << "--high-fidelity and --classic" << Overrides();
    QTest::newRow("min-saving 101") << QStringList{"--min-saving", "101", "/a"} << false << "--min-saving"
                                    << Overrides();
    // The index counts from zero, so a count of 2 allows 0/2 and 1/2, and 2/2 is the first one
    // outside. With a count of 0, as in the next row, no index fits.
    QTest::newRow("shard 2/2") << QStringList{"--shard", "2/2", "/a"} << false << "\"2/2\"" << Overrides();
    QTest::newRow("shard 0/0") << QStringList{"--shard", "0/0", "/a"} << false << "\"0/0\"" << Overrides();
    QTest::newRow("shard -1/2") << QStringList{"--shard=-1/2", "/a"} << false << "--shard" << Overrides();
    QTest::newRow("shard 1") << QStringList{"--shard", "1", "/a"} << false << "--shard" << Overrides();
    QTest::newRow("shard 1/2/3") << QStringList{"--shard", "1/2/3", "/a"} << false << "--shard" << Overrides();
    QTest::newRow("shard a/b") << QStringList{"--shard", "a/b", "/a"} << false << "--shard" << Overrides();
    // A run name may not hold a slash, be the parent folder or be empty; a space inside is fine,
    // as "my run" in batchWideValues() shows.
    QTest::newRow("run-name with /") << QStringList{"--run-name", "a/b", "/a"} << false << "--run-name" << Overrides();
    QTest::newRow("run-name ..") << QStringList{"--run-name", "..", "/a"} << false << "--run-name" << Overrides();
    QTest::newRow("run-name empty") << QStringList{"--run-name=", "/a"} << false << "--run-name" << Overrides();
    QTest::newRow("-0 alone") << QStringList{"-0", "/a"} << false << "--files-from" << Overrides();
    // No path is named here either, yet the message must name the list that could not be read, not
    // complain about a missing path.
    QTest::newRow("list missing") << QStringList{"--files-from", "/no/such/list"} << false << "/no/such/list"
                                  << Overrides();
}

void TestCliOptions::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, valid);
    QFETCH(QString, errorPart);
    QFETCH(Overrides, overrides);

    CliOptions options;
    // The program name goes in front because parse() expects a full argument list, as
    // QCoreApplication::arguments() gives it, and does not count the first entry as a path.
    const CliOptions::Outcome outcome = options.parse(QStringList{"lumo-png-cli"} + arguments);
    if (!valid) {
        QCOMPARE(outcome, CliOptions::Outcome::UsageError);
        QVERIFY2(options.errorText().contains(errorPart), qPrintable(options.errorText()));
        // Error texts must stay on one line, whatever the cause.
        QVERIFY(!options.errorText().contains('\n'));
        return;
    }
    QCOMPARE(outcome, CliOptions::Outcome::Run);
    // The whole hash is compared, so an extra key fails the row just as a wrong value does.
    QCOMPARE(options.overrides(), overrides);
}

void TestCliOptions::relativePathsBecomeAbsoluteWithoutTrailingSlash()
{
    const QString cwd = QDir::currentPath();
    CliOptions options;
    // Nothing creates these paths, so parse() has to accept names without finding them on disk.
    // With /home/u as the current folder, "pics/" becomes /home/u/pics and "." becomes /home/u
    // itself.
    QCOMPARE(options.parse({"lumo-png-cli", "pics/", "./a.png", "/abs/dir/", "."}), CliOptions::Outcome::Run);
    QCOMPARE(options.paths(), QStringList({cwd + "/pics", cwd + "/a.png", "/abs/dir", cwd}));
}

// The destination is treated the opposite way to the paths: it ends in exactly one slash, added to
// /tmp/out and not doubled for out/, which is also made absolute.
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
    // No path is given, which would be a usage error otherwise; asking for help or the version
    // comes before that check.
    QCOMPARE(options.parse({"lumo-png-cli", "--help"}), CliOptions::Outcome::Help);
    QCOMPARE(options.parse({"lumo-png-cli", "--version"}), CliOptions::Outcome::Version);
    // LUMO_VERSION has to be a string literal, since it is joined to the text before it at compile
    // time.
    QCOMPARE(CliOptions::versionText(), QStringLiteral("lumo PNG " LUMO_VERSION));
    // The list is kept by hand: an option added to the parser is checked against the help text
    // once it is named here too. On failure the option itself is the message.
    for (const char *option :
         {"--colors", "--scale", "--gray", "--no-gray", "--dither", "--no-dither", "--structure", "--flat",
          "--copy-text", "--copy-other", "--dest", "--defaults", "--quiet", "--json", "--jobs", "--max-megapixels",
          "--wait-for-space", "--files-from", "-0", "--shard", "--run-name", "--keep-dates", "--high-fidelity",
          "--classic", "--target", "--min-fidelity", "--min-saving"})
        QVERIFY2(options.helpText().contains(QLatin1String(option)), option);
}

void TestCliOptions::usageTextIsShort()
{
    CliOptions options;
    options.parse({"lumo-png-cli"});
    // Trimming removes the newline at the end, which would otherwise give split() an empty third
    // line.
    const QStringList lines = options.usageText().trimmed().split('\n');
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines.first().startsWith("Usage: "));
    QVERIFY(lines.first().endsWith("[options] PATH..."));
    QVERIFY(lines.last().contains("--help"));
}

void TestCliOptions::valuesComeFromTheLineThenTheStore()
{
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, "Tarvell", "lumo PNG");
    // Stored keys carry the group "lumo PNG/", whereas value() is asked for the bare key and has
    // to add the group itself.
    store.setValue("lumo PNG/KeyQuality", 64);
    store.setValue("lumo PNG/KeyDoGray", false);
    store.sync();

    CliOptions options;
    QCOMPARE(options.parse({"lumo-png-cli", "--gray", "/a"}), CliOptions::Outcome::Run);
    // One key for each source: gray is true from the line over a stored false, quality is 64 from
    // the store over the default 256, and resize is in neither, so the passed 100 comes back.
    QCOMPARE(options.value(store, "KeyDoGray", false).toBool(), true);
    QCOMPARE(options.value(store, "KeyQuality", 256).toInt(), 64);
    QCOMPARE(options.value(store, "KeyResize", 100).toInt(), 100);

    // --defaults shuts out the store but not the line: the stored 64 no longer counts and quality
    // is 256, while --no-dither still beats the default true.
    QCOMPARE(options.parse({"lumo-png-cli", "--defaults", "--no-dither", "/a"}), CliOptions::Outcome::Run);
    QCOMPARE(options.value(store, "KeyQuality", 256).toInt(), 256);
    QCOMPARE(options.value(store, "KeyDithering", true).toBool(), false);
}

void TestCliOptions::batchWideValues()
{
    CliOptions options;
    QCOMPARE(options.parse({"lumo-png-cli", "/a"}), CliOptions::Outcome::Run);
    // Without --shard the batch is shard 0 of 1, which is the whole of it, so callers need no
    // special case for a missing option.
    QCOMPARE(options.shardIndex(), 0);
    QCOMPARE(options.shardCount(), 1);
    QCOMPARE(options.runName(), QString());
    QVERIFY(!options.waitForSpace());
    QCOMPARE(options.parse({"lumo-png-cli", "--shard", "2/3", "--run-name", "my run", "--wait-for-space", "/a"}),
             CliOptions::Outcome::Run);
    QCOMPARE(options.shardIndex(), 2);
    QCOMPARE(options.shardCount(), 3);
    QCOMPARE(options.runName(), QStringLiteral("my run"));
    QVERIFY(options.waitForSpace());
}

void TestCliOptions::pathList_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Chooses the separator: a zero byte when true, a newline when false.
    QTest::addColumn<bool>("nul");
    QTest::addColumn<QStringList>("paths");
    QTest::newRow("lines") << QByteArray("a.png\nsub/b.png\n") << false << QStringList{"a.png", "sub/b.png"};
    QTest::newRow("no last newline") << QByteArray("a.png\nb.png") << false << QStringList{"a.png", "b.png"};
    // A line holding nothing but spaces is dropped like an empty one. In the next row the leading
    // space belongs to a name and has to survive, so lines must not be trimmed.
    QTest::newRow("blank lines") << QByteArray("\n  \na.png\n\n\nb.png\n\n") << false
                                 << QStringList{"a.png", "b.png"};
    QTest::newRow("spaces kept") << QByteArray(" a b.png\n") << false << QStringList{" a b.png"};
    // The length is given because the data holds zero bytes, at which the constructor would stop
    // otherwise: 7 bytes, a zero, 5 bytes and two zeros make 15. The doubled zero at the end must
    // not yield an empty path.
    QTest::newRow("nul with newline in a name") << QByteArray("a\nb.png\0c.png\0\0", 15) << true
                                                << QStringList{"a\nb.png", "c.png"};
    QTest::newRow("utf-8") << QByteArray("\xc3\xa4.png\n") << false << QStringList{QString::fromUtf8("\xc3\xa4.png")};
    QTest::newRow("empty") << QByteArray() << true << QStringList();
}

void TestCliOptions::pathList()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, nul);
    QFETCH(QStringList, paths);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // Paths come back as written, relative ones included; making them absolute is left to parse().
    QCOMPARE(CliOptions::readPathList(buffer, nul), paths);
}

void TestCliOptions::filesFromFollowTheNamedPaths()
{
    QTemporaryDir dir;
    QFile list(dir.filePath("list"));
    QVERIFY(list.open(QIODevice::WriteOnly));
    list.write("x.png\n/abs/y/\n");
    // Closing writes out the buffered text before parse() opens the file by its name.
    list.close();
    CliOptions options;
    QCOMPARE(options.parse({"lumo-png-cli", "--files-from", list.fileName(), "/a"}), CliOptions::Outcome::Run);
    // The named path comes first although the list stood before it on the line. List entries get
    // the same treatment as arguments: x.png becomes absolute and /abs/y/ loses its slash.
    QCOMPARE(options.paths(), QStringList({"/a", QDir::currentPath() + "/x.png", "/abs/y"}));

    // Six bytes are the five of z.png and the zero that ends it.
    QByteArray input("z.png\0", 6);
    QBuffer standardInput(&input);
    standardInput.open(QIODevice::ReadOnly);
    // A list named "-" is read from the device passed as second argument, which must already be
    // open.
    QCOMPARE(options.parse({"lumo-png-cli", "-0", "--files-from", "-"}, &standardInput), CliOptions::Outcome::Run);
    QCOMPARE(options.paths(), QStringList({QDir::currentPath() + "/z.png"}));
    // An empty list is no usage error: the run finds nothing to do.
    QFile empty(dir.filePath("empty"));
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();
    QCOMPARE(options.parse({"lumo-png-cli", "--files-from", empty.fileName()}), CliOptions::Outcome::Run);
    QVERIFY(options.paths().isEmpty());
}

// The two slots defined below are declared in the class, so it does not matter that their bodies
// follow the main function.
LUMO_TEST_MAIN(TestCliOptions)
#include "tst_clioptions.moc"

void TestCliOptions::targetNeedsTheHighFidelityRoad_data()
{
    // The road may come from the line or from the stored settings.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("roadInSettings");
    QTest::addColumn<bool>("agrees");
    QTest::newRow("target, classic stored") << QStringList{"--target", "90", "/a"} << false << false;
    // The store holds the high-fidelity road, but --defaults keeps it from being read, so the
    // target is left without its road.
    QTest::newRow("target, defaults") << QStringList{"--defaults", "--target", "90", "/a"} << true << false;
    QTest::newRow("target, high fidelity stored") << QStringList{"--target", "90", "/a"} << true << true;
    QTest::newRow("target, high fidelity given")
        << QStringList{"--high-fidelity", "--target", "90", "/a"} << false << true;
    QTest::newRow("no target, classic") << QStringList{"/a"} << false << true;
}

void TestCliOptions::targetNeedsTheHighFidelityRoad()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, roadInSettings);
    QFETCH(bool, agrees);
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, "Tarvell", "lumo PNG");
    // The store keeps the road as a yes or no under KeyHighFidelity, while the line gives a word
    // under KeyRoad. ConversionOptions::fromSettings() has to bring the two together.
    store.setValue("lumo PNG/KeyHighFidelity", roadInSettings);
    store.sync();
    CliOptions options;
    // Even the rows that disagree parse as Run, because parse() does not see the store. A caller
    // must build the conversion first and then ask agreesWith().
    QCOMPARE(options.parse(QStringList{"lumo-png-cli"} + arguments), CliOptions::Outcome::Run);
    // Each lookup goes through value(), so the conversion sees the line first, then the store,
    // then its own default.
    const ConversionOptions conversion = ConversionOptions::fromSettings(
        [&](const QString &key, const QVariant &defaultValue) { return options.value(store, key, defaultValue); });
    // A refusal also sets errorText(), which is why the text can be checked right after it.
    QCOMPARE(options.agreesWith(conversion), agrees);
    if (!agrees)
        QVERIFY2(options.errorText().contains("--high-fidelity"), qPrintable(options.errorText()));
}
