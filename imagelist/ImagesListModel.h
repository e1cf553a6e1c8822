#pragma once

#include "ThumbnailCache.h"

#include <QAbstractListModel>
#include <QStringList>

// The PNG files of the last drop, one path per row, with each file's name,
// thumbnail and modification time. A thumbnail not decoded yet has no value
// (nor has the time, which only a readable picture shows); the row's
// dataChanged follows once it is.
class ImagesListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Roles { DateRole = Qt::UserRole + 1, PathRole = Qt::UserRole + 3 };

    explicit ImagesListModel(QObject *parent = nullptr);

    void setFileList(const QStringList &files);
    QStringList fileList() const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;

private:
    bool isRow(const QModelIndex &index) const;
    void thumbnailReady(const QString &path);

    QStringList m_lstFiles;
    mutable ThumbnailCache m_thumbnails;
};
