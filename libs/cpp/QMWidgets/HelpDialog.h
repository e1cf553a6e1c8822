#pragma once

#include <QDialog>

class QPushButton;

namespace QMWidgets {

class HelpViewArea;

// The intro window: the help slides as a slide show, a link to the help video
// and the choice to skip the intro for good.
class HelpDialog : public QDialog
{
    Q_OBJECT
public:
    explicit HelpDialog(QWidget *parent = nullptr);

    void addSlide(const QString &path);
    void setVideoAddress(const QString &address);

public slots:
    void slotReject();
    void slotNeverShowItAgain();
    void slotWatchVideo();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QPushButton *m_pcmdClose;
    QPushButton *m_pcmdNeverShow;
    QPushButton *m_pcmdWatchVideo;
    HelpViewArea *m_pViewArea;
    QString m_strVideoAddress;
};

} // namespace QMWidgets
