/*
 * Shows the stored conversion settings in two tabs and writes them back when the user presses Ok.
 * The constructor makes most controls, the create functions arrange them into pages and make the
 * rest, and then slotLoadSettings() fills them all from the application's settings. Loading
 * happens again at each show, so the store, not the controls, is what counts between two openings.
 * Ok goes through slotSaveSettings(), which writes every value before it accepts; Cancel writes
 * none of them. Both ways out pass through done(), which keeps the window's geometry.
 */
#include "AppSettingsDialog.h"

#include "App.h"
#include "ComboSlider.h"
#include "ConversionSettings.h"
#include "OutputChoice.h"
#include "ScrollPage.h"
#include "TranslationsManager.h"
#include "WindowGeometry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Both buttons get the same object name, so a style sheet can address them together; a lookup by
// that name cannot tell them apart.
QPushButton *createButton(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QStringLiteral("PushButton"));
    button->setFlat(true);
    button->setMinimumHeight(32);
    return button;
}

// The one path by which this file's Key constants reach the settings. The key is read as Latin-1,
// so it must stay plain ASCII text to match when it is read back.
void store(const char *key, const QVariant &value)
{
    QMWidgets::App::instance()->setValue(QLatin1String(key), value);
}

// Gives an empty string when no language was ever stored, because an invalid QVariant converts to
// one. That is also the data of the "System" entry.
QString storedLanguage()
{
    return QMWidgets::App::instance()->value(QMWidgets::TranslationsManager::kLanguageKey).toString();
}

} // namespace

