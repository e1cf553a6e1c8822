/*
 * Runs the main page: dropped files and open requests go through a modal search, which fills the
 * list and the page's record of the last search, and a batch made from these runs on its own
 * thread under a modal dialog. Worker results travel back to this page as queued signals and are
 * collected in m_pResults. m_pBatchThread is set from runBatch() until releaseBatch(), possibly
 * beyond the closing of the dialog, when a stopped worker is still on its last file. Two flags
 * tell slotOpenFiles() that a drop or batch dialog is open, because timers go on firing inside
 * their event loops.
 */
#include "MainPage.h"

#include "AddButtonAction.h"
#include "App.h"
#include "AppSettingsDialog.h"
#include "AudioPlayer.h"
#include "BatchDialog.h"
#include "BatchLaunch.h"
#include "BatchResults.h"
#include "BatchSources.h"
#include "BatchThread.h"
#include "CompareEstimate.h"
#include "CompareWindow.h"
#include "BatchWorker.h"
#include "ConversionSettings.h"
#include "DropWidget.h"
#include "FileResult.h"
#include "ImagesListDelegate.h"
#include "ImagesListModel.h"
#include "ListView.h"
#include "PromoMenuBar.h"
#include "MediaSearch.h"
#include "MediaSearchDialog.h"
#include "RevealInFileManager.h"
#include "UndoLastBatch.h"
#include "WindowGeometry.h"

#include <QComboBox>
#include <QDebug>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace {

// Height of the drop area and also the way the preview slides: at y = 160 the label lies wholly
// below its parent and is clipped away.
constexpr int kModesHeight = 160;

// The folders of a sandboxed installation, hidden from the displayed path.
const QString kSandboxIdPrefix = QStringLiteral("com.tarvell.");

QMWidgets::App *app()
{
    return QMWidgets::App::instance();
}

// True when the four parts from i on are Library, Containers, a folder with the sandbox prefix,
// and Data. The length test has to come first, since it keeps the later at() calls within the
// list.
bool isSandboxContainer(const QStringList &parts, int i)
{
    return i + 3 < parts.size() && parts.at(i) == QLatin1String("Library")
           && parts.at(i + 1) == QLatin1String("Containers") && parts.at(i + 2).startsWith(kSandboxIdPrefix)
           && parts.at(i + 3) == QLatin1String("Data");
}

} // namespace

