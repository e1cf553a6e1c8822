#pragma once

#include <QDialog>

class CompressProgress;
class QLabel;
class QPushButton;

namespace QMWidgets {
class Label;
class SimpleProgress;
} // namespace QMWidgets

// The modal dialog of a running batch: status bar, file counter, size
// display, preview, and the buttons that pause, resume and stop the batch.
class BatchDialog : public QDialog
{
    Q_OBJECT
public:
    explicit BatchDialog(QWidget *parent = nullptr);

signals:
    void paused(bool paused);
    void stop();
    // The dialog has closed and the batch's report is asked for.
    void detailsRequested();

public slots:
    void slotPause();
    void slotStop();
    void slotAccept();
    void slotDetails();
    void slotProgressChanged(int value);
    void slotFileProgressChanged(int value);
    void slotShowCurrentFile(const QString &text);
    void slotShowCurrentFileImage(const QString &path);
    void slotSetErrors(const QString &text);
    void slotShowErrors();
    void slotNotEnoughtFreeSpace();
    void slotTotalProgressSizesChanged(qint64 before, qint64 after);
    void slotFilesCountChanged(int done, int total);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QPushButton *makeButton(const QString &text, const QString &objectName);
    void setPauseButton(bool checked);
    void showPaused(bool paused);

    QMWidgets::SimpleProgress *m_pStatus;
    CompressProgress *m_pSizes;
    QPushButton *m_pPause;
    QPushButton *m_pStop;
    QPushButton *m_pClose;
    QPushButton *m_pErrors;
    QPushButton *m_pDetails;
    QMWidgets::Label *m_pPreview;
    QLabel *m_pCounter;
    QString m_strErrors;
    // The status the bar shows again on resume.
    QString m_strCurrent;
};
