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

signals:
    void dropped(const QList<QUrl> &urls);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};
