/*
 * Collects photos or folders from the user, either dropped on the widget or chosen in a dialog.
 * Both ways end in deliver(), which remembers the URLs, announces them and may hide the widget. A
 * drag flag, set on entry and cleared on leave or drop, decides whether a highlight is painted
 * over the label. The last chosen folder is kept in the App settings.
 */
#include "DropWidget.h"

#include "App.h"

#include <QAction>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace QMWidgets {

namespace {

const QString kLastOpenFolder = QStringLiteral("KeyLastOpenFolder");
const QKeySequence kOpenKey(Qt::CTRL | Qt::Key_O);

} // namespace

DropWidget::DropWidget(QWidget *parent)
    : Label(parent)
{
    setAcceptDrops(true);
    setImage(QPixmap(QStringLiteral(":/droparea.png")));
    setObjectName(QStringLiteral("DropArea"));
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setText(tr("<H1>Drop the photos here</H1>"));

    m_pcmdOpen = new QPushButton(tr("Click to open the photos"));
    m_pcmdOpen->setObjectName(QStringLiteral("PushButton"));
    m_pcmdOpen->setIcon(QIcon(QStringLiteral(":/openfiles.png")));
    m_pcmdOpen->setFixedHeight(32);
    m_pcmdOpen->setToolTip(tr("Choose a folder (%1)").arg(kOpenKey.toString(QKeySequence::NativeText)));
    connect(m_pcmdOpen, &QPushButton::clicked, this, &DropWidget::slotOpenClicked);
    // The shortcut works only once the action is added to the widget, which addAction() below
    // does; being its child is not enough.
    auto *open = new QAction(this);
    open->setShortcut(kOpenKey);
    connect(open, &QAction::triggered, this, &DropWidget::slotOpenClicked);
    addAction(open);

    auto *column = new QVBoxLayout;
    // The stretch takes the free height and pushes the button to the bottom, away from the text
    // aligned to the top.
    column->addStretch(1);
    column->addWidget(m_pcmdOpen);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(column);
}

void DropWidget::setOpenMode(const OpenMode &mode)
{
    m_eOpenMode = mode;
}

DropWidget::OpenMode DropWidget::openMode() const
{
    return m_eOpenMode;
}

void DropWidget::setButtonText(const QString &text)
{
    m_pcmdOpen->setText(text);
}

void DropWidget::setHideOnDrop(bool hide)
{
    m_bHideOnDrop = hide;
}

QList<QUrl> DropWidget::lastUrls() const
{
    return m_lstUrls;
}

QPushButton *DropWidget::openButton() const
{
    return m_pcmdOpen;
}

bool DropWidget::isDragOver() const
{
    return m_bDragOver;
}

QString DropWidget::startFolder()
{
    const QString last = App::instance()->value(kLastOpenFolder).toString();
    // A remembered folder may have been deleted or unmounted since, so it is used only while it
    // exists; then come the pictures folder and finally the home folder.
    if (!last.isEmpty() && QDir(last).exists())
        return last;
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return QDir(pictures).exists() ? pictures : QDir::homePath();
}

// Returns an empty list when the user cancels. Only the folder dialog starts from the remembered
// folder and updates it.
QStringList DropWidget::chosenPaths()
{
    if (m_eOpenMode == OpenFiles)
        return QFileDialog::getOpenFileNames(this, tr("Open files"));
    const QString folder = QFileDialog::getExistingDirectory(this, tr("Open folder"), startFolder(),
                                                             QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
        return {};
    App::instance()->setValue(kLastOpenFolder, folder);
    return {folder};
}

void DropWidget::slotOpenClicked()
{
    QList<QUrl> urls;
    for (const QString &path : chosenPaths())
        urls << QUrl::fromLocalFile(path);
    // After a cancelled dialog nothing is announced, the widget stays visible and lastUrls() keeps
    // its earlier answer.
    if (!urls.isEmpty())
        deliver(urls);
}

void DropWidget::deliver(const QList<QUrl> &urls)
{
    // Stored before the signal, so that a directly connected slot already gets the new list from
    // lastUrls().
    m_lstUrls = urls;
    emit dropped(urls);
    if (m_bHideOnDrop)
        hide();
}

void DropWidget::dragEnterEvent(QDragEnterEvent *event)
{
    Label::dragEnterEvent(event);
    if (event->mimeData()->hasFormat(QStringLiteral("text/uri-list"))) {
        // Comes after the base class call so that the acceptance here has the last word. A drag
        // that is not accepted on entry brings no drop.
        event->acceptProposedAction();
        setDragOver(true);
    }
}

void DropWidget::dragLeaveEvent(QDragLeaveEvent *event)
{
    Label::dragLeaveEvent(event);
    setDragOver(false);
}

void DropWidget::setDragOver(bool over)
{
    m_bDragOver = over;
    update();
}

void DropWidget::paintEvent(QPaintEvent *event)
{
    Label::paintEvent(event);
    if (!m_bDragOver)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 190, 0), 3, Qt::DashLine));
    p.setBrush(QColor(0, 190, 0, 40));
    // The pen is 3 wide and centred on the path, so an inset of 2.5 leaves its outer edge 1 inside
    // the border and nothing is clipped.
    p.drawRoundedRect(QRectF(rect()).adjusted(2.5, 2.5, -2.5, -2.5), 8, 8);
}

void DropWidget::dropEvent(QDropEvent *event)
{
    // A drop is not followed by a leave event, so the highlight must be cleared here too.
    setDragOver(false);
    const QList<QUrl> urls = event->mimeData()->urls();
    Label::dropEvent(event);
    event->acceptProposedAction();
    deliver(urls);
}

} // namespace QMWidgets
