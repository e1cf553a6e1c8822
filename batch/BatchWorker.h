#pragma once

#include <QAtomicInt>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVector>

// Runs one batch in the batch thread: converts every PNG file into the run
// folder, then copies text files and other content along. Created without a
// parent, handed its lists before the thread starts, used for one batch only.
class BatchWorker : public QObject
{
    Q_OBJECT
public:
    explicit BatchWorker(QObject *parent = nullptr);

    void setPngFiles(const QVector<QString> &files);
    void setTextFiles(const QVector<QString> &files);
    void setOtherFiles(const QVector<QString> &files);
    void setSourceUrls(const QList<QUrl> &urls);

    // Called from the GUI thread while the batch runs.
    void setPaused(bool paused);
    void stop();
    bool isPaused() const;
    bool isStopped() const;

    // Folder under the run folder for a source path (ends with "/"); the run
    // folder itself when no dropped item contains the path.
    QString destinationFolder(const QString &path, const QString &runFolder, bool isFolderEntry) const;
    void copyFiles(const QVector<QString> &list, const QString &runFolder);
    void compressFile(const QString &source, const QString &target);

    // The first of folder + baseName + ext, folder + baseName + " 2" + ext, ...
    // that names nothing on disk.
    static QString freeTargetPath(const QString &folder, const QString &baseName, const QString &ext);

signals:
    void finished(const QString &runFolder);
    void fileProgress(int percent);
    void totalProgress(int percent);
    void currentFile(const QString &status);
    void currentFilePathAndName(const QString &path);
    void errorsLog(const QString &errors);
    void notEnoughtFreeSpace();
    void totalProgressSizes(qint64 before, qint64 after);
    void filesCountChanged(int started, int total);
    // After every PNG file: written is empty and error set when it failed.
    void fileFinished(const QString &source, const QString &written, qint64 bytesBefore,
                      qint64 bytesAfter, bool keptSource, const QString &error);

public slots:
    void slotDoWork();
    void slotAppendError(const QString &text);

protected:
    // Room left on the volume that holds folder; overridden by tests.
    virtual qint64 availableBytes(const QString &folder) const;

private:
    struct Outcome
    {
        QString written;
        qint64 bytesBefore = 0;
        qint64 bytesAfter = 0;
        bool keptSource = false;
        QString error;
    };

    QString runFolderPath() const;
    int stepCount() const;
    void convertPngFiles(const QString &runFolder, int steps, int &done);
    void copyPhase(const QString &status, const QVector<QString> &list, const QString &runFolder,
                   int steps, int &done);
    void emitStepDone(int &done, int steps);
    void emitFileFinished(const QString &source);
    void copyOne(const QString &path, const QString &runFolder, bool folderStructure);
    void waitWhilePaused() const;
    bool waitForFreeSpace(const QString &folder, qint64 needed);
    bool makeFolder(const QString &source, const QString &folder);
    Outcome convert(const QString &source, const QString &target);
    QImage loadImage(const QString &source, QString &cause) const;
    QImage scaledImage(const QImage &image, QString &cause) const;
    Outcome keepSmaller(const QString &source, const QString &target, const QByteArray &encoded);
    Outcome failed(const QString &source, const QString &cause);
    void appendFailure(const QString &path, const QString &cause);

    QVector<QString> m_pngFiles;
    QVector<QString> m_textFiles;
    QVector<QString> m_otherFiles;
    QList<QUrl> m_sourceUrls;

    QAtomicInt m_paused;
    QAtomicInt m_stopped;

    QString m_strErrors;
    qint64 m_beforeTotal = 0;
    qint64 m_afterTotal = 0;
    int m_compressedCount = 0;
    Outcome m_lastOutcome;
};