// m_pResults is made before the body runs because addReportMenuEntry() connects to it. The closing
// slotUpdateInfo() gives the empty list its text and disables the Compress button, as no model
// signal has arrived yet.
MainPage::MainPage(QWidget *parent)
    : QMWidgets::PromoMainPage(parent)
    , m_pResults(new BatchResults(this))
{
    setMinimumWidth(420);
    setObjectName(QStringLiteral("MainPage"));

    m_pDropWidget = new QMWidgets::DropWidget(nullptr);
    connect(m_pDropWidget, &QMWidgets::DropWidget::dropped, this, &MainPage::slotFilesDropped);
    m_pDropWidget->setOpenMode(QMWidgets::DropWidget::OpenFolder);
    m_pDropWidget->setHideOnDrop(false);
    m_pDropWidget->setFixedHeight(kModesHeight);
    m_pDropWidget->setButtonText(tr("Click to open the folder with PNG files"));
    m_pDropWidget->setText(tr("<H2><center>Drop the PNG files<br>and folders here<br><bold>+</bold></center></H2>"));

    // The line has no parent yet; its widgets get this page as parent when the layout is added to
    // pageLayout below.
    QLayout *destinationLine = createDestinationLine();

    m_plblInfo = new QLabel;
    m_plblInfo->setObjectName(QStringLiteral("InfoLabel"));

    m_pDelegate = new ImagesListDelegate;
    // A view does not own its delegate, so the page has to be the parent that deletes it.
    m_pDelegate->setParent(this);
    // A child of the drop area but in no layout, so slidePreview() can move it freely and the drop
    // area clips it.
    m_plblPreview = new QMWidgets::Label(m_pDropWidget);
    m_plblPreview->hide();

    m_pListView = new ListView;
    m_pModel = new ImagesListModel(this);
    m_pListView->setModel(m_pModel);
    m_pListView->setItemDelegate(m_pDelegate);
    m_pListView->setMouseTracking(true);
    m_pListView->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_pListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pListView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Every row has the same height, so long lists are laid out without asking each row.
    m_pListView->setUniformItemSizes(true);
    m_pListView->setFooter(m_plblInfo);
    // slotPlay() has two forms; this one receives the row from the delegate, while the menu entry
    // uses the one without arguments and the remembered row.
    connect(m_pDelegate, &ImagesListDelegate::play, this, QOverload<const QModelIndex &>::of(&MainPage::slotPlay));
    connect(m_pListView, &ListView::dropped, this, &MainPage::slotFilesDropped);

    // Wired to the batch by the conversion code.
    m_pcmdRunBatch = new QPushButton(tr("Compress"));
    m_pcmdRunBatch->setObjectName(QStringLiteral("RunBatchButton"));
    connect(m_pcmdRunBatch, &QPushButton::clicked, this, &MainPage::slotDoIt);
    m_pcmdRunBatch->setFlat(true);
    m_pcmdSettings = new QPushButton;
    m_pcmdSettings->setObjectName(QStringLiteral("ExportSettingsButton"));
    m_pcmdSettings->setFlat(true);
    connect(m_pcmdSettings, &QPushButton::clicked, this, &MainPage::slotShowSettings);
    // The count and the Compress button follow the model's signals, so code that changes the list
    // need not call slotUpdateInfo().
    connect(m_pModel, &ImagesListModel::modelReset, this, &MainPage::slotUpdateInfo);
    connect(m_pModel, &ImagesListModel::rowsRemoved, this, &MainPage::slotUpdateInfo);

    m_pOpenTimer = new QTimer(this);
    // The timer repeats until slotOpenFiles() stops it. That lets a request wait behind an open
    // dialog: each tick tries again.
    m_pOpenTimer->setInterval(100);
    connect(m_pOpenTimer, &QTimer::timeout, this, &MainPage::slotOpenFiles);
    connect(app(), &QMWidgets::App::fileOpenRequest, this, &MainPage::slotFileOpenRequest);

    m_pSearchDialog = new RAVedavUvudo::MediaSearchDialog(this);
    m_pstkModes = new QStackedWidget;
    m_pstkModes->setObjectName(QStringLiteral("m_pstkModes"));
    m_pstkModes->setFixedHeight(kModesHeight);

    m_pmnuContext = new QMenu(this);
    QAction *show = m_pmnuContext->addAction(QIcon(QStringLiteral(":/preview.png")), tr("Show Image"));
    show->setShortcut(QKeySequence());
    connect(show, &QAction::triggered, this, QOverload<>::of(&MainPage::slotPlay));
    QAction *remove = m_pmnuContext->addAction(QIcon(QStringLiteral(":/close.png")), tr("Remove from list"));
    remove->setShortcut(QKeySequence());
    connect(remove, &QAction::triggered, this, &MainPage::slotRemove);
    QAction *compare = m_pmnuContext->addAction(tr("Compare with current settings"));
    compare->setObjectName(QStringLiteral("CompareWithCurrentSettingsAction"));
    connect(compare, &QAction::triggered, this, &MainPage::slotCompareWithCurrentSettings);

    auto *rowButton = new AddButtonAction(nullptr);
    connect(rowButton, &AddButtonAction::triggered, this, &MainPage::slotButtonClicked);
    m_pDelegate->addButtonAction(rowButton);

    auto *modesLayout = new QVBoxLayout;
    modesLayout->setContentsMargins(2, 2, 2, 2);
    modesLayout->addWidget(m_pstkModes);
    m_pstkModes->addWidget(m_pDropWidget);
    auto *buttonsLayout = new QHBoxLayout;
    buttonsLayout->setContentsMargins(8, 8, 8, 8);
    buttonsLayout->setSpacing(3);
    buttonsLayout->addStretch();
    buttonsLayout->addWidget(m_pcmdSettings);
    buttonsLayout->addWidget(m_pcmdRunBatch);
    buttonsLayout->addStretch();
    auto *pageLayout = new QVBoxLayout(this);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);
    pageLayout->addWidget(menuBar());
    pageLayout->addLayout(modesLayout);
    pageLayout->addWidget(m_pListView);
    pageLayout->addLayout(destinationLine);
    pageLayout->addLayout(buttonsLayout);

    QMWidgets::WindowGeometry::restore(this, QSize(370, 600));

    addReportMenuEntry();

    m_pstkModes->setCurrentWidget(m_pDropWidget);
    RAVedavUvudo::AudioPlayer::instance()->setVolume(100.0);

    slotUpdateInfo();
}

