#pragma once

#include "MediaSearch.h"

#include <QDialog>
#include <QList>
#include <QStringList>
#include <QUrl>

class QLabel;

namespace RAVedavUvudo {

// The small modal dialog that searches dropped items and shows how far it got;
// Cancel ends the search with empty results.
class MediaSearchDialog : public QDialog
{
    Q_OBJECT
public:
    explicit MediaSearchDialog(QWidget *parent = nullptr);

    void setUrls(const QList<QUrl> &urls);
    // See MediaSearch::setRunFolderExclusion().
    void setRunFolderExclusion(const QString &destination);

    QStringList folders() const;
    QStringList audioFiles() const;
    QStringList videoFiles() const;
    QStringList imageFiles() const;
    QStringList textFiles() const;
    QStringList otherFiles() const;
    QStringList emptyFolders() const;
    const MediaSearch &search() const;

    // The window's probe: a fixed list of names the platform plays, unless
    // hidden; otherwise the media player must report a duration.
    virtual bool isPlayableMedia(const QString &path);

public slots:
    void slotStart();
    void slotCancel();

private slots:
    void slotFolderEntered();
    void slotFileCounted(const QString &path, int count);

private:
    MediaSearch m_search;
    QLabel *m_pFileLabel = nullptr;
    QLabel *m_pCountsLabel = nullptr;
    QList<QUrl> m_urls;
};

} // namespace RAVedavUvudo
