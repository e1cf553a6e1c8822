#pragma once

#include "ConversionJob.h"
#include "ConversionOptions.h"
#include "DecodeGuard.h"

#include <QSize>
#include <QString>

#include <deque>
#include <memory>

// Which PNG file of a batch starts next, within the memory budget. Holds the
// window of files ahead of the commits: each entered with its header read,
// started (or refused) in any order, taken out in source order.
class BatchScheduler
{
public:
    // A file of the window.
    struct InHand
    {
        int index = 0; // in the batch's list
        QSize size;
        QString headerError;
        qint64 pixels = 0;
        // pixels counted for the memory budget on the file's road
        qint64 charge = 0;
        bool huge = false;
        bool started = false;
        ConversionOptions options;                     // read when it starts
        std::shared_ptr<ConversionJob::Output> output; // null when refused
        QString refusal;

        // Started, and either refused or its job done.
        bool isFinished() const;
    };

    // budgetPixels: pixels the jobs may hold decoded at once.
    BatchScheduler(int jobs, qint64 budgetPixels);

    int jobs() const;
    // Whether the window takes another file.
    bool hasRoom() const;
    // Reads the file's header and puts it at the end of the window.
    void enter(int index, const QString &path);
    // The file to start next, or null when none waits. allEntered: no file
    // of the batch is left outside the window.
    InHand *next(bool allEntered);
    // Reads the file's options and charge; its refusal is set when it may
    // not be decoded at all. The guard its job decodes under.
    DecodeGuard plan(InHand &entry, const ConversionOptions &options) const;
    // Whether memory and jobs allow the planned file to start now.
    bool mayStart(const InHand &entry) const;

    // The oldest file, when it is finished and may be committed; else null.
    const InHand *committable() const;
    void dropOldest();
    // Empties the window: the files in hand when the batch ended.
    std::deque<InHand> takeAll();
    bool isEmpty() const;

private:
    const int m_jobs;
    const qint64 m_budgetPixels;
    std::deque<InHand> m_inHand;
};
