#pragma once

#include "ConversionOptions.h"
#include "FileResult.h"
#include "PngChunks.h"

#include <QAtomicInt>
#include <QByteArray>
#include <QCoreApplication>
#include <QImage>

#include <functional>

// One decoded image in memory: scale, gray, the chosen road, encode, fidelity.
// No file access; usable from any thread; the cancel flag is checked between
// the steps.
class ImageConverter
{
    Q_DECLARE_TR_FUNCTIONS(ImageConverter)
public:
    struct Result
    {
        QImage indexed;          // what the road produced
        QByteArray encoded;      // the PNG bytes that would be written
        double fidelity = -1;    // MGraphX::Fidelity::score(source as scaled/grayed, indexed)
        QImage ordered;          // high-fidelity road, indexed dithered: the ordered-only map, or null
        double orderedFidelity = -1;
        FileResult::Road road = FileResult::Road::Classic;
        bool cancelled = false;
        QString error;           // non-empty when it failed
    };

    // chunks: the source's colour chunks, carried onto the result.
    ImageConverter(const ConversionOptions &options, const PngChunks &chunks, const QAtomicInt *cancel);
    Result convert(const QImage &decoded, const std::function<void(int percent)> &progress = {}) const;
    // convert() in two steps, for a caller that may not need the bytes.
    Result reduce(const QImage &decoded, const std::function<void(int percent)> &progress = {}) const;
    // Our encoder for every road, checked by decoding the bytes again.
    void encode(Result &result) const;

private:
    bool cancelled() const;
    QImage prepared(const QImage &decoded, QString &error) const;
    void reduceClassic(const QImage &image, Result &result, const std::function<void(int)> &progress) const;
    void reduceHighFidelity(const QImage &image, Result &result, const std::function<void(int)> &progress) const;

    ConversionOptions m_options;
    PngChunks m_chunks;
    const QAtomicInt *m_pCancel;
};
