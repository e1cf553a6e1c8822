#pragma once

#include "ConversionOptions.h"
#include "DecodeGuard.h"
#include "FileResult.h"

#include <QAtomicInt>
#include <QByteArray>
#include <QCoreApplication>
#include <QImage>
#include <QSize>

#include <functional>

// One PNG file's way through a road, in memory: its bytes are checked against
// the guard, decoded once, taken down the chosen road, encoded, checked by
// decoding again, and the keep rule says whether the result or the source
// goes. The batch, the compare estimate, the fuzzer and the benchmarks all
// call this; it writes nothing.
class FileConversion
{
    Q_DECLARE_TR_FUNCTIONS(FileConversion)
public:
    struct Result
    {
        // What to write: the result, or the source optimised losslessly when
        // it is kept (keptLossless); empty when the source is copied.
        QByteArray encoded;
        QImage picture;          // the reduced pixels (lossy roads), for the compare view
        qint64 resultSize = 0;   // bytes of the road's result, kept or not
        double fidelity = -1;
        FileResult::Road road = FileResult::Road::Classic;
        // Non-empty when the source is kept: "larger", "fidelity", "saving", "animated".
        QString keepReason;
        bool keptLossless = false;
        // Converted on the high-fidelity road because the classic result
        // (scored classicFidelity) looked different.
        bool rescued = false;
        double classicFidelity = -1;
        bool cancelled = false;
        QString error;
    };

    FileConversion(const ConversionOptions &options, const DecodeGuard &guard, const QAtomicInt *cancel);
    // examined: the size the batch planned memory for; invalid: whatever the bytes declare.
    Result convert(const QByteArray &bytes, QSize examined = QSize(),
                   const std::function<void(int percent)> &progress = {}) const;

private:
    bool cancelled() const;
    QString refusal(const QByteArray &bytes, QSize examined) const;
    void lossy(const QByteArray &bytes, Result &result, const std::function<void(int)> &progress) const;
    void lossless(const QByteArray &bytes, Result &result) const;
    void keepLosslessly(const QByteArray &bytes, Result &result) const;
    static QString unreadable(const QString &detail);

    ConversionOptions m_options;
    DecodeGuard m_guard;
    const QAtomicInt *m_pCancel;
};
