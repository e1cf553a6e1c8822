/*
 * Drives the settings dialog through its own controls, found by object name or button text, and
 * compares what they show with what the settings store holds. A typical test writes some keys,
 * builds and shows the dialog, changes controls, clicks Ok or Cancel and reads the store back. The
 * store is shared by all tests, so init empties it before each one and before each data row.
 * Values pass through the application object, while a separate QSettings handle serves to clear
 * the store and list its keys.
 */
#include "AppSettingsDialog.h"
#include "ComboSlider.h"

#include "LumoTest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>

namespace {

// QSettings cannot be copied. Returning it by value works because C++17 builds the object directly
// in the caller's variable.
QSettings store()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, "Tarvell", "lumo PNG");
}

// The application object puts keys into a group: KeyQuality appears in the raw store as "lumo
// PNG/KeyQuality", as the cancel test shows.
void setStored(const QString &key, const QVariant &value)
{
    QMWidgets::App::instance()->setValue(key, value);
}

QVariant stored(const QString &key)
{
    return QMWidgets::App::instance()->value(key);
}

// findChild returns null for an unknown name, and the tests use the result directly, so the name
// must match the dialog's object name exactly.
QCheckBox *box(const QDialog &dialog, const char *name)
{
    return dialog.findChild<QCheckBox *>(QLatin1String(name));
}

QMWidgets::ComboSlider *slider(const QDialog &dialog, const char *name)
{
    return dialog.findChild<QMWidgets::ComboSlider *>(QLatin1String(name));
}

// The buttons looked at share the object name "PushButton", so only the visible text tells them
// apart. The first match wins, and null means there is none.
QPushButton *button(const QDialog &dialog, const QString &text)
{
    for (QPushButton *candidate : dialog.findChildren<QPushButton *>(QStringLiteral("PushButton"))) {
        if (candidate->text() == text)
            return candidate;
    }
    return nullptr;
}

// Every check box of the dialog with its key and the value a fresh store shows.
struct BoxKey
{
    const char *box;
    const char *key;
    // Tests store or set the opposite of this value, so that a dialog ignoring the store and
    // showing its default cannot pass.
    bool freshValue;
};

// Box names and keys must be spelled exactly as the dialog spells them, KeyCopyTextssActive
// included. The tests loop over this table, so a new row is covered at once, but its box has to be
// visible on the first tab, because one test checks that for every row.
const BoxKey boxKeys[] = {
    {"m_pchbDoGray", "KeyDoGray", false},
    {"m_pchbDithering", "KeyDithering", true},
    {"m_pchbFolderStructure", "KeyFolderStructureActive", true},
    {"m_pchbCopyTexts", "KeyCopyTextssActive", false},
    {"m_pchbCopyEntireContent", "KeyCopyEntireContentActive", false},
    {"m_pchbPlaySound", "KeyPlaySoundAfter", true},
    {"m_pchbOpenFolder", "KeyOpenFolderAfter", true},
};

} // namespace

