#pragma once

#include "Label.h"

#include <QList>
#include <QUrl>

class QPushButton;

namespace QMWidgets {

// The drop area: accepts dropped files and folders, and carries a button that
// (or Ctrl+O) opens a file or folder chooser instead. Both report one list of URLs.
class DropWidget : public Label
{
    Q_OBJECT
public:
    enum OpenMode { OpenFolder = 0, OpenFiles = 1 };

    explicit DropWidget(QWidget *parent = nullptr);

    void setOpenMode(const OpenMode &mode);
    OpenMode openMode() const;
    void setButtonText(const QString &text);
    void setHideOnDrop(bool hide);
    QList<QUrl> lastUrls() const;
    QPushButton *openButton() const;
    bool isDragOver() const;

signals:
    void dropped(const QList<QUrl> &urls);

public slots:
    void slotOpenClicked();

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Where the folder chooser starts: the folder chosen last, or else the
    // user's Pictures folder.
    static QString startFolder();
    QStringList chosenPaths();
    void deliver(const QList<QUrl> &urls);
    void setDragOver(bool over);

    QList<QUrl> m_lstUrls;
    QPushButton *m_pcmdOpen;
    bool m_bHideOnDrop = true;
    bool m_bDragOver = false;
    OpenMode m_eOpenMode = OpenFiles;
};

} // namespace QMWidgets
