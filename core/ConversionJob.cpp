#include "ConversionJob.h"

#include "DecoderMessages.h"
#include "PngChunkCheck.h"
#include "PngChunks.h"
#include "PngReadProblem.h"
#include "RescuingConverter.h"
#include "SourceFile.h"

#include <QBuffer>
#include <QImageReader>

#include <new>

ConversionJob::ConversionJob(const QString &source, const ConversionOptions &options, const QAtomicInt *cancel,
                             std::shared_ptr<Output> output, std::function<void()> onFinished)
    : m_strSource(source)
    , m_options(options)
    , m_pCancel(cancel)
    , m_output(std::move(output))
    , m_onFinished(std::move(onFinished))
{
}

void ConversionJob::run()
{
    try {
        convert();
    } catch (const std::bad_alloc &) {
        m_output->encoded.clear();
        m_output->error = tr("not enough memory to convert it");
    }
    m_output->finished.storeRelease(1);
    m_onFinished();
}

void ConversionJob::convert()
{
    Output &out = *m_output;
    SourceFile source;
    QByteArray bytes;
    if (!source.open(m_strSource) || !source.readAll(bytes)) {
        out.error = source.errorString();
        return;
    }
    // What was read is what is measured, even when the file changed meanwhile.
    out.bytesBefore = bytes.size();
    out.modified = source.modified();
    out.status = source.status();
    out.digest = source.digest();
    // A chunk declaring more than the file holds would make the decoder allocate it.
    const QString chunkProblem = chunkCheck(bytes);
    if (!chunkProblem.isEmpty()) {
        out.error = tr("not a readable PNG image") + QStringLiteral(" (") + chunkProblem + QLatin1Char(')');
        return;
    }
    const PngChunks chunks = PngChunks::fromPng(bytes);
    // An animation would lose every frame but the first: the source is kept.
    if (chunks.isAnimated()) {
        out.animated = true;
        return;
    }
    QImage image;
    if (!decode(bytes, image))
        return;
    bytes.clear();
    RescuingConverter converter(m_options, chunks, m_pCancel);
    converter.setSizeLimit(out.bytesBefore);
    const RescuingConverter::Result converted =
        converter.convert(image, [&out](int percent) { out.progress.storeRelaxed(percent); });
    const ImageConverter::Result &result = converted.kept;
    out.rescued = converted.rescued;
    out.classicFidelity = converted.classicFidelity;
    out.encoded = result.encoded;
    out.largerThanSource = result.overLimit;
    out.fidelity = result.fidelity;
    out.road = result.road;
    out.cancelled = result.cancelled;
    out.error = result.error;
}

QString ConversionJob::chunkCheck(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return RAVedavUvudo::PngChunkCheck::problem(buffer);
}

bool ConversionJob::decode(const QByteArray &bytes, QImage &image)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    DecoderMessages messages;
    QImageReader reader(&buffer);
    image = reader.read();
    if (image.isNull()) {
        // libpng's errors bypass Qt's message handler: asked again, it tells us.
        messages.add(PngReadProblem::describe(bytes));
        m_output->error = tr("not a readable PNG image") + messages.summary();
    }
    return !image.isNull();
}
