#pragma once

#include "AfterConversionActions.h"
#include "FileResult.h"
#include "OptionsSnapshot.h"
#include "PromoMainPage.h"

#include <QList>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QStringList>
#include <QUrl>

class AddButtonAction;
class BatchDialog;
class BatchResults;
class CompareWindow;
class BatchWorker;
class BatchThread;
class ImagesListDelegate;
class ImagesListModel;
class ListView;
class QComboBox;
class QLabel;
class QMenu;
class QPoint;
class QPropertyAnimation;
class QPushButton;
class QStackedWidget;
class QTimer;

namespace QMWidgets {
class DropWidget;
class Label;
}

namespace RAVedavUvudo {
class MediaSearchDialog;
}

// The application's only window: the drop area, the list of PNG files found,
// the destination line and the buttons that run the batch.
class MainPage : public QMWidgets::PromoMainPage
{
    Q_OBJECT
public:
    explicit MainPage(QWidget *parent = nullptr);
    ~MainPage() override;

    virtual void openUrls(const QList<QUrl> &urls);

    QList<QUrl> droppedUrls() const;
    QStringList allImages() const;
    QStringList textFiles() const;
    QStringList otherContent() const;

    QString destination() const;
    void setDestination(const QString &path);
    static QString displayPath(const QString &path);

    // The batch now running or finishing; null once its end has been handled.
    BatchThread *batchThread() const;
    // What the batches did to each file; holds the last batch's report.
    BatchResults *batchResults() const;
    AfterConversionActions &afterConversionActions();

public slots:
    void slotFilesDropped(const QList<QUrl> &lst);
    void slotDone(const QString &runFolder);

private slots:
    void slotDoIt();
    void slotPauseConvertion(bool paused);
    void slotStopConvertion();
    void slotShowSettings();
    void slotFileOpenRequest(const QString &path);
    void slotOpenFiles();
    void slotUpdateInfo();
    void slotRemove();
    void slotMoveImageDown();
    void slotMoveImageUp();
    void slotHandleImagePos();
    void slotPlay();
    void slotPlay(const QModelIndex &index);
    void slotButtonClicked(const QModelIndex &index, const QPoint &pt);
    void slotGotoFilesLocation();
    void slotRedo(const QStringList &sources);
    void slotCompareWithCurrentSettings();
    void slotDestinationActivated(int index);

private:
    // What one batch converts and copies, and the dropped items it keeps the structure of.
    struct BatchPlan
    {
        QStringList pngFiles;
        QStringList textFiles;
        QStringList otherFiles;
        QList<QUrl> roots;
        // The settings at the start; with fixedOptions the batch keeps them to the end.
        ConversionOptions options;
        bool fixedOptions = false;
        // What the search could not take: failed files of the report.
        QVector<FileResult> failedAtLoad;
    };

    QLayout *createDestinationLine();
    void addReportMenuEntry();
    void runBatch(const BatchPlan &plan);
    void takeSearchResults();
    void tellSearchErrors(const QStringList &lines);
    bool destinationReachable();
    void connectBatch(BatchWorker *worker, BatchDialog *dialog);
    void endBatch();
    void releaseBatch();
    void slidePreview(const QPoint &from, const QPoint &to);

    QMWidgets::DropWidget *m_pDropWidget;
    QList<QUrl> m_lstDroppedUrls;
    QPushButton *m_pcmdSettings;
    QPushButton *m_pcmdRunBatch;
    RAVedavUvudo::MediaSearchDialog *m_pSearchDialog;
    QList<QUrl> m_lstPendingUrls;
    QTimer *m_pOpenTimer;
    ListView *m_pListView;
    ImagesListModel *m_pModel;
    QStackedWidget *m_pstkModes;
    QPersistentModelIndex m_indexRemembered;
    QLabel *m_plblInfo;
    QComboBox *m_pcbxDestination;
    QStringList m_lstAllImages;
    QStringList m_lstTextFiles;
    QStringList m_lstOtherContent;
    QStringList m_lstSearchErrors;
    QVector<FileResult> m_failedAtLoad;
    QMWidgets::Label *m_plblPreview;
    QMenu *m_pmnuContext;
    ImagesListDelegate *m_pDelegate;
    QPointer<QPropertyAnimation> m_pSlide;
    bool m_bHandlingDrop = false;
    bool m_bBatchShown = false;
    BatchThread *m_pBatchThread = nullptr;
    BatchResults *m_pResults;
    QPointer<CompareWindow> m_pCompare;
    AfterConversionActions m_afterConversion;
    // Kept current on the GUI thread; read by the batch when each file starts.
    OptionsSnapshot m_options;
};