// The five controls that start as null are made later by createRoadGroup() and
// createThroughputPage(). Until both pages are built, nothing may load or save settings, since
// those functions use the pointers without a check.
AppSettingsDialog::AppSettingsDialog(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowSystemMenuHint)
    , m_ptabSettings(new QTabWidget(this))
    , m_plblBitRate(new QLabel(tr("Bits:"), this))
    , m_pcbxBitRate(new QComboBox(this))
    , m_pcslQuality(new QMWidgets::ComboSlider(QString(), this))
    , m_pcslResize(new QMWidgets::ComboSlider(QString(), this))
    , m_pchbDoGray(new QCheckBox(this))
    , m_pchbDithering(new QCheckBox(this))
    , m_pOutputChoice(new OutputChoice(this))
    , m_pchbFolderStructure(new QCheckBox(tr("Preserve folder structure of the source"), this))
    , m_pchbCopyTexts(new QCheckBox(tr("Copy text files from source"), this))
    , m_pchbCopyEntireContent(new QCheckBox(tr("Copy entire non-processed content from source"), this))
    , m_pchbPlaySound(new QCheckBox(tr("Play sound"), this))
    , m_pchbOpenFolder(new QCheckBox(tr("Open the destination folder"), this))
    , m_pchbClearList(new QCheckBox(tr("Clear the list"), this))
    , m_prbRoadClassic(new QRadioButton(tr("Classic"), this))
    , m_prbRoadHighFidelity(new QRadioButton(tr("High fidelity"), this))
    , m_prbRoadLossless(new QRadioButton(tr("Lossless"), this))
    , m_pcbxKeptFiles(new QComboBox(this))
    , m_pcslFidelityTarget(new QMWidgets::ComboSlider(QString(), this))
    , m_pcbxIfDifferent(nullptr)
    , m_pspbJobs(nullptr)
    , m_pspbMaxMegapixels(nullptr)
    , m_pspbMinFidelity(nullptr)
    , m_pspbMinSaving(nullptr)
    , m_pchbKeepDates(new QCheckBox(tr("Keep the dates of the sources"), this))
    , m_pcbxLanguage(new QComboBox(this))
    , m_plblLanguageNote(new QLabel(tr("The language changes when lumo PNG starts again."), this))
    , m_pcmdOk(createButton(tr("Ok"), this))
    , m_pcmdCancel(createButton(tr("Cancel"), this))
{
    setObjectName(QStringLiteral("SettingsDialog"));
    setWindowTitle(QCoreApplication::applicationName() + tr(" Settings"));

    m_pcbxBitRate->setObjectName(QStringLiteral("m_pcbxBitRate"));
    m_pcslQuality->setObjectName(QStringLiteral("m_pcslQuality"));
    m_pcslResize->setObjectName(QStringLiteral("m_pcslResize"));
    m_pchbDoGray->setObjectName(QStringLiteral("m_pchbDoGray"));
    m_pchbDithering->setObjectName(QStringLiteral("m_pchbDithering"));
    m_pchbFolderStructure->setObjectName(QStringLiteral("m_pchbFolderStructure"));
    m_pchbCopyTexts->setObjectName(QStringLiteral("m_pchbCopyTexts"));
    m_pchbCopyEntireContent->setObjectName(QStringLiteral("m_pchbCopyEntireContent"));
    m_pchbPlaySound->setObjectName(QStringLiteral("m_pchbPlaySound"));
    m_pchbOpenFolder->setObjectName(QStringLiteral("m_pchbOpenFolder"));
    m_pchbClearList->setObjectName(QStringLiteral("m_pchbClearList"));
    // The number is attached as item data because loading finds the entry by it and saving stores
    // it; the visible text plays no part.
    m_pcbxBitRate->addItem(QStringLiteral("8"), 8);
    m_pcbxBitRate->addItem(QStringLiteral("24"), 24);
    m_pcslQuality->setRange(1, 256);
    m_pcslResize->setRange(1, 100);
    // The values set here and in the next lines last only until slotLoadSettings() runs at the end
    // of the constructor and replaces them with the stored ones.
    m_pcslResize->setValue(100);
    m_pchbDithering->setChecked(true);
    m_pchbFolderStructure->setChecked(true);
    m_pchbOpenFolder->setChecked(true);
    m_pcmdOk->setMinimumWidth(75);

    // Building the pages also creates the remaining controls and makes the connections between
    // them, so this has to come before the first load.
    m_ptabSettings->addTab(new QMWidgets::ScrollPage(createGeneralPage()), tr("General"));
    m_ptabSettings->addTab(new QMWidgets::ScrollPage(createThroughputPage()), tr("Fidelity and speed"));

    // The bit depth changes nothing in the written files and the list is
    // never cleared, so the user is not offered either.
    m_plblBitRate->hide();
    // Hidden, yet still loaded and saved: a stored 8 or 24 goes through the combo box and is
    // written back unchanged.
    m_pcbxBitRate->hide();
    m_pchbClearList->hide();

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(10, 10, 10, 10);
    buttons->addStretch();
    buttons->addWidget(m_pcmdOk);
    buttons->addWidget(m_pcmdCancel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(10);
    layout->addWidget(m_ptabSettings);
    layout->addLayout(buttons);
    // Opens at the size the pages ask for, or the size it had last, within
    // the screen; the pages scroll where the screen is too small.
    ensurePolished();
    // The dialog is polished first so that sizeHint() already counts the fonts and margins of the
    // style sheet. The name must be the same as in done(), or the saved size is not found again.
    QMWidgets::WindowGeometry::restoreDialog(this, QStringLiteral("SettingsDialog"), sizeHint());

    slotLoadSettings();
    // Ok is not connected to accept() directly: slotSaveSettings() calls it after storing the
    // values.
    connect(m_pcmdOk, &QPushButton::clicked, this, &AppSettingsDialog::slotSaveSettings);
    connect(m_pcmdCancel, &QPushButton::clicked, this, &AppSettingsDialog::reject);
}

// The page is returned without a parent, so the caller has to place it in a widget that takes
// ownership. The stretches between the groups share out any spare height evenly.
QWidget *AppSettingsDialog::createGeneralPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(10);
    layout->addWidget(createRoadGroup());
    layout->addStretch(1);
    layout->addWidget(createCompressionGroup());
    layout->addStretch(1);
    layout->addWidget(createSourceGroup());
    layout->addStretch(1);
    layout->addWidget(createAfterGroup());
    return page;
}

