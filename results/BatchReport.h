#pragma once

#include "ConversionOptions.h"
#include "FileResult.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QList>
#include <QUrl>
#include <QVector>

// Everything known about one finished batch: a row per PNG file in source
// order, the dropped roots and where the results went.
struct BatchReport
{
    Q_DECLARE_TR_FUNCTIONS(BatchReport)

public:
    QVector<FileResult> files;
    QList<QUrl> roots;
    // The settings the batch started with (a redo takes them over).
    ConversionOptions options;
    QString runFolder;
    QDateTime finishedAt;
    bool stopped = false;

    int finishedCount() const;
    // The line under the table: counts and bytes, and after a Stop how many
    // files were finished and where the run folder is.
    QString totalsText() const;
};
