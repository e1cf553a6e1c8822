#pragma once

#include "BatchReport.h"
#include "FileResult.h"
#include "InterruptWatcher.h"
#include "MediaSearch.h"

#include <QEventLoop>
#include <QList>
#include <QSet>
#include <QUrl>
#include <QVector>

#include <memory>

class BatchWorker;
class CliOptions;
class TerminalProgress;

// One run of lumo-png-cli: searches the given items like a drop on the
// window, converts the PNG files found with the window's batch worker in its
// own thread, and reports on the terminal or as JSON.
class CliRun : public QObject
{
    Q_OBJECT
public:
    explicit CliRun(const CliOptions &options, QObject *parent = nullptr);
    ~CliRun() override;

    // The exit status: 0 all converted or kept, 1 a file failed, 130 stopped by Ctrl-C.
    int exec();

private slots:
    void slotInterrupted();
    void slotFolderEntered();
    void slotFileCounted(const QString &path);
    void slotFileFinished(const FileResult &result);
    void slotErrorsLog(const QString &errors);
    void slotFinished(const QString &runFolder);

private:
    void collectExistingItems();
    void search();
    bool destinationUsable();
    void runBatch();
    void connectProgress(BatchWorker *worker);
    void printError(const QString &text);
    // Tells what happens on standard error, unless only errors are wanted.
    void printNotice(const QString &text);
    void printResult();
    int exitStatus() const;

    const CliOptions &m_options;
    InterruptWatcher m_watcher;
    std::unique_ptr<TerminalProgress> m_progress;
    RAVedavUvudo::MediaSearch m_search;
    BatchReport m_report;
    QList<QUrl> m_lstUrls;
    QVector<QString> m_pngFiles;
    QVector<QString> m_textFiles;
    QVector<QString> m_otherFiles;
    BatchWorker *m_pWorker = nullptr;
    QEventLoop m_loop;
    QSet<QString> m_printedErrors;
    QSet<QString> m_setStarted;
    bool m_bOtherFailures = false;
};