MainPage::~MainPage()
{
    // A stopped batch still finishing its file must end before its thread object goes.
    if (m_pBatchThread) {
        // This has to come before releaseBatch(), which waits for the thread but does not ask the
        // worker to stop; alone it could hold the closing window until the whole batch was done.
        endBatch();
        releaseBatch();
    }
    QMWidgets::WindowGeometry::save(this);
}

QLayout *MainPage::createDestinationLine()
{
    m_pcbxDestination = new QComboBox;
    m_pcbxDestination->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *browse = new QPushButton(QIcon(QStringLiteral(":/Button_GoTo.png")), QString());
    browse->setToolTip(tr("Opens the destination folder in finder"));
    browse->setFlat(true);
    browse->setMinimumHeight(32);
    browse->setObjectName(QStringLiteral("BrowseButton"));
    connect(browse, &QPushButton::clicked, this, &MainPage::slotGotoFilesLocation);
    // activated comes from a choice by the user and not from setCurrentIndex(), so the slot can
    // set the box back to its first entry without calling itself.
    connect(m_pcbxDestination, QOverload<int>::of(&QComboBox::activated), this, &MainPage::slotDestinationActivated);

    // slotDestinationActivated() goes by position: 0 shows the current folder, 1 and 2 are
    // commands. A new entry or another order must be matched there.
    m_pcbxDestination->addItem(displayPath(destination()), 0);
    m_pcbxDestination->addItem(tr("Change destination folder..."), 1);
    m_pcbxDestination->addItem(tr("Reset"), 2);

    auto *label = new QLabel(tr("Destination:"));
    label->setObjectName(QStringLiteral("SimpleLabel"));
    auto *line = new QHBoxLayout;
    line->setContentsMargins(5, 5, 5, 5);
    line->setSpacing(4);
    line->addWidget(label);
    line->addWidget(m_pcbxDestination);
    line->addWidget(browse);
    return line;
}

// Puts the entries at the top of the menu. Starting with A and B, the report goes before A, the
// separator before the entry now at 1, and the undo action before that separator, giving report,
// undo, separator, A, B. In an empty menu value() returns null, and inserting before null appends.
void MainPage::addReportMenuEntry()
{
    QMenu *menu = menuBar()->appMenu();
    auto *report = new QAction(tr("Last batch report"), menu);
    report->setObjectName(QStringLiteral("LastBatchReportAction"));
    // Stays grey until m_pResults says through availabilityChanged that there is something to
    // show.
    report->setEnabled(false);
    menu->insertAction(menu->actions().value(0), report);
    menu->insertSeparator(menu->actions().value(1));
    connect(report, &QAction::triggered, m_pResults, &BatchResults::showReport);
    connect(m_pResults, &BatchResults::availabilityChanged, report, &QAction::setEnabled);
    // The report window's button has returned before the batch runs.
    connect(m_pResults, &BatchResults::redoRequested, this, &MainPage::slotRedo, Qt::QueuedConnection);
    menu->insertAction(menu->actions().value(1), new UndoLastBatch(this));
}

BatchThread *MainPage::batchThread() const
{
    return m_pBatchThread;
}

BatchResults *MainPage::batchResults() const
{
    return m_pResults;
}

AfterConversionActions &MainPage::afterConversionActions()
{
    return m_afterConversion;
}

// Tells the user itself when the folder cannot be reached, so a caller just has to give up
// quietly.
bool MainPage::destinationReachable()
{
    if (BatchSources::destinationAccessible(destination()))
        return true;
    QMessageBox::critical(this, tr("Error"), tr("Can not access the destination folder.\nPlease verify the destination."),
                          QMessageBox::Ok);
    return false;
}

void MainPage::slotDoIt()
{
    // The values go by position into the plan. The false means that the worker gets its options
    // from m_options; the options given here still decide the checks on the output in runBatch()
    // and go to m_pResults.
    runBatch({m_pModel->fileList(), m_lstTextFiles, m_lstOtherContent, m_lstDroppedUrls,
              ConversionSettings::options(), false, m_failedAtLoad});
}