// Builds the choice of road together with the two choices that depend on how a result turns out.
// The radio buttons were made as children of the dialog; adding them to this grid makes them
// children of the group box, where Qt lets one sibling at a time be on.
QWidget *AppSettingsDialog::createRoadGroup()
{
    auto *group = new QGroupBox(tr("Road"));
    auto *layout = new QGridLayout(group);
    layout->setContentsMargins(22, 22, 22, 22);
    layout->setHorizontalSpacing(12);
    layout->setVerticalSpacing(3);
    const QList<QPair<QRadioButton *, QString>> roads = {
        {m_prbRoadClassic, tr("Exactly the number of colours asked for")},
        {m_prbRoadHighFidelity, tr("Soft transparency; the fewest colours that reach the fidelity target")},
        {m_prbRoadLossless, tr("Not one pixel changed; only the file gets smaller")},
    };
    // Matched to the roads by position, so a road added or moved above needs the same change here.
    // A shorter array would be read past its end by the loop.
    const char *names[] = {"m_prbRoadClassic", "m_prbRoadHighFidelity", "m_prbRoadLossless"};
    for (int i = 0; i < roads.size(); ++i) {
        roads.at(i).first->setObjectName(QLatin1String(names[i]));
        layout->addWidget(roads.at(i).first, i, 0);
        layout->addWidget(new QLabel(roads.at(i).second, group), i, 1);
    }
    // Set before the toggled connection below exists, so it reaches no other control;
    // loadThroughputSettings() later sets the dependent fields itself.
    m_prbRoadClassic->setChecked(true);
    m_pcbxKeptFiles->setObjectName(QStringLiteral("m_pcbxKeptFiles"));
    // The order matters as well as the data: saving stores "copy" or "lossless", but loading picks
    // the entry by index, 0 for copied and 1 for optimised.
    m_pcbxKeptFiles->addItem(tr("Copied as they are"), QStringLiteral("copy"));
    m_pcbxKeptFiles->addItem(tr("Optimised losslessly"), QStringLiteral("lossless"));
    m_pcbxKeptFiles->setToolTip(tr("A file kept as its source can be written with the same pixels in fewer bytes"));
    // Rows follow on from the number of roads. With three roads in rows 0 to 2, this pair lands in
    // row 3, the next label in row 4 and its combo box in row 5, the last two across both columns.
    layout->addWidget(new QLabel(tr("Files kept as their source:"), group), int(roads.size()), 0);
    layout->addWidget(m_pcbxKeptFiles, int(roads.size()), 1);
    // Label and choice on rows of their own: the choices are long in every language.
    m_pcbxIfDifferent = createIfDifferentField();
    // The field follows the Classic button in both directions, as toggled() carries the new state:
    // leaving Classic greys it out, coming back enables it. Its selected entry is kept meanwhile
    // and is still saved.
    connect(m_prbRoadClassic, &QRadioButton::toggled, m_pcbxIfDifferent, &QWidget::setEnabled);
    auto *ifDifferentLabel = new QLabel(tr("When a result looks different:"), group);
    ifDifferentLabel->setBuddy(m_pcbxIfDifferent);
    layout->addWidget(ifDifferentLabel, int(roads.size()) + 1, 0, 1, 2);
    layout->addWidget(m_pcbxIfDifferent, int(roads.size()) + 2, 0, 1, 2);
    layout->setColumnStretch(1, 1);
    return group;
}

// Arranges controls that the constructor has already made and given their ranges. The bit depth
// has its label as a member so that the constructor can hide label and field together; a form row
// closes up only when both are hidden.
QWidget *AppSettingsDialog::createCompressionGroup()
{
    auto *group = new QGroupBox(tr("PNG Lossy Compression Settings"));
    auto *rows = new QFormLayout;
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(3);
    rows->addRow(m_plblBitRate, m_pcbxBitRate);
    rows->addRow(tr("Quality:"), m_pcslQuality);
    rows->addRow(tr("Scale down %:"), m_pcslResize);
    rows->addRow(tr("Do gray:"), m_pchbDoGray);
    rows->addRow(tr("Dithering:"), m_pchbDithering);

    auto *layout = new QVBoxLayout(group);
    layout->setContentsMargins(22, 22, 22, 22);
    layout->setSpacing(7);
    layout->addLayout(rows);
    return group;
}

QWidget *AppSettingsDialog::createSourceGroup()
{
    auto *group = new QGroupBox(tr("Source / Destination Settings"));
    auto *layout = new QVBoxLayout(group);
    layout->setContentsMargins(25, 25, 25, 25);
    layout->setSpacing(9);
    layout->addWidget(m_pOutputChoice);
    layout->addWidget(m_pchbFolderStructure);
    layout->addWidget(m_pchbCopyTexts);
    layout->addWidget(m_pchbCopyEntireContent);
    // Keeps the three boxes above in step with the output while the dialog is open.
    connect(m_pOutputChoice, &OutputChoice::outputChanged, this, &AppSettingsDialog::showOutputChoice);
    return group;
}

// The folder structure and the copies belong to a run folder only.
void AppSettingsDialog::showOutputChoice()
{
    // Disabling a box leaves its tick alone, and slotSaveSettings() stores it whatever the output
    // is. Switching to another output and back therefore loses no choice.
    const bool runFolder = m_pOutputChoice->output() == ConversionOptions::Output::RunFolder;
    m_pchbFolderStructure->setEnabled(runFolder);
    m_pchbCopyTexts->setEnabled(runFolder);
    m_pchbCopyEntireContent->setEnabled(runFolder);
}

