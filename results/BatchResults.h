#pragma once

#include "BatchReport.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

class BatchReportWindow;
class QWidget;

// Collects what a batch did to each PNG file and keeps the last report until
// the next batch begins: opens it by itself after a Stop, on request after
// DONE, and passes a redo of chosen files on to whoever runs batches.
class BatchResults : public QObject
{
    Q_OBJECT
public:
    // owner: the window the report window belongs to.
    explicit BatchResults(QWidget *owner);

    // A batch over these PNG files begins; the last report goes. Items the
    // search could not take (a missing path) are failed files of the report,
    // as the command line counts them.
    void begin(const QStringList &pngFiles, const QList<QUrl> &roots, const ConversionOptions &options,
               const QVector<FileResult> &failedAtLoad = {});
    // One per PNG file, in source order.
    void add(const FileResult &result);
    // Files the batch never reported are "not done".
    void finish(const QString &runFolder, bool stopped);

    bool hasReport() const;
    const BatchReport &report() const;
    BatchReportWindow *reportWindow() const;

public slots:
    // Opens the report now, or as soon as the batch has finished.
    void showReport();

signals:
    void availabilityChanged(bool available);
    // Sources of the report to convert again, in batch order.
    void redoRequested(const QStringList &sources);

private:
    QWidget *m_pOwner;
    QStringList m_pngFiles;
    QVector<FileResult> m_failedAtLoad;
    BatchReport m_report;
    bool m_finished = false;
    bool m_showWhenFinished = false;
    QPointer<BatchReportWindow> m_pWindow;
};