void MainPage::slotRedo(const QStringList &sources)
{
    if (sources.isEmpty())
        return;
    // The settings of the batch that made the results, on the high-fidelity
    // road for this batch only; nothing is written to the settings store.
    const BatchReport &report = m_pResults->report();
    // A copy, so the two changes below leave the finished report as it was.
    ConversionOptions options = report.options;
    options.road = FileResult::Road::HighFidelity;
    // The redone results go into a new run folder, never over the sources.
    options.output = ConversionOptions::Output::RunFolder;
    // The roots are those of the reported batch, not of the latest drop, which may have been
    // another one since. The true makes the worker keep to these options instead of the current
    // settings.
    runBatch({sources, {}, {}, report.roots, options, true, {}});
}

// Both questions to the user come before anything is changed, so a refusal leaves the page and the
// last results untouched. After that the call stays in dialog.exec() until the dialog closes; on
// Stop this can be before the worker has ended.
void MainPage::runBatch(const BatchPlan &plan)
{
    const ConversionOptions::Output output = plan.options.output;
    if (output == ConversionOptions::Output::RunFolder && !destinationReachable())
        return;
    if (output == ConversionOptions::Output::Replace
        && !UndoLastBatch::confirmReplace(this, plan.pngFiles.size(), plan.options.backupDir))
        return;
    if (m_pBatchThread) {
        // A stopped batch still finishing its file: let it end and be handled first.
        endBatch();
        // The old worker's last results and its finished signal are still queued for this page.
        // Delivering them now lets slotDone() close the old batch; after begin() below they would
        // be counted in the new one. slotDone() usually releases the thread here already, and the
        // next call then finds nothing to do.
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
        releaseBatch();
    }

    // Made without a parent, because an object with a parent cannot be moved to another thread.
    // releaseBatch() deletes it.
    auto *worker = new BatchWorker;
    m_pBatchThread = new BatchThread;
    m_pBatchThread->setWorker(worker);
    worker->moveToThread(m_pBatchThread);
    // Worker and page live in different threads, so slotDone() runs queued on the page's thread.
    // It must, because it waits for the worker's thread, and a thread cannot wait for itself.
    connect(worker, &BatchWorker::finished, this, &MainPage::slotDone);
    connect(m_pBatchThread, &QThread::started, worker, &BatchWorker::slotDoWork);

    // These plain calls into the worker are possible because its thread has not started; they must
    // stay ahead of the start.
    worker->setPngFiles(plan.pngFiles.toVector());
    worker->setTextFiles(plan.textFiles.toVector());
    worker->setOtherFiles(plan.otherFiles.toVector());
    worker->setSourceUrls(plan.roots);
    // The lambda keeps its own copy of the options: a stopped worker can still be busy after this
    // call, and with it the plan, is gone.
    if (plan.fixedOptions)
        worker->setOptionsProvider([options = plan.options] { return options; });
    else
        worker->setOptionsProvider(m_options.provider());
    // Must come before the thread starts, so that the first fileFinished finds the new batch open.
    m_pResults->begin(plan.pngFiles, plan.roots, plan.options, plan.failedAtLoad);

    BatchDialog dialog(this);
    dialog.setWindowOpacity(0.93);
    dialog.setFixedSize(width(), height());
    connectBatch(worker, &dialog);

    // The dialog is on screen before the worker begins. Releasing the thread
    // before then (a very early Stop) cancels the start.
    QTimer::singleShot(BatchLaunch::windowStartDelay(), m_pBatchThread, [thread = m_pBatchThread]() { thread->start(); });
    // Reset on leaving, however the dialog ends. Open requests arriving until then stay pending.
    const QScopedValueRollback<bool> batchShown(m_bBatchShown, true);
    dialog.exec();
}