// The first two boxes set what AfterConversionActions::run() looks up when a batch ends. The third
// is placed here but hidden by the constructor.
QWidget *AppSettingsDialog::createAfterGroup()
{
    auto *group = new QGroupBox(tr("After Conversion"));
    auto *layout = new QVBoxLayout(group);
    layout->setContentsMargins(25, 25, 25, 25);
    layout->setSpacing(9);
    layout->addWidget(m_pchbPlaySound);
    layout->addWidget(m_pchbOpenFolder);
    layout->addWidget(m_pchbClearList);
    return group;
}

// Creates the four number fields and lays out the second tab. It must run once, before any load,
// because loadThroughputSettings() writes to these fields directly.
QWidget *AppSettingsDialog::createThroughputPage()
{
    m_pcslFidelityTarget->setObjectName(QStringLiteral("m_pcslFidelityTarget"));
    m_pcslFidelityTarget->setRange(0, 100);
    m_pcslFidelityTarget->setToolTip(tr("How alike the result must look to its source (100 = identical)"));
    // The target matters to the high-fidelity road, so the slider is usable while that button is
    // on.
    connect(m_prbRoadHighFidelity, &QRadioButton::toggled, m_pcslFidelityTarget, &QWidget::setEnabled);
    // The special text replaces the lowest value on display: 0 reads "Automatic", while 1 reads
    // "1". The stored value is still the number 0.
    m_pspbJobs = createNumberField("m_pspbJobs", 0, 64, tr("Automatic"), QString(),
                                   tr("How many files are converted at once; automatic uses every processor"));
    // Here the special text is empty, which turns that feature off, so the lowest value shows as
    // an ordinary "1 MP". Zero cannot be entered.
    m_pspbMaxMegapixels = createNumberField("m_pspbMaxMegapixels", 1, 100000, QString(), tr(" MP"),
                                            tr("Larger pictures are refused without being decoded"));
    m_pspbMinFidelity = createNumberField("m_pspbMinFidelity", 0, 100, tr("Off"), QString(),
                                          tr("Keep the source when the result's fidelity is below this"));
    // At 0 the field reads "Off" without the suffix; 5 reads "5 %".
    m_pspbMinSaving = createNumberField("m_pspbMinSaving", 0, 100, tr("Off"), tr(" %"),
                                        tr("Keep the source when the result saves less than this"));
    m_pchbKeepDates->setObjectName(QStringLiteral("m_pchbKeepDates"));
    m_pchbKeepDates->setToolTip(tr("Every written file gets the modification time of its source"));

    auto *rows = new QFormLayout;
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(3);
    rows->addRow(tr("Fidelity target:"), m_pcslFidelityTarget);
    rows->addRow(tr("Keep the source below fidelity:"), m_pspbMinFidelity);
    rows->addRow(tr("Keep the source below saving:"), m_pspbMinSaving);
    rows->addRow(tr("Parallel jobs:"), m_pspbJobs);
    rows->addRow(tr("Largest picture:"), m_pspbMaxMegapixels);
    rows->addRow(m_pchbKeepDates);
    rows->addRow(tr("Language:"), createLanguageField());

    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(27, 27, 27, 27);
    layout->addLayout(rows);
    layout->addStretch(1);
    return page;
}

// Each entry carries its enum value as an int. Loading searches for that value and saving casts it
// back, so the entries can be reordered or reworded without touching stored settings.
QComboBox *AppSettingsDialog::createIfDifferentField()
{
    using IfDifferent = ConversionOptions::IfDifferent;
    auto *field = new QComboBox(this);
    field->setObjectName(QStringLiteral("m_pcbxIfDifferent"));
    field->addItem(tr("Convert it on the high-fidelity road"), int(IfDifferent::HighFidelity));
    field->addItem(tr("Keep the source"), int(IfDifferent::Source));
    field->addItem(tr("Write it anyway"), int(IfDifferent::Write));
    field->setToolTip(tr("What becomes of a classic result that scores below 50 on the fidelity scale"));
    return field;
}

