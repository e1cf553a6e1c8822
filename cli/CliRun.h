#pragma once

#include "CliReport.h"
#include "ConversionOptions.h"
#include "InterruptWatcher.h"
#include "MediaSearch.h"

#include <QEventLoop>
#include <QList>
#include <QTimer>
#include <QUrl>
#include <QVector>

#include <memory>

class BatchWorker;
class CliOptions;
class TerminalProgress;
struct FileResult;

// One run of lumo-png-cli: searches the given items like a drop on the
// window, converts this shard's share of the PNG files found with the batch
// worker in its own thread, and reports on the terminal or as JSON.
class CliRun : public QObject
{
    Q_OBJECT
public:
    CliRun(const CliOptions &options, const ConversionOptions &conversion, QObject *parent = nullptr);
    ~CliRun() override;

    // The exit status: 0 all converted or kept, 1 something failed or the
    // destination filled up, 128 + the signal when stopped by SIGINT, SIGTERM or SIGHUP.
    int exec();

private slots:
    void slotInterrupted();
    void slotFolderEntered();
    void slotFileCounted(const QString &path);
    void slotFileFinished(const FileResult &result);
    void slotCopyFinished(const QString &source, const QString &written, const QString &error);
    void slotSpaceExhausted(const QString &folder, qint64 needed);
    void slotWaitingForSpace();
    void slotFinished(const QString &runFolder);

private:
    void collectExistingItems();
    void search();
    void reportSearchErrors();
    bool destinationUsable();
    // Lists every PNG file of this shard as not attempted, for reason.
    void reportNotAttempted(const QString &reason);
    void runBatch();
    void connectWorker(BatchWorker *worker);
    void connectProgress(BatchWorker *worker);
    // One line "lumo-png-cli: text" on standard error, control characters escaped.
    void printError(const QString &text);
    void printPathError(const QString &path, const QString &cause);
    // Tells what happens on standard error, unless only errors are wanted.
    void printNotice(const QString &text);
    void printResult();
    int exitStatus() const;

    const CliOptions &m_options;
    const ConversionOptions m_conversion;
    InterruptWatcher m_watcher;
    std::unique_ptr<TerminalProgress> m_progress;
    RAVedavUvudo::MediaSearch m_search;
    CliReport m_report;
    QList<QUrl> m_lstUrls;
    QVector<QString> m_pngFiles;
    QVector<QString> m_textFiles;
    QVector<QString> m_otherFiles;
    BatchWorker *m_pWorker = nullptr;
    QEventLoop m_loop;
    // With --wait-for-space: lets the paused worker look for free space again.
    QTimer m_spaceTimer;
    bool m_bWaitingNoticed = false;
    bool m_bOtherFailures = false;
};