// The dialog or the page is the receiver of the worker's signals, so they are handled on the GUI
// thread. The dialog's connections end with the dialog; those to the page go on, so the last file
// of a stopped batch is still recorded.
void MainPage::connectBatch(BatchWorker *worker, BatchDialog *dialog)
{
    connect(dialog, &BatchDialog::paused, this, &MainPage::slotPauseConvertion);
    connect(dialog, &BatchDialog::stop, this, &MainPage::slotStopConvertion);
    connect(worker, &BatchWorker::totalProgress, dialog, &BatchDialog::slotProgressChanged);
    connect(worker, &BatchWorker::totalProgressSizes, dialog, &BatchDialog::slotTotalProgressSizesChanged);
    connect(worker, &BatchWorker::filesCountChanged, dialog, &BatchDialog::slotFilesCountChanged);
    connect(worker, &BatchWorker::fileProgress, dialog, &BatchDialog::slotFileProgressChanged);
    connect(worker, &BatchWorker::currentFile, dialog, &BatchDialog::slotShowCurrentFile);
    connect(worker, &BatchWorker::currentFilePathAndName, dialog, &BatchDialog::slotShowCurrentFileImage);
    // What the search could not take heads the batch's own errors.
    QString searchErrors;
    for (const QString &line : qAsConst(m_lstSearchErrors))
        searchErrors += line + QLatin1Char('\n');
    // Set at once, so that these lines can be read before the first errorsLog, and also in a batch
    // that sends none.
    if (!searchErrors.isEmpty())
        dialog->slotSetErrors(searchErrors);
    // Naming the dialog as receiver runs the lambda on the GUI thread and drops it with the
    // dialog, so the pointer it holds is not used afterwards.
    connect(worker, &BatchWorker::errorsLog, dialog,
            [dialog, searchErrors](const QString &errors) { dialog->slotSetErrors(searchErrors + errors); });
    connect(worker, &BatchWorker::notEnoughtFreeSpace, dialog, &BatchDialog::slotNotEnoughtFreeSpace);
    connect(dialog, &BatchDialog::detailsRequested, m_pResults, &BatchResults::showReport);
    // Delivered to this page, so a batch ended early hands them over before its end (slotDoIt).
    connect(worker, &BatchWorker::fileFinished, this, [this](const FileResult &result) { m_pResults->add(result); });
}

// Calls the worker directly from the GUI thread. A queued call would wait until slotDoWork() has
// returned, when there is nothing left to pause.
void MainPage::slotPauseConvertion(bool paused)
{
    if (m_pBatchThread)
        m_pBatchThread->worker()->setPaused(paused);
}

void MainPage::slotStopConvertion()
{
    // Esc on a finished batch's dialog finds nothing left to stop.
    if (!m_pBatchThread)
        return;
    // A QThread that has not been started is neither running nor finished. Releasing it here also
    // removes the pending start, which is tied to the thread object; slotDone() is not called for
    // such a batch.
    if (!m_pBatchThread->isRunning() && !m_pBatchThread->isFinished()) {
        // Stopped before the worker began: the batch never starts.
        releaseBatch();
        return;
    }
    // Asks for the stop and returns without waiting, so the window stays responsive while the
    // current file ends. The thread object is kept until slotDone() arrives or the next runBatch()
    // clears it away. quit() takes effect once slotDoWork() returns to the thread's event loop.
    m_pBatchThread->worker()->stop();
    m_pBatchThread->quit();
}

void MainPage::slotDone(const QString &runFolder)
{
    // Read first, since releaseBatch() below deletes the worker that knows the answer.
    const bool stopped = m_pBatchThread && m_pBatchThread->worker()->isStopped();
    m_pResults->finish(runFolder, stopped);
    // Runs after the results are closed, and for a stopped batch as well.
    m_afterConversion.run(runFolder);
    releaseBatch();
}

// Needs a batch: the pointer is not checked. It blocks until the current file is done and deletes
// nothing, because slotDone() still asks the worker whether it was stopped.
void MainPage::endBatch()
{
    m_pBatchThread->worker()->stop();
    m_pBatchThread->quit();
    m_pBatchThread->wait();
}

// Does nothing without a batch, so callers may use it after slotDone() has already released
// everything. It does not stop the worker; where work may still be going on, endBatch() has to
// come first.
void MainPage::releaseBatch()
{
    if (!m_pBatchThread)
        return;
    m_pBatchThread->quit();
    // The worker is deleted from this thread, which is allowed once its own thread has ended. For
    // a thread never started, the wait returns at once.
    m_pBatchThread->wait();
    // The worker goes first, as it is reached through the thread object.
    delete m_pBatchThread->worker();
    delete m_pBatchThread;
    // The null is what tells the other methods that no batch is left.
    m_pBatchThread = nullptr;
}

