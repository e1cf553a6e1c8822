/*
 * Shows progress while its MediaSearch walks the given URLs, and offers a Cancel button. The
 * caller sets the URLs and any exclusion first, then slotStart() runs the whole search before it
 * returns. The window stays responsive because folderEntered() leads to processEvents(), where a
 * click on Cancel can reach slotCancel() in the middle of the walk. The dialog ends accepted with
 * results or rejected with empty lists.
 */
#include "MediaSearchDialog.h"

#include "NativeAudioPlayer.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace RAVedavUvudo {

MediaSearchDialog::MediaSearchDialog(QWidget *parent)
    : QDialog(parent)
    , m_pFileLabel(new QLabel(this))
    , m_pCountsLabel(new QLabel(this))
{
    setObjectName(QStringLiteral("MediaSearchDialog"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("<CENTER><H2>Searching for the media files.<br>Please, wait...</H2></CENTER>"), this));
    layout->addWidget(m_pFileLabel);
    layout->addWidget(m_pCountsLabel);
    auto *cancel = new QPushButton(tr("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("SearchStopButton"));
    layout->addWidget(cancel);
    connect(cancel, &QPushButton::clicked, this, &MediaSearchDialog::slotCancel);

    // Replaces the MIME type probe with one that can ask the native player.
    m_search.setPlayableProbe([this](const QString &path) { return isPlayableMedia(path); });
    // Search and dialog share a thread, so these slots run inside the walk, which waits until they
    // return.
    connect(&m_search, &MediaSearch::folderEntered, this, &MediaSearchDialog::slotFolderEntered);
    connect(&m_search, &MediaSearch::fileCounted, this, &MediaSearchDialog::slotFileCounted);
}

void MediaSearchDialog::setUrls(const QList<QUrl> &urls)
{
    if (urls == m_urls)
        return;
    m_urls = urls;
}

void MediaSearchDialog::slotStart()
{
    m_search.search(m_urls);
    // slotCancel() has already rejected the dialog when the search was stopped, so accepting it
    // here would overwrite that result.
    if (!m_search.isStopped())
        accept();
}

void MediaSearchDialog::slotCancel()
{
    // Stop comes before clearing: this usually runs inside the walk, which would otherwise go on
    // filling the emptied lists once control returns to it.
    m_search.stop();
    m_search.clearResults();
    reject();
}

void MediaSearchDialog::slotFolderEntered()
{
    // Once per folder, so the dialog repaints and Cancel works without
    // slowing the walk down per file.
    QCoreApplication::processEvents();
}

void MediaSearchDialog::slotFileCounted(const QString &path, int count)
{
    // Updates the labels for files 1 to 4 and then for every tenth, 10, 20 and so on, so that
    // large folders do not spend their time on label text.
    if (count > 4 && count % 10 != 0)
        return;
    m_pFileLabel->setText(QFileInfo(path).fileName());
    m_pCountsLabel->setText(
        tr("<H3>Video Files: %1<BR>Audio Files: %2<BR>Image Files: %3<BR>Text Files: %4<BR>Other Files: %5<BR></H3>")
            .arg(m_search.videoFiles().size())
            .arg(m_search.audioFiles().size())
            .arg(m_search.imageFiles().size())
            .arg(m_search.textFiles().size())
            .arg(m_search.otherFiles().size()));
}

// Accepts well-known endings without opening the file, unless it is hidden. Anything else is
// loaded into a player and needs a duration above zero. The comparison is case-sensitive, so
// "a.mp3" is decided by name while "a.MP3" goes to the player.
bool MediaSearchDialog::isPlayableMedia(const QString &path)
{
    static const QStringList playable = {".mp3", ".m4a", ".mp4", ".caf", ".aif",
                                         ".aiff", ".m4r", ".m4v", ".mov"};
    for (const QString &ext : playable) {
        if (path.endsWith(ext))
            return !QFileInfo(path).isHidden();
    }
    NativeAudioPlayer player;
    player.setFile(path);
    return player.duration() > 0;
}

void MediaSearchDialog::setRunFolderExclusion(const QString &destination)
{
    m_search.setRunFolderExclusion(destination);
}

QStringList MediaSearchDialog::folders() const
{
    return m_search.folders();
}

QStringList MediaSearchDialog::audioFiles() const
{
    return m_search.audioFiles();
}

QStringList MediaSearchDialog::videoFiles() const
{
    return m_search.videoFiles();
}

// Gives access to what the dialog does not forward itself, such as errors() and notice(). The
// reference must not be used after the dialog is gone.
const MediaSearch &MediaSearchDialog::search() const
{
    return m_search;
}

QStringList MediaSearchDialog::imageFiles() const
{
    return m_search.imageFiles();
}

QStringList MediaSearchDialog::textFiles() const
{
    return m_search.textFiles();
}

QStringList MediaSearchDialog::otherFiles() const
{
    return m_search.otherFiles();
}

QStringList MediaSearchDialog::emptyFolders() const
{
    return m_search.emptyFolders();
}

} // namespace RAVedavUvudo
