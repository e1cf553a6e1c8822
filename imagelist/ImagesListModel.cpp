/*
 * Serves a flat list of paths to a view and answers each role on demand. Just the paths are
 * stored; names and dates are read from the file system at each request, and pictures come from
 * the thumbnail cache. When the cache has no value yet, its ready signal later leads to
 * dataChanged for the rows of that path, and the view asks again.
 */
#include "ImagesListModel.h"

#include <QDateTime>
#include <QFileInfo>

ImagesListModel::ImagesListModel(QObject *parent)
    : QAbstractListModel(parent)
{
    connect(&m_thumbnails, &ThumbnailCache::ready, this, &ImagesListModel::thumbnailReady);
}

void ImagesListModel::thumbnailReady(const QString &path)
{
    // One path may stand in several rows, so the search goes on after a match.
    for (int row = 0; row < m_lstFiles.size(); ++row) {
        if (m_lstFiles.at(row) == path)
            emit dataChanged(index(row), index(row), {Qt::DecorationRole, DateRole});
    }
}

void ImagesListModel::setFileList(const QStringList &files)
{
    beginResetModel();
    m_lstFiles = files;
    endResetModel();
}

QStringList ImagesListModel::fileList() const
{
    return m_lstFiles;
}

int ImagesListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_lstFiles.size();
}

bool ImagesListModel::isRow(const QModelIndex &index) const
{
    return index.isValid() && index.model() == this && index.row() >= 0 && index.row() < m_lstFiles.size();
}

QVariant ImagesListModel::data(const QModelIndex &index, int role) const
{
    if (!isRow(index))
        return QVariant();
    const QString &path = m_lstFiles.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return QFileInfo(path).fileName();
    case Qt::DecorationRole:
        return m_thumbnails.thumbnail(path);
    // A pending thumbnail is an invalid variant, which converts to a null image, so it takes the
    // same branch as an unreadable file.
    case DateRole:
        // A row without a readable picture shows no date (and so no badge).
        if (m_thumbnails.thumbnail(path).value<QImage>().isNull())
            return QDateTime();
        return QFileInfo(path).lastModified();
    case PathRole:
        return path;
    default:
        return QVariant();
    }
}

bool ImagesListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !isRow(index))
        return false;
    m_lstFiles[index.row()] = value.toString();
    // An empty role list means that any role may have changed: name, picture and date all derive
    // from the path.
    emit dataChanged(index, index, {});
    return true;
}

QVariant ImagesListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Horizontal)
        return QStringLiteral("Number");
    return QString::number(section);
}

Qt::ItemFlags ImagesListModel::flags(const QModelIndex &index) const
{
    return QAbstractListModel::flags(index) | Qt::ItemIsEditable | Qt::ItemIsDropEnabled;
}

QStringList ImagesListModel::mimeTypes() const
{
    return {QStringLiteral("text/uri-list")};
}

bool ImagesListModel::removeRows(int row, int count, const QModelIndex &parent)
{
    // Only the positions that exist are announced and removed.
    const int first = qMax(row, 0);
    // With 5 rows, row 3 and count 4 give last = min(6, 4) = 4, so two rows go.
    const int last = qMin(row + count - 1, m_lstFiles.size() - 1);
    if (parent.isValid() || first > last)
        return true;
    beginRemoveRows(QModelIndex(), first, last);
    // The end of erase is exclusive, while beginRemoveRows takes an inclusive last row.
    m_lstFiles.erase(m_lstFiles.begin() + first, m_lstFiles.begin() + last + 1);
    endRemoveRows();
    return true;
}
