#pragma once

#include "ConversionOptions.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;

// "Where results go" in the settings: a run folder, beside the sources with a
// suffix, or over the sources (the originals to the Trash or a backup
// folder). Only the field of the chosen way can be edited.
class OutputChoice : public QWidget
{
    Q_OBJECT
public:
    explicit OutputChoice(QWidget *parent = nullptr);

    void load(const ConversionOptions &options);
    // Writes KeyOutput, KeySuffix and KeyBackupDir.
    void save() const;
    ConversionOptions::Output output() const;

signals:
    void outputChanged(ConversionOptions::Output output);

private:
    void showChoice();

    QComboBox *m_pcbxOutput;
    QLineEdit *m_pledSuffix;
    QLineEdit *m_pledBackupDir;
    QLabel *m_plblNote;
};