void MainPage::openUrls(const QList<QUrl> &urls)
{
    // An empty list would still open the search dialog, so it is dropped here.
    if (!urls.isEmpty())
        slotFilesDropped(urls);
}

QList<QUrl> MainPage::droppedUrls() const
{
    return m_lstDroppedUrls;
}

QStringList MainPage::allImages() const
{
    return m_lstAllImages;
}

QStringList MainPage::textFiles() const
{
    return m_lstTextFiles;
}

QStringList MainPage::otherContent() const
{
    return m_lstOtherContent;
}

void MainPage::slotFilesDropped(const QList<QUrl> &lst)
{
    // Open requests arriving while this runs wait for it to return (slotOpenFiles).
    const QScopedValueRollback<bool> handling(m_bHandlingDrop, true);
    // With an empty list the earlier roots stay as the batch's source folders, although the search
    // dialog is given the empty list.
    if (!lst.isEmpty())
        m_lstDroppedUrls = lst;
    m_pSearchDialog->setUrls(lst);
    m_pSearchDialog->setRunFolderExclusion(destination());
    // The search starts once the dialog is on screen; a dialog cancelled
    // before that must not search afterwards.
    QTimer::singleShot(300, m_pSearchDialog, [dialog = m_pSearchDialog]() {
        if (dialog->isVisible())
            dialog->slotStart();
    });
    // The answer is just logged. After a cancelled dialog the search's contents are taken too, so
    // the list is replaced in that case as well.
    const int result = m_pSearchDialog->exec();
    qDebug() << (result == QDialog::Accepted ? "Accepted" : "Rejected");
    takeSearchResults();
}

// Replaces everything kept from the previous search, so that list, text files, other content and
// errors belong to the same one. The list itself changes after the message box has closed; until
// then the old files stay in view.
void MainPage::takeSearchResults()
{
    const BatchSources sources = BatchSources::fromSearch(m_pSearchDialog->search());
    m_lstAllImages = m_pSearchDialog->imageFiles();
    m_lstTextFiles = sources.textFiles;
    // Emptied first, or failures of an earlier search would be counted in the next batch.
    m_failedAtLoad.clear();
    for (const RAVedavUvudo::MediaSearch::Error &error : m_pSearchDialog->search().errors()) {
        // An item the search could not take becomes a failed result without having been converted.
        // slotDoIt() passes these on, so the report lists them beside the batch's own files.
        FileResult failed;
        failed.source = error.path;
        failed.outcome = FileResult::Outcome::Failed;
        failed.error = error.message;
        m_failedAtLoad << failed;
    }
    // One message at most: when there are errors and no PNG files, the errors are shown and the
    // second box is left out.
    if (!sources.searchErrors.isEmpty())
        tellSearchErrors(sources.searchErrors);
    else if (sources.pngFiles.isEmpty())
        QMessageBox::information(this, tr("No PNG files"), tr("No PNG-files found"), QMessageBox::Ok);
    m_pModel->setFileList(sources.pngFiles);
    m_lstOtherContent = sources.otherContent;
    m_lstSearchErrors = sources.searchErrors;
}

// Up to five lines stand in the box itself. With 7 errors it shows the first 5 and "2 more", and
// Show Details holds all 7; with 5 or fewer there is no details button.
void MainPage::tellSearchErrors(const QStringList &lines)
{
    const int n = lines.size();
    const int shown = 5;
    QString text = n == 1 ? tr("One item could not be taken; the batch counts it as failed:")
                          : tr("%Ln items could not be taken; the batch counts them as failed:", nullptr, n);
    text += QLatin1Char('\n') + QStringList(lines.mid(0, shown)).join(QLatin1Char('\n'));
    if (n > shown)
        text += QLatin1Char('\n') + tr("(%Ln more under Show Details)", nullptr, n - shown);
    QMessageBox box(QMessageBox::Warning, tr("Some items cannot be converted"), text, QMessageBox::Ok, this);
    if (n > shown)
        box.setDetailedText(lines.join(QLatin1Char('\n')));
    box.exec();
}

