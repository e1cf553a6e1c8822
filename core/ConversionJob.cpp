#include "ConversionJob.h"

#include "FileConversion.h"
#include "PngReader.h"
#include "SourceFile.h"

#include <new>

ConversionJob::ConversionJob(const QString &source, const ConversionOptions &options, const DecodeGuard &guard,
                             QSize examined, const QAtomicInt *cancel, std::shared_ptr<Output> output,
                             std::function<void(const Output &)> onConverted, std::function<void()> onFinished)
    : m_strSource(source)
    , m_options(options)
    , m_guard(guard)
    , m_examined(examined)
    , m_pCancel(cancel)
    , m_output(std::move(output))
    , m_onConverted(std::move(onConverted))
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
    m_onConverted(*m_output);
    m_output->finished.storeRelease(1);
    m_onFinished();
}

void ConversionJob::convert()
{
    Output &out = *m_output;
    SourceFile source;
    QByteArray bytes;
    // Only a PNG is decoded, told by its own signature, whatever its name; the
    // rest of the file is not even read.
    if (!source.open(m_strSource) || !source.readStart(bytes, 8)) {
        out.error = source.errorString();
        return;
    }
    if (!PngReader::hasSignature(bytes)) {
        out.error = tr("not a readable PNG image");
        return;
    }
    if (!source.readAll(bytes)) {
        out.error = source.errorString();
        return;
    }
    // Read once: every check and the decoder see these bytes, and what was
    // read is what is measured, whatever happens to the file meanwhile.
    out.bytesBefore = bytes.size();
    out.modified = source.modified();
    out.status = source.status();
    out.digest = source.digest();
    const FileConversion conversion(m_options, m_guard, m_pCancel);
    FileConversion::Result result =
        conversion.convert(bytes, m_examined, [&out](int percent) { out.progress.storeRelaxed(percent); });
    bytes.clear();
    out.encoded = std::move(result.encoded);
    out.rescued = result.rescued;
    out.classicFidelity = result.classicFidelity;
    out.fidelity = result.fidelity;
    out.road = result.road;
    out.keepReason = result.keepReason;
    out.keptLossless = result.keptLossless;
    out.cancelled = result.cancelled;
    out.error = result.error;
}
