#pragma once

#include <QList>
#include <QListView>
#include <QUrl>

// The list of images to convert; it takes dropped files and reports them.
class ListView : public QListView
{
    Q_OBJECT
public:
    explicit ListView(QWidget *parent = nullptr);

    // A line under the rows (the count of files): the rows end above it, so
    // it never covers the last one.
    void setFooter(QWidget *footer);

signals:
    void dropped(const QList<QUrl> &urls);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeFooter();

    QWidget *m_pFooter = nullptr;
};