void MainPage::slotShowSettings()
{
    // The result needs no handling: a batch and a comparison read the settings afresh when they
    // start.
    AppSettingsDialog dialog(m_pcmdSettings);
    dialog.exec();
}

// Gathers requests that come in a burst. Each one starts the 100 ms again, so files opened
// together reach the search as one list instead of a dialog for each.
void MainPage::slotFileOpenRequest(const QString &path)
{
    m_lstPendingUrls << QUrl::fromLocalFile(path);
    m_pOpenTimer->stop();
    m_pOpenTimer->start();
}

void MainPage::slotOpenFiles()
{
    // The drop handling and the batch run modal dialogs whose event loops
    // fire this timer too; a burst arriving meanwhile keeps the timer running
    // and is handled after the dialog has closed.
    if (m_bHandlingDrop || m_bBatchShown)
        return;
    m_pOpenTimer->stop();
    // Taken over and cleared before openUrls(), which runs dialogs. A request arriving during them
    // goes into the emptied list and starts the timer again; clearing afterwards would lose it.
    const QList<QUrl> urls = m_lstPendingUrls;
    m_lstPendingUrls.clear();
    openUrls(urls);
}

void MainPage::slotUpdateInfo()
{
    const int n = m_pModel->rowCount();
    m_pcmdRunBatch->setEnabled(n != 0);
    // Two texts, so that English needs no catalogue for its singular.
    m_plblInfo->setText(QStringLiteral("<H2><CENTER>%1</CENTER></H2>")
                            .arg(n == 1 ? tr("%Ln png file", nullptr, n) : tr("%Ln png files", nullptr, n)));
}

void MainPage::slotRemove()
{
    // Acts on the row whose button opened the menu, not on the view's selection.
    if (m_indexRemembered.isValid())
        m_pModel->removeRows(m_indexRemembered.row(), 1, QModelIndex());
}

void MainPage::slidePreview(const QPoint &from, const QPoint &to)
{
    // A new slide replaces one still running, so two never pull at the label.
    if (m_pSlide)
        m_pSlide->stop();
    m_pSlide = new QPropertyAnimation(m_plblPreview, "pos");
    m_pSlide->setStartValue(from);
    m_pSlide->setEndValue(to);
    m_pSlide->setDuration(1000);
    m_pSlide->setEasingCurve(QEasingCurve::OutBounce);
    m_pSlide->setLoopCount(1);
    // The animation deletes itself when it ends and also when stop() is called above, so there is
    // no delete here.
    m_pSlide->start(QAbstractAnimation::DeleteWhenStopped);
}

void MainPage::slotMoveImageDown()
{
    // Moves the label out of sight below the drop area; the label stays shown, just clipped.
    slidePreview(QPoint(0, 0), QPoint(0, kModesHeight));
}

void MainPage::slotMoveImageUp()
{
    slidePreview(QPoint(0, kModesHeight), QPoint(0, 0));
}

// Leaves a preview alone that is not fully up. With pictures shown at 0 and 2 seconds, the first
// timer slides the label down at 4 seconds, and the second finds it at y = 160 at 6 seconds and
// does nothing.
void MainPage::slotHandleImagePos()
{
    if (m_plblPreview->y() == 0)
        slotMoveImageDown();
}

void MainPage::slotPlay()
{
    if (m_indexRemembered.isValid())
        slotPlay(m_indexRemembered);
}

void MainPage::slotPlay(const QModelIndex &index)
{
    const QString path = m_pModel->data(index, ImagesListModel::PathRole).toString();
    m_plblPreview->show();
    // Set each time, because the label is in no layout and would not follow when the window is
    // resized.
    m_plblPreview->setFixedSize(m_pDropWidget->size());
    m_plblPreview->setImage(QPixmap(path));
    slotMoveImageUp();
    // Counted from the start of the slide, which takes one second, so the picture rests for about
    // three.
    QTimer::singleShot(4000, this, &MainPage::slotHandleImagePos);
}

void MainPage::slotButtonClicked(const QModelIndex &index, const QPoint &pt)
{
    // Must come before exec(): the menu entries carry no row, and their slots, which run while the
    // menu is open, read it from here.
    m_indexRemembered = index;
    m_pmnuContext->exec(m_pListView->mapToGlobal(QPoint(-20, 28)) + pt);
}

