#pragma once

#include <QCoreApplication>
#include <QDateTime>
#include <QImage>
#include <QString>

struct FileResult;

// What the compare view shows for one file: the two pictures (either may be
// missing), a line about the file and a message when something is wrong.
struct ComparePair
{
    Q_DECLARE_TR_FUNCTIONS(ComparePair)

public:
    QString title;
    QString info;
    QString message;
    QString resultName;
    QImage source;
    QImage result;

    // Reads the source and the written result of a batch's file again. A
    // source that is gone, or that changed after finishedAt, is said so.
    static ComparePair load(const FileResult &file, const QDateTime &finishedAt);
    // The line of sizes, saving, fidelity and outcome.
    static QString infoLine(qint64 before, qint64 after, double fidelity, bool flagged, const QString &outcome);
};
