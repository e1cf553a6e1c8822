#pragma once

#include "ConversionOptions.h"
#include "DecodeGuard.h"
#include "FileResult.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QRunnable>

#include <ctime>
#include <sys/stat.h>
#include <functional>
#include <memory>

// One PNG file of a batch on a pool thread: reads the source, decodes it and
// converts it in memory. Writes nothing: the batch commits the output in
// source order.
class ConversionJob : public QRunnable
{
    Q_DECLARE_TR_FUNCTIONS(ConversionJob)
public:
    // Filled by the job; read by the batch once finished is set.
    struct Output
    {
        QAtomicInt progress;
        QAtomicInt finished;
        QByteArray encoded;
        qint64 bytesBefore = 0;
        timespec modified = {};
        // The source as it was read: its mode and owner for what is written,
        // the digest of its bytes for a kept copy.
        struct stat status = {};
        QByteArray digest;
        double fidelity = -1;
        FileResult::Road road = FileResult::Road::Classic;
        // Converted on the high-fidelity road after the classic result (classicFidelity) looked different.
        bool rescued = false;
        double classicFidelity = -1;
        // Non-empty when the source is kept; encoded then holds it optimised
        // losslessly (keptLossless) or nothing (a copy).
        QString keepReason;
        bool keptLossless = false;
        bool cancelled = false;
        QString error;
    };

    // examined: the size the source's header declared when the batch planned
    // its memory; the bytes decoded must declare the same. onConverted sees
    // the output before the batch may commit it; onFinished comes after.
    ConversionJob(const QString &source, const ConversionOptions &options, const DecodeGuard &guard,
                  QSize examined, const QAtomicInt *cancel, std::shared_ptr<Output> output,
                  std::function<void(const Output &)> onConverted, std::function<void()> onFinished);
    void run() override;

private:
    void convert();

    const QString m_strSource;
    const ConversionOptions m_options;
    const DecodeGuard m_guard;
    const QSize m_examined;
    const QAtomicInt *m_pCancel;
    const std::shared_ptr<Output> m_output;
    const std::function<void(const Output &)> m_onConverted;
    const std::function<void()> m_onFinished;
};