class TestAppSettingsDialog : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QSettings settings = store();
        settings.clear();
        // Writes the removal out at once instead of leaving it to the event loop or the
        // destructor.
        settings.sync();
    }

    void freshStoreShowsDefaults()
    {
        AppSettingsDialog dialog(nullptr);
        dialog.show();

        QCOMPARE(slider(dialog, "m_pcslQuality")->value(), 256);
        QCOMPARE(slider(dialog, "m_pcslResize")->value(), 100);
        for (const BoxKey &entry : boxKeys)
            QVERIFY2(box(dialog, entry.box)->isChecked() == entry.freshValue, entry.box);
        // Compares the data behind the entry, not its position or label, so entries may be moved
        // or reworded.
        QCOMPARE(dialog.findChild<QComboBox *>("m_pcbxBitRate")->currentData().toInt(), 8);
    }

    void userSeesTwoTabsAndNoHiddenControls()
    {
        AppSettingsDialog dialog(nullptr);
        dialog.show();

        auto *tabs = dialog.findChild<QTabWidget *>();
        QCOMPARE(tabs->count(), 2);
        QCOMPARE(tabs->tabText(0), QStringLiteral("General"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("Fidelity and speed"));
        QCOMPARE(tabs->currentIndex(), 0);
        // The control still exists and keeps its value although the user cannot see it; the Ok
        // test below even changes it.
        QVERIFY(!dialog.findChild<QComboBox *>("m_pcbxBitRate")->isVisible());
        QVERIFY(!box(dialog, "m_pchbClearList")->isVisible());
        // isVisible is true only if every parent is shown too, so this needs the show() call above
        // and the first tab in front.
        for (const BoxKey &entry : boxKeys)
            QVERIFY2(box(dialog, entry.box)->isVisible(), entry.box);
        QCOMPARE(dialog.objectName(), QStringLiteral("SettingsDialog"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("lumo PNG Settings"));
    }

    void storedValuesAreShown_data()
    {
        // "slider" is the object name of the control and "shown" the value after limiting to its
        // range: a stored 300 appears as 256, a stored 0 as 1.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("slider");
        QTest::addColumn<int>("shown");

        QTest::newRow("quality") << "KeyQuality" << QVariant(17) << "m_pcslQuality" << 17;
        QTest::newRow("quality above range") << "KeyQuality" << QVariant(300) << "m_pcslQuality" << 256;
        QTest::newRow("scale") << "KeyResize" << QVariant(40) << "m_pcslResize" << 40;
        QTest::newRow("scale zero") << "KeyResize" << QVariant(0) << "m_pcslResize" << 1;
    }

    void storedValuesAreShown()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(QString, slider);
        QFETCH(int, shown);
        // Stored before the dialog is built, so the value counts whether the dialog reads it on
        // construction or on show.
        setStored(key, value);

        AppSettingsDialog dialog(nullptr);
        dialog.show();

        // The fetched variable "slider" hides the helper function of that name, so the control is
        // looked up directly.
        QCOMPARE(dialog.findChild<QMWidgets::ComboSlider *>(slider)->value(), shown);
    }

    void storedBoxesAreShown()
    {
        for (const BoxKey &entry : boxKeys)
            setStored(entry.key, !entry.freshValue);

        AppSettingsDialog dialog(nullptr);
        dialog.show();

        // The stored value is the opposite of the fresh one, so "not equal to fresh" means "as
        // stored".
        for (const BoxKey &entry : boxKeys)
            QVERIFY2(box(dialog, entry.box)->isChecked() != entry.freshValue, entry.box);
    }

    void okWritesWhatIsShown()
    {
        AppSettingsDialog dialog(nullptr);
        dialog.show();
        slider(dialog, "m_pcslQuality")->setValue(64);
        slider(dialog, "m_pcslResize")->setValue(50);
        for (const BoxKey &entry : boxKeys)
            box(dialog, entry.box)->setChecked(!entry.freshValue);
        // The second entry stands for 24 bits, as the stored KeyBits shows below.
        dialog.findChild<QComboBox *>("m_pcbxBitRate")->setCurrentIndex(1);

        // click() runs the connected slots before it returns, so result and store can be read on
        // the next lines.
        button(dialog, "Ok")->click();

        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(stored("KeyQuality").toInt(), 64);
        QCOMPARE(stored("KeyResize").toInt(), 50);
        QCOMPARE(stored("KeyBits").toInt(), 24);
        // The box for this key is hidden, yet Ok still writes the key, as off.
        QCOMPARE(stored("KeyClearListAfter").toBool(), false);
        for (const BoxKey &entry : boxKeys)
            QVERIFY2(stored(entry.key).toBool() != entry.freshValue, entry.key);
    }

    // Nothing is edited in these rows; pressing Ok alone must replace a stored value the dialog
    // cannot accept. A quality of 300 becomes 256 and a bit depth of 12 becomes 0, while the known
    // depth 24 stays.
    void okNormalisesStoredValues_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("written");

        QTest::newRow("quality above range") << "KeyQuality" << QVariant(300) << QVariant(256);
        QTest::newRow("scale zero") << "KeyResize" << QVariant(0) << QVariant(1);
        QTest::newRow("unknown bit depth") << "KeyBits" << QVariant(12) << QVariant(0);
        QTest::newRow("24 bits kept") << "KeyBits" << QVariant(24) << QVariant(24);
        QTest::newRow("clear list never on") << "KeyClearListAfter" << QVariant(true) << QVariant(false);
    }

    void okNormalisesStoredValues()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(QVariant, written);
        setStored(key, value);

        AppSettingsDialog dialog(nullptr);
        dialog.show();
        button(dialog, "Ok")->click();

        // As integers, true is 1 and false is 0, so one comparison serves both the numeric and the
        // boolean rows.
        QCOMPARE(stored(key).toInt(), written.toInt());
    }

    // The second tab and the road: every key is shown as stored, written back
    // on Ok, and a fresh store shows the defaults; the target follows the
    // high-fidelity road. A store from before the road choice (KeyHighFidelity
    // only) shows its road.
    void throughputKeysRoundTrip()
    {
        {
            // The inner block destroys this dialog before any value is stored, so the second
            // dialog starts from the store alone.
            AppSettingsDialog fresh(nullptr);
            fresh.show();
            QVERIFY(fresh.findChild<QRadioButton *>("m_prbRoadClassic")->isChecked());
            QCOMPARE(fresh.findChild<QComboBox *>("m_pcbxKeptFiles")->currentData().toString(), QStringLiteral("copy"));
            // The classic road is selected, so the target cannot be edited, though it already
            // shows its default of 98.
            QVERIFY(!slider(fresh, "m_pcslFidelityTarget")->isEnabled());
            QCOMPARE(slider(fresh, "m_pcslFidelityTarget")->value(), 98);
            QCOMPARE(fresh.findChild<QSpinBox *>("m_pspbJobs")->value(), 0);
            QCOMPARE(fresh.findChild<QSpinBox *>("m_pspbMaxMegapixels")->value(), 256);
            // 0 is a real value of this field that the user sees as a word: value() gives 0 while
            // text() gives "Automatic".
            QCOMPARE(fresh.findChild<QSpinBox *>("m_pspbJobs")->text(), QStringLiteral("Automatic"));
            QCOMPARE(fresh.findChild<QComboBox *>("m_pcbxIfDifferent")->currentText(),
                     QStringLiteral("Convert it on the high-fidelity road"));
            QVERIFY(fresh.findChild<QComboBox *>("m_pcbxIfDifferent")->isEnabled());
        }
        // KeyRoad is left out on purpose here, so the selected road can come only from
        // KeyHighFidelity. The target, jobs and megapixel values differ from the defaults checked
        // above: 77 instead of 98, 3 instead of 0 and 40 instead of 256.
        const QList<QPair<QString, QVariant>> values = {
            {"KeyHighFidelity", true}, {"KeyFidelityTarget", 77}, {"KeyJobs", 3}, {"KeyMaxMegapixels", 40},
            {"KeyMinFidelity", 60},    {"KeyMinSaving", 15},      {"KeyKeepDates", true},
            {"KeyIfDifferent", "write"}};
        for (const auto &entry : values)
            setStored(entry.first, entry.second);
        AppSettingsDialog dialog(nullptr);
        dialog.show();
        QVERIFY(dialog.findChild<QRadioButton *>("m_prbRoadHighFidelity")->isChecked());
        QVERIFY(slider(dialog, "m_pcslFidelityTarget")->isEnabled());
        QCOMPARE(slider(dialog, "m_pcslFidelityTarget")->value(), 77);
        QCOMPARE(dialog.findChild<QSpinBox *>("m_pspbJobs")->value(), 3);
        QCOMPARE(dialog.findChild<QSpinBox *>("m_pspbMaxMegapixels")->value(), 40);
        QCOMPARE(dialog.findChild<QSpinBox *>("m_pspbMinFidelity")->value(), 60);
        QCOMPARE(dialog.findChild<QSpinBox *>("m_pspbMinSaving")->value(), 15);
        QVERIFY(box(dialog, "m_pchbKeepDates")->isChecked());
        auto *ifDifferent = dialog.findChild<QComboBox *>("m_pcbxIfDifferent");
        QCOMPARE(ifDifferent->currentText(), QStringLiteral("Write it anyway"));
        // It decides about classic results only.
        QVERIFY(!ifDifferent->isEnabled());
        // Each control on the second tab whose name starts with m_p must explain itself in a tool
        // tip. Other children, such as the line edit inside a spin box, are let through.
        for (QWidget *field : dialog.findChild<QTabWidget *>()->widget(1)->findChildren<QWidget *>())
            QVERIFY2(!field->toolTip().isEmpty() || !field->objectName().startsWith("m_p"),
                     qPrintable(field->objectName()));

        dialog.findChild<QRadioButton *>("m_prbRoadLossless")->setChecked(true);
        dialog.findChild<QComboBox *>("m_pcbxKeptFiles")->setCurrentIndex(1);
        QVERIFY(!slider(dialog, "m_pcslFidelityTarget")->isEnabled());
        // Back to 0 from the stored 3: zero has to be written like any other number, not skipped
        // as if nothing had been chosen.
        dialog.findChild<QSpinBox *>("m_pspbJobs")->setValue(0);
        dialog.findChild<QSpinBox *>("m_pspbMinSaving")->setValue(25);
        // On a combo box that is not editable this selects the entry with that text and changes
        // nothing if there is none, so the label must match exactly.
        ifDifferent->setCurrentText(QStringLiteral("Keep the source"));
        button(dialog, "Ok")->click();
        QCOMPARE(stored("KeyIfDifferent").toString(), QStringLiteral("source"));
        QCOMPARE(stored("KeyRoad").toString(), QStringLiteral("lossless"));
        QCOMPARE(stored("KeyKeptFiles").toString(), QStringLiteral("lossless"));
        // The slider was disabled when Ok was pressed, but its value of 77 is still written and
        // not lost with the change of road.
        QCOMPARE(stored("KeyFidelityTarget").toInt(), 77);
        QCOMPARE(stored("KeyJobs").toInt(), 0);
        QCOMPARE(stored("KeyMaxMegapixels").toInt(), 40);
        QCOMPARE(stored("KeyMinFidelity").toInt(), 60);
        QCOMPARE(stored("KeyMinSaving").toInt(), 25);
        QCOMPARE(stored("KeyKeepDates").toBool(), true);
    }

    // The language: the stored choice is shown, a change is said to apply from
    // the next start, and System stores no language at all.
    void languageChoiceRoundTrip()
    {
        setStored("KeyLanguage", "de");
        AppSettingsDialog dialog(nullptr);
        dialog.show();
        auto *language = dialog.findChild<QComboBox *>("m_pcbxLanguage");
        QCOMPARE(language->currentText(), QString("Deutsch"));
        QCOMPARE(language->count(), 4);
        QWidget *note = dialog.findChild<QWidget *>("LanguageNote");
        // isHidden looks at the note's own state only, so the check holds even when the note lies
        // on a tab that is not in front.
        QVERIFY(note->isHidden());
        // "System" is the entry with empty data, so it is found by that and not by its position.
        language->setCurrentIndex(language->findData(QString()));
        // Qt emits activated only when a user picks an entry, not when code sets the index, so the
        // test sends the signal itself.
        emit language->activated(language->currentIndex());
        QVERIFY(!note->isHidden());
        QCOMPARE(language->currentText(), QString("System"));
        button(dialog, "Ok")->click();
        QCOMPARE(stored("KeyLanguage").toString(), QString());
    }

    void outputChoiceOnTheFirstTab_data()
    {
        QTest::addColumn<QString>("output");
        QTest::newRow("run folder") << "run-folder";
        QTest::newRow("beside") << "beside";
        QTest::newRow("replace") << "replace";
    }

    // Only the field of the chosen way can be edited; the folder structure and
    // the copies belong to a run folder, and the dialog says so.
    void outputChoiceOnTheFirstTab()
    {
        QFETCH(QString, output);
        // Both texts are stored for every row, also where their field ends up disabled, to show
        // that Ok keeps the values of the ways not chosen.
        setStored("KeySuffix", ".min");
        setStored("KeyBackupDir", "/srv/originals");
        AppSettingsDialog dialog(nullptr);
        dialog.show();
        auto *choice = dialog.findChild<QComboBox *>("m_pcbxOutput");
        QVERIFY(dialog.findChild<QTabWidget *>()->widget(0)->isAncestorOf(choice));
        // No output way is stored yet, so the dialog starts with a run folder. In the "run folder"
        // row the selection below therefore changes nothing, and the initial state of the fields
        // is what gets tested.
        QCOMPARE(choice->currentIndex(), 0);
        auto *suffix = dialog.findChild<QLineEdit *>("m_pledSuffix");
        auto *backup = dialog.findChild<QLineEdit *>("m_pledBackupDir");
        QCOMPARE(suffix->text(), QStringLiteral(".min"));

        // Turns the stored word into the label the user sees. findText gives -1 for an unknown
        // label, which would leave the box without a selection.
        choice->setCurrentIndex(choice->findText(output == "run-folder" ? "A new run folder"
                                                 : output == "beside"   ? "Beside the sources"
                                                                        : "Replace the sources"));
        const bool runFolder = output == "run-folder";
        QCOMPARE(suffix->isEnabled(), output == "beside");
        QCOMPARE(backup->isEnabled(), output == "replace");
        for (const char *name : {"m_pchbFolderStructure", "m_pchbCopyTexts", "m_pchbCopyEntireContent"})
            QVERIFY2(box(dialog, name)->isEnabled() == runFolder, name);
        QCOMPARE(dialog.findChild<QLabel *>("m_plblOutputNote")->isVisible(), !runFolder);

        button(dialog, "Ok")->click();
        QCOMPARE(stored("KeyOutput").toString(), output);
        QCOMPARE(stored("KeySuffix").toString(), QStringLiteral(".min"));
        // The folder is written back with a closing slash: "/srv/originals" turns into
        // "/srv/originals/".
        QCOMPARE(stored("KeyBackupDir").toString(), QStringLiteral("/srv/originals/"));

        // A second dialog reads the choice from the store, which shows that it outlives the first
        // one.
        AppSettingsDialog again(nullptr);
        again.show();
        QCOMPARE(again.findChild<QComboBox *>("m_pcbxOutput")->currentText(), choice->currentText());
    }

    void cancelWritesNothingAndNextShowReloads()
    {
        setStored("KeyQuality", 128);
        AppSettingsDialog dialog(nullptr);
        dialog.show();
        slider(dialog, "m_pcslQuality")->setValue(12);
        for (const BoxKey &entry : boxKeys)
            box(dialog, entry.box)->setChecked(!entry.freshValue);

        button(dialog, "Cancel")->click();

        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!dialog.isVisible());
        QSettings settings = store();
        // The one key stored at the start must be the only one: Cancel may write neither the edits
        // nor any defaults.
        QCOMPARE(settings.allKeys(), QStringList{"lumo PNG/KeyQuality"});
        QCOMPARE(stored("KeyQuality").toInt(), 128);

        // The same dialog object is shown again, so its controls still held the discarded edits.
        // Quality has to go from 12 back to the stored 128, and the boxes, which have no stored
        // key, back to their fresh values.
        dialog.show();
        QCOMPARE(slider(dialog, "m_pcslQuality")->value(), 128);
        for (const BoxKey &entry : boxKeys)
            QVERIFY2(box(dialog, entry.box)->isChecked() == entry.freshValue, entry.box);
    }
};

LUMO_TEST_MAIN(TestAppSettingsDialog)
#include "tst_appsettingsdialog.moc"