// Reduces one file in the background behind a modal progress dialog and shows the pair when that
// succeeds. The options are those at the moment of the call, so a later change of settings does
// not touch a running comparison.
void MainPage::slotCompareWithCurrentSettings()
{
    if (!m_indexRemembered.isValid())
        return;
    const QString path = m_pModel->data(m_indexRemembered, ImagesListModel::PathRole).toString();
    auto *estimate = new CompareEstimate(path, ConversionSettings::options(), this);
    QProgressDialog progress(tr("Reducing %1 with the current settings...").arg(QFileInfo(path).fileName()),
                             tr("Cancel"), 0, 100, this);
    progress.setWindowTitle(tr("Compare with current settings"));
    progress.setMinimumDuration(0);
    // Only the end of the reduction closes it, never a value of 100.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    connect(estimate, &CompareEstimate::progress, &progress, &QProgressDialog::setValue);
    // accept() is what makes exec() return Accepted; Cancel or closing the dialog gives another
    // result. Both connections are made before start(), so that a quick reduction's signals are
    // not missed.
    connect(estimate, &CompareEstimate::finished, &progress, &QProgressDialog::accept);
    estimate->start();
    if (progress.exec() != QDialog::Accepted) {
        // A cancelled reduction ends in its own time; the window does not wait for it.
        estimate->cancel();
        // If it has just finished, its signal is already past and deleteLater would not be
        // triggered, so it is deleted here. Otherwise it deletes itself when it ends.
        if (estimate->isFinished())
            delete estimate;
        else
            connect(estimate, &CompareEstimate::finished, estimate, &QObject::deleteLater);
        return;
    }
    // The pair is taken out before the estimate that made it is deleted.
    ComparePair pair = estimate->takePair();
    delete estimate;
    if (!m_pCompare) {
        // One window serves all comparisons while it is open; closing it deletes it, and the next
        // comparison makes a new one.
        m_pCompare = new CompareWindow(this);
        m_pCompare->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_pCompare->clear();
    m_pCompare->showPair(std::move(pair));
    m_pCompare->show();
    m_pCompare->raise();
    m_pCompare->activateWindow();
}

void MainPage::slotGotoFilesLocation()
{
    QMWidgets::revealInFileManager(destination());
}

QString MainPage::destination() const
{
    return ConversionSettings::destinationPath();
}

void MainPage::setDestination(const QString &path)
{
    // The stored folder ends in a slash, so a file name can be joined directly: "/a/b" is stored
    // as "/a/b/", and "/a/b/" as it is.
    app()->setValue(QStringLiteral("DestinationPath"), path.endsWith('/') ? path : path + '/');
}

// For display alone; the result may not be a real path. Where ID is a folder with the sandbox
// prefix, "/Users/u/Library/Containers/ID/Data/Pictures/" is shown as "/Users/u/Pictures/". Empty
// parts are skipped, so doubled slashes shrink to one and the root stays "/".
QString MainPage::displayPath(const QString &path)
{
    const QStringList parts = path.split('/', Qt::KeepEmptyParts);
    QString shown;
    for (int i = 0; i < parts.size(); ++i) {
        // Three here and one from the loop pass over the four sandbox folders.
        if (isSandboxContainer(parts, i))
            i += 3;
        else if (!parts.at(i).isEmpty())
            shown += '/' + parts.at(i);
    }
    return shown + '/';
}

void MainPage::slotDestinationActivated(int index)
{
    if (index == 1) {
        const QString folder = QFileDialog::getExistingDirectory(this, tr("Set destination folder"), destination(),
                                                                 QFileDialog::ShowDirsOnly);
        // A cancelled folder dialog gives an empty string, and the old destination stays.
        if (!folder.isEmpty())
            setDestination(folder);
    } else if (index == 2) {
        setDestination(ConversionSettings::defaultDestination());
    }
    // Done after every choice: the box returns to the folder entry, so it does not show a command
    // as if it were the destination and the same command can be chosen again. The text is read
    // back from the settings, so it shows what was stored.
    m_pcbxDestination->setCurrentIndex(0);
    m_pcbxDestination->setItemText(0, displayPath(destination()));
}
