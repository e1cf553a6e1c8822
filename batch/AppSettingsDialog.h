/*
 * Declares a tabbed dialog whose create functions each build one page, group or field, while
 * separate load and save slots move values between the controls and the stored settings. The
 * controls are held as plain pointers, so forward declarations of their types are enough here.
 */
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class OutputChoice;

namespace QMWidgets {
class ComboSlider;
}

// The modal dialog in which the user edits the conversion settings. It shows
// the stored values every time it opens and writes them all on Ok only.
class AppSettingsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit AppSettingsDialog(QWidget *parent);

public slots:
    void slotLoadSettings();
    void slotSaveSettings();
    // QDialog passes both accept() and reject(), Escape included, through done(), so this one
    // override sees every way the dialog is ended and tells them apart by result.
    void done(int result) override;

protected:
    // Qt delivers this event before the window appears, and again on a later show, so values
    // filled in here are not limited to the first opening.
    void showEvent(QShowEvent *event) override;

private:
    QWidget *createGeneralPage();
    QWidget *createRoadGroup();
    QWidget *createCompressionGroup();
    QWidget *createSourceGroup();
    QWidget *createAfterGroup();
    QWidget *createThroughputPage();
    QComboBox *createIfDifferentField();
    QWidget *createLanguageField();
    QSpinBox *createNumberField(const char *name, int lowest, int highest, const QString &offText,
                                const QString &suffix, const QString &toolTip);
    void loadThroughputSettings();
    void saveThroughputSettings();
    void showOutputChoice();

    QTabWidget *m_ptabSettings;
    QLabel *m_plblBitRate;
    QComboBox *m_pcbxBitRate;
    QMWidgets::ComboSlider *m_pcslQuality;
    QMWidgets::ComboSlider *m_pcslResize;
    QCheckBox *m_pchbDoGray;
    QCheckBox *m_pchbDithering;
    OutputChoice *m_pOutputChoice;
    QCheckBox *m_pchbFolderStructure;
    QCheckBox *m_pchbCopyTexts;
    QCheckBox *m_pchbCopyEntireContent;
    QCheckBox *m_pchbPlaySound;
    QCheckBox *m_pchbOpenFolder;
    QCheckBox *m_pchbClearList;
    QRadioButton *m_prbRoadClassic;
    QRadioButton *m_prbRoadHighFidelity;
    QRadioButton *m_prbRoadLossless;
    QComboBox *m_pcbxKeptFiles;
    QMWidgets::ComboSlider *m_pcslFidelityTarget;
    QComboBox *m_pcbxIfDifferent;
    QSpinBox *m_pspbJobs;
    QSpinBox *m_pspbMaxMegapixels;
    QSpinBox *m_pspbMinFidelity;
    QSpinBox *m_pspbMinSaving;
    QCheckBox *m_pchbKeepDates;
    QComboBox *m_pcbxLanguage;
    QLabel *m_plblLanguageNote;
    QPushButton *m_pcmdOk;
    QPushButton *m_pcmdCancel;
};
