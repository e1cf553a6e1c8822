#include "DropWidget.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QMimeData>
#include <QPushButton>
#include <QVBoxLayout>

namespace QMWidgets {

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
    connect(m_pcmdOpen, &QPushButton::clicked, this, &DropWidget::slotOpenClicked);

    auto *column = new QVBoxLayout;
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

QStringList DropWidget::chosenPaths()
{
    if (m_eOpenMode == OpenFiles)
        return QFileDialog::getOpenFileNames(this, tr("Open files"));
    const QString folder = QFileDialog::getExistingDirectory(this, tr("Open folder"), QString(),
                                                             QFileDialog::ShowDirsOnly);
    return folder.isEmpty() ? QStringList() : QStringList(folder);
}

void DropWidget::slotOpenClicked()
{
    QList<QUrl> urls;
    for (const QString &path : chosenPaths())
        urls << QUrl::fromLocalFile(path);
    if (!urls.isEmpty())
        deliver(urls);
}

void DropWidget::deliver(const QList<QUrl> &urls)
{
    m_lstUrls = urls;
    emit dropped(urls);
    if (m_bHideOnDrop)
        hide();
}

void DropWidget::dragEnterEvent(QDragEnterEvent *event)
{
    Label::dragEnterEvent(event);
    if (event->mimeData()->hasFormat(QStringLiteral("text/uri-list")))
        event->acceptProposedAction();
}

void DropWidget::dropEvent(QDropEvent *event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    Label::dropEvent(event);
    event->acceptProposedAction();
    deliver(urls);
}

} // namespace QMWidgets