// Puts the language choice and its restart note in one widget, so that they fill a single row of
// the form. The entry's data, not its translated or native name, is what gets stored.
QWidget *AppSettingsDialog::createLanguageField()
{
    m_pcbxLanguage->setObjectName(QStringLiteral("m_pcbxLanguage"));
    // Each language by its own name; the system's follows the desktop's locale.
    m_pcbxLanguage->addItem(tr("System"), QString());
    m_pcbxLanguage->addItem(QStringLiteral("English"), QStringLiteral("en"));
    m_pcbxLanguage->addItem(QStringLiteral("Deutsch"), QStringLiteral("de"));
    m_pcbxLanguage->addItem(QStringLiteral("\u0420\u0443\u0441\u0441\u043A\u0438\u0439"), QStringLiteral("ru"));
    m_pcbxLanguage->setToolTip(tr("The language of the window; System follows the desktop's language"));
    m_plblLanguageNote->setObjectName(QStringLiteral("LanguageNote"));
    m_plblLanguageNote->setWordWrap(true);
    m_plblLanguageNote->hide();
    // activated() comes from the user's own picks and not from setCurrentIndex(), so loading never
    // brings up the note. With "de" stored, picking "en" shows it and going back to "de" hides it
    // again.
    connect(m_pcbxLanguage, QOverload<int>::of(&QComboBox::activated), this,
            [this] { m_plblLanguageNote->setVisible(m_pcbxLanguage->currentData() != storedLanguage()); });
    auto *field = new QWidget;
    auto *column = new QVBoxLayout(field);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_pcbxLanguage);
    column->addWidget(m_plblLanguageNote);
    return field;
}

// Shared maker of the number fields. An empty offText means that the lowest value is shown as a
// number, and the range also limits what loading can set: with 0 to 64, a stored 100 would appear
// as 64.
QSpinBox *AppSettingsDialog::createNumberField(const char *name, int lowest, int highest, const QString &offText,
                                               const QString &suffix, const QString &toolTip)
{
    auto *field = new QSpinBox(this);
    field->setObjectName(QLatin1String(name));
    field->setRange(lowest, highest);
    field->setSpecialValueText(offText);
    field->setSuffix(suffix);
    field->setToolTip(toolTip);
    return field;
}

void AppSettingsDialog::loadThroughputSettings()
{
    // Read without the destination's default, which would create the pictures folder.
    const ConversionOptions options = ConversionOptions::fromSettings(
        [](const QString &key, const QVariant &def) { return QMWidgets::App::instance()->value(key, def); });
    // Qt ignores setChecked(false) on the sibling that is on, so the call with true makes the
    // switch. From Classic to Lossless, the first two calls change nothing and the third ticks
    // Lossless, which clears Classic.
    m_prbRoadClassic->setChecked(options.road == FileResult::Road::Classic);
    m_prbRoadHighFidelity->setChecked(options.road == FileResult::Road::HighFidelity);
    m_prbRoadLossless->setChecked(options.road == FileResult::Road::Lossless);
    m_pcbxKeptFiles->setCurrentIndex(options.keptLossless ? 1 : 0);
    m_pcslFidelityTarget->setValue(options.fidelityTarget);
    // Set by hand because toggled() fires only on a change. If Classic is stored and already on,
    // High fidelity never toggles, and the slider would stay enabled as it was created.
    m_pcslFidelityTarget->setEnabled(options.road == FileResult::Road::HighFidelity);
    m_pcbxIfDifferent->setCurrentIndex(m_pcbxIfDifferent->findData(int(options.ifDifferent)));
    m_pcbxIfDifferent->setEnabled(options.road == FileResult::Road::Classic);
    m_pspbJobs->setValue(options.jobs);
    m_pspbMaxMegapixels->setValue(options.maxMegapixels);
    m_pspbMinFidelity->setValue(options.minFidelity);
    m_pspbMinSaving->setValue(options.minSaving);
    m_pchbKeepDates->setChecked(options.keepDates);
    m_pOutputChoice->load(options);
    // A stored language that is not in the list makes findData() return -1, which qMax() turns
    // into 0, the "System" entry.
    m_pcbxLanguage->setCurrentIndex(qMax(0, m_pcbxLanguage->findData(storedLanguage())));
    // After a load the choice shown is the stored one, so a note left from an abandoned change
    // must go.
    m_plblLanguageNote->hide();
}

