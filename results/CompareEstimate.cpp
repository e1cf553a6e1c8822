/*
 * Converts one file in memory on a worker thread and prepares a picture pair with a line about the
 * expected outcome. start() launches run(), which fills m_pair; the end of the thread sets
 * m_bFinished and emits finished(), after which takePair() hands the pair over. Cancelling just
 * raises an atomic flag that the conversion is given, so finished() still arrives afterwards.
 */
#include "CompareEstimate.h"

#include "Fidelity.h"
#include "FileConversion.h"
#include "PngReader.h"

#include <QFile>
#include <QFileInfo>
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
    // run() uses members of this object, so the thread must end before they are destroyed. The
    // flag goes up first to shorten the wait.
    cancel();
    if (m_thread)
        m_thread->wait();
}

void CompareEstimate::start()
{
    m_thread.reset(QThread::create([this] { run(); }));
    // With this object as the context, the lambda runs in the object's own thread, so m_bFinished
    // needs no lock.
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
    if (bytes.isEmpty()) {
        m_pair.message = ComparePair::tr("The source cannot be read (%1).").arg(file.errorString());
        return;
    }
    // The very way of a batch's file (guard, road, encoder, rescue, keep
    // rule), so the size is the one a batch would write.
    const FileConversion conversion(m_options, DecodeGuard::forOptions(m_options), &m_cancel);
    FileConversion::Result result = conversion.convert(bytes, QSize(), [this](int percent) { emit progress(percent); });
    // The pair keeps its title but gets no pictures; the message is whatever error text the
    // conversion left.
    if (result.cancelled || !result.error.isEmpty()) {
        m_pair.message = result.error;
        return;
    }
    // What the roads saw, decoded as a batch decodes it.
    const QSize size = PngReader::declaredSize(bytes);
    QString error;
    // Multiplied in 64 bits: 50000 x 50000 is 2.5 billion, beyond a 32-bit int.
    m_pair.source = PngReader(qint64(size.width()) * size.height()).image(bytes, error);
    const qint64 before = bytes.size();
    const qint64 after = result.resultSize;
    // A negative fidelity never counts as different.
    const bool flagged = result.fidelity >= 0 && result.fidelity < MGraphX::Fidelity::LooksDifferentBelow;
    QString outcome = ComparePair::tr("estimate with the current settings; nothing written");
    // The order decides: a result of equal or greater size is reported as not worth writing, even
    // when it was also rescued or flagged.
    if (after >= before)
        outcome = ComparePair::tr("estimate: the batch would keep the source (larger)");
    else if (result.rescued)
        outcome = ComparePair::tr("estimate on the high-fidelity road, the classic result looked different "
                                  "(fidelity %1); nothing written")
                      .arg(QLocale().toString(result.classicFidelity, 'f', 1));
    else if (flagged && m_options.ifDifferent != ConversionOptions::IfDifferent::Write)
        outcome = ComparePair::tr("estimate: the batch would keep the source (fidelity too low)");
    m_pair.info = ComparePair::infoLine(before, after, result.fidelity, flagged, outcome);
    // A lossless result shows exactly the source's pixels.
    m_pair.result = result.picture.isNull() ? m_pair.source : std::move(result.picture);
}
