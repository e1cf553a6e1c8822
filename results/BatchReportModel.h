#pragma once

#include "FileResult.h"

#include <QAbstractTableModel>
#include <QVector>

// The rows of a batch report, one per PNG file of the batch. Display texts
// for people, SortRole values for sorting: numbers and sizes by value, names
// and folders by their rank in natural order ("img_2" before "img_10").
class BatchReportModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { Name, Folder, Before, After, Saved, Outcome, Road, Fidelity, ColumnCount };
    enum Role { SortRole = Qt::UserRole + 1 };

    explicit BatchReportModel(QObject *parent = nullptr);

    void setResults(const QVector<FileResult> &results);
    const QVector<FileResult> &results() const;
    const FileResult &result(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Percent of the source's bytes saved; -1 when the file has no result.
    static double savedPercent(const FileResult &result);
    static QString outcomeText(const FileResult &result);
    static QString convertedText(const FileResult &result);
    static QString roadText(const FileResult &result);

private:
    QVariant displayText(const FileResult &result, int column) const;
    QVariant sortValue(int row, int column) const;
    QVariant toolTip(const FileResult &result, int column) const;
    void rankNames();

    QVector<FileResult> m_results;
    // Position of each row's name and folder in natural order.
    QVector<int> m_nameRank;
    QVector<int> m_folderRank;
};