// The second half of saving, called by slotSaveSettings(). It covers the choice of road, the whole
// second tab and the output choice, which stores its own values.
void AppSettingsDialog::saveThroughputSettings()
{
    using namespace ConversionSettings;
    // Classic stands unless one of the other two buttons is on, so a valid road is stored in every
    // case.
    FileResult::Road road = FileResult::Road::Classic;
    if (m_prbRoadHighFidelity->isChecked())
        road = FileResult::Road::HighFidelity;
    else if (m_prbRoadLossless->isChecked())
        road = FileResult::Road::Lossless;
    store(KeyRoad, ConversionOptions::roadName(road));
    store(KeyKeptFiles, m_pcbxKeptFiles->currentData());
    store(KeyFidelityTarget, m_pcslFidelityTarget->value());
    // The item data is the int put there by createIfDifferentField(); it is cast back to the enum
    // and stored under its name rather than its number.
    store(KeyIfDifferent, ConversionOptions::ifDifferentName(
                              ConversionOptions::IfDifferent(m_pcbxIfDifferent->currentData().toInt())));
    store(KeyJobs, m_pspbJobs->value());
    store(KeyMaxMegapixels, m_pspbMaxMegapixels->value());
    store(KeyMinFidelity, m_pspbMinFidelity->value());
    store(KeyMinSaving, m_pspbMinSaving->value());
    store(KeyKeepDates, m_pchbKeepDates->isChecked());
    m_pOutputChoice->save();
    // main() asks for the language once, before it builds the window, so texts already on screen
    // stay as they are. From now on the note compares new picks with this value.
    QMWidgets::App::instance()->setValue(QMWidgets::TranslationsManager::kLanguageKey,
                                         m_pcbxLanguage->currentData().toString());
}

// accept() and reject() both end here, as does closing the window or pressing Escape, so the
// geometry is saved even when the settings are not. It is taken before QDialog::done() hides the
// dialog.
void AppSettingsDialog::done(int result)
{
    QMWidgets::WindowGeometry::saveDialog(this, QStringLiteral("SettingsDialog"));
    QDialog::done(result);
}

// Loads afresh so that edits dropped with Cancel do not reappear when the same dialog object is
// shown again, and settings changed elsewhere do.
void AppSettingsDialog::showEvent(QShowEvent *event)
{
    slotLoadSettings();
    QDialog::showEvent(event);
}

// Fills every visible control from the store and, through loadThroughputSettings(), those of the
// road, the output and the second tab. A new setting needs a line here or there and its
// counterpart in the matching save function.
void AppSettingsDialog::slotLoadSettings()
{
    // Finds the entry by its number: 24 selects index 1. A number that is not in the list gives
    // -1, which leaves the box with no selection.
    m_pcbxBitRate->setCurrentIndex(m_pcbxBitRate->findData(ConversionSettings::bits()));
    m_pcslQuality->setValue(ConversionSettings::quality());
    m_pcslResize->setValue(ConversionSettings::resize());
    m_pchbDithering->setChecked(ConversionSettings::dithering());
    m_pchbDoGray->setChecked(ConversionSettings::doGray());
    m_pchbPlaySound->setChecked(ConversionSettings::playSoundAfter());
    m_pchbOpenFolder->setChecked(ConversionSettings::openFolderAfter());
    m_pchbCopyTexts->setChecked(ConversionSettings::copyTextsActive());
    m_pchbCopyEntireContent->setChecked(ConversionSettings::copyEntireContentActive());
    m_pchbFolderStructure->setChecked(ConversionSettings::folderStructureActive());
    loadThroughputSettings();
}

// Stores every value whether or not it changed, then closes the dialog.
void AppSettingsDialog::slotSaveSettings()
{
    using namespace ConversionSettings;
    store(KeyBits, m_pcbxBitRate->currentData().toInt());
    store(KeyQuality, m_pcslQuality->value());
    store(KeyResize, m_pcslResize->value());
    store(KeyDithering, m_pchbDithering->isChecked());
    store(KeyDoGray, m_pchbDoGray->isChecked());
    store(KeyPlaySoundAfter, m_pchbPlaySound->isChecked());
    store(KeyOpenFolderAfter, m_pchbOpenFolder->isChecked());
    // Nothing in this file loads or ticks this hidden box, so false is what gets stored.
    store(KeyClearListAfter, m_pchbClearList->isChecked());
    store(KeyCopyTextssActive, m_pchbCopyTexts->isChecked());
    store(KeyCopyEntireContentActive, m_pchbCopyEntireContent->isChecked());
    store(KeyFolderStructureActive, m_pchbFolderStructure->isChecked());
    saveThroughputSettings();
    // Comes last, so that whoever waits for the dialog to be accepted finds all the new values in
    // the store.
    accept();
}
