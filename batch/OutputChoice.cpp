/*
 * Edits three related settings: the output mode, a name suffix and a backup folder. load() fills
 * the widgets from a ConversionOptions, and save() writes them to the application's store; edits
 * in between are not stored. The combo box's current item is the only record of the mode, and
 * showChoice() derives the state of the other widgets from it.
 */
#include "OutputChoice.h"

#include "App.h"
#include "ConversionKeys.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

OutputChoice::OutputChoice(QWidget *parent)
    : QWidget(parent)
    , m_pcbxOutput(new QComboBox(this))
    , m_pledSuffix(new QLineEdit(this))
    , m_pledBackupDir(new QLineEdit(this))
    , m_plblNote(new QLabel(this))
{
    m_pcbxOutput->setObjectName(QStringLiteral("m_pcbxOutput"));
    m_pledSuffix->setObjectName(QStringLiteral("m_pledSuffix"));
    m_pledBackupDir->setObjectName(QStringLiteral("m_pledBackupDir"));
    m_plblNote->setObjectName(QStringLiteral("m_plblOutputNote"));
    // Each item carries its enum value as data, so lookups depend neither on the order of the
    // items nor on their translated text.
    m_pcbxOutput->addItem(tr("A new run folder"), int(ConversionOptions::Output::RunFolder));
    m_pcbxOutput->addItem(tr("Beside the sources"), int(ConversionOptions::Output::Beside));
    m_pcbxOutput->addItem(tr("Replace the sources"), int(ConversionOptions::Output::Replace));
    m_pcbxOutput->setToolTip(tr("Replace: a source is replaced only when its result is kept; the original goes to "
                                "the Trash, or to the backup folder when one is given"));
    m_pledBackupDir->setPlaceholderText(tr("the Trash"));
    m_plblNote->setWordWrap(true);

    auto *rows = new QFormLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(3);
    rows->addRow(tr("Where results go:"), m_pcbxOutput);
    rows->addRow(tr("Suffix of the name:"), m_pledSuffix);
    rows->addRow(tr("Originals go to:"), m_pledBackupDir);
    rows->addRow(m_plblNote);
    // Connected after the items are added, so the index change caused by the first item announces
    // nothing; showChoice() below sets the initial state instead.
    connect(m_pcbxOutput, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] {
        showChoice();
        emit outputChanged(output());
    });
    showChoice();
}

ConversionOptions::Output OutputChoice::output() const
{
    return ConversionOptions::Output(m_pcbxOutput->currentData().toInt());
}

void OutputChoice::load(const ConversionOptions &options)
{
    m_pcbxOutput->setCurrentIndex(m_pcbxOutput->findData(int(options.output)));
    m_pledSuffix->setText(options.suffix);
    m_pledBackupDir->setText(options.backupDir);
    // setCurrentIndex signals only a real change, so loading the mode already shown would
    // otherwise leave listeners uninformed. When the mode does change, outputChanged is emitted
    // twice, the first time before the two text fields are filled.
    showChoice();
    emit outputChanged(output());
}

void OutputChoice::save() const
{
    using namespace ConversionSettings;
    QMWidgets::App *app = QMWidgets::App::instance();
    // The mode is stored by name, not by its enum number.
    app->setValue(QLatin1String(KeyOutput), ConversionOptions::outputName(output()));
    // An unusable suffix keeps the one stored.
    const QString suffix = m_pledSuffix->text();
    // Empty text or a slash makes a suffix unusable: "-small" is stored, "a/b" is not.
    if (!suffix.isEmpty() && !suffix.contains(QLatin1Char('/')))
        app->setValue(QLatin1String(KeySuffix), suffix);
    // Stored even when empty, so clearing the field takes effect; surrounding spaces are dropped.
    app->setValue(QLatin1String(KeyBackupDir), m_pledBackupDir->text().trimmed());
}

void OutputChoice::showChoice()
{
    const ConversionOptions::Output chosen = output();
    m_pledSuffix->setEnabled(chosen == ConversionOptions::Output::Beside);
    m_pledBackupDir->setEnabled(chosen == ConversionOptions::Output::Replace);
    m_plblNote->setText(chosen == ConversionOptions::Output::RunFolder
                            ? QString()
                            : tr("The folder structure and the copies of other files apply only to a run folder."));
    // A hidden note takes no room in the form, unlike an empty one.
    m_plblNote->setVisible(chosen != ConversionOptions::Output::RunFolder);
}
