#include "CompareEstimate.h"

#include "Fidelity.h"
#include "RescuingConverter.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLocale>

#include <utility>

CompareEstimate::CompareEstimate(const QString &path, const ConversionOptions &options, QObject *parent)
    : QObject(parent)
    , m_path(path)
    , m_options(options)
{
}

CompareEstimate::~CompareEstimate()
{
    cancel();
    if (m_thread)
        m_thread->wait();
}

void CompareEstimate::start()
{
    m_thread.reset(QThread::create([this] { run(); }));
    connect(m_thread.get(), &QThread::finished, this, [this] {
        m_bFinished = true;
        emit finished();
    });
    m_thread->start();
}

void CompareEstimate::cancel()
{
    m_cancel.storeRelaxed(1);
}

bool CompareEstimate::isCancelled() const
{
    return m_cancel.loadRelaxed() != 0;
}

bool CompareEstimate::isFinished() const
{
    return m_bFinished;
}

ComparePair CompareEstimate::takePair()
{
    return std::exchange(m_pair, ComparePair());
}

// Runs in the estimate's thread; the GUI thread reads m_pair only after finished().
void CompareEstimate::run()
{
    m_pair.title = QFileInfo(m_path).fileName();
    m_pair.resultName = ComparePair::tr("Estimate");
    QFile file(m_path);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    m_pair.source = reader.read();
    if (m_pair.source.isNull()) {
        m_pair.message = ComparePair::tr("The source cannot be read (%1).")
                             .arg(bytes.isEmpty() ? file.errorString() : reader.errorString());
        return;
    }
    // The source's colour chunks travel as in a batch, and a classic result that
    // looks different goes the batch's way, so the size is the one a batch would write.
    const RescuingConverter converter(m_options, PngChunks::fromPng(bytes), &m_cancel);
    RescuingConverter::Result converted =
        converter.convert(m_pair.source, [this](int percent) { emit progress(percent); });
    ImageConverter::Result &result = converted.kept;
    if (result.cancelled || !result.error.isEmpty()) {
        m_pair.message = result.error;
        return;
    }
    const qint64 before = bytes.size();
    const qint64 after = result.encoded.size();
    const bool flagged = result.fidelity >= 0 && result.fidelity < MGraphX::Fidelity::LooksDifferentBelow;
    QString outcome = ComparePair::tr("estimate with the current settings; nothing written");
    if (after >= before)
        outcome = ComparePair::tr("estimate: the batch would keep the source (larger)");
    else if (converted.rescued)
        outcome = ComparePair::tr("estimate on the high-fidelity road, the classic result looked different "
                                  "(fidelity %1); nothing written")
                      .arg(QLocale().toString(converted.classicFidelity, 'f', 1));
    else if (flagged && m_options.ifDifferent != ConversionOptions::IfDifferent::Write)
        outcome = ComparePair::tr("estimate: the batch would keep the source (fidelity too low)");
    m_pair.info = ComparePair::infoLine(before, after, result.fidelity, flagged, outcome);
    m_pair.result = std::move(result.indexed);
}
