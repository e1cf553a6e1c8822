/*
 * Puts a kept result on the disk beside its source under a suffixed name, or in place of the
 * source. When replacing, prepare() stages results ahead and flushPrepared() gets them to the
 * disk; place() then uses the staged result, or the bytes themselves when there is none, so
 * preparing is optional. Replacements share one keeper and one manifest. Staged results whose
 * place() will not come are removed by dropUnplaced().
 */
#include "InPlaceOutput.h"

#include "ExclusiveCommit.h"
#include "ReplaceLeftovers.h"

#include <QFileInfo>
#include <QSet>

// The options are copied, but the planner is held by reference and must outlive this object.
InPlaceOutput::InPlaceOutput(const ConversionOptions &options, const DestinationPlanner &planner,
                             std::function<void()> onPrepared)
    : m_options(options)
    , m_planner(planner)
    , m_keeper(options.backupDir)
    , m_staging(std::move(onPrepared))
{
}

void InPlaceOutput::cleanLeftovers(const QVector<QString> &files) const
{
    if (m_options.output != ConversionOptions::Output::Replace)
        return;
    // A set, so that a folder with many of the sources is cleaned once.
    QSet<QString> folders;
    for (const QString &file : files)
        folders.insert(QFileInfo(file).absolutePath());
    for (const QString &folder : qAsConst(folders))
        ReplaceLeftovers::clean(folder);
}

InPlaceOutput::Placed InPlaceOutput::place(const Input &input)
{
    if (!input.keepResult)
        return Placed();
    return m_options.output == ConversionOptions::Output::Replace ? replaceSource(input) : writeBeside(input);
}

InPlaceOutput::Placed InPlaceOutput::writeBeside(const Input &input) const
{
    const QFileInfo info(input.source);
    ExclusiveCommit::Name name;
    name.folder = info.absolutePath() + QLatin1Char('/');
    // Only the last extension is dropped: with the suffix "-small", photo.v1.PNG gives
    // photo.v1-small.png.
    name.baseName = info.completeBaseName() + m_options.suffix;
    name.ext = QStringLiteral(".png");
    WriteFailure failure;
    Placed placed;
    placed.written = ExclusiveCommit::writeBytes(input.encoded, name,
                                                 ExclusiveCommit::stampOf(input.read, 0666, input.modified), failure);
    placed.failed = placed.written.isEmpty();
    placed.error = failure.text;
    return placed;
}

void InPlaceOutput::prepare(const Input &input)
{
    if (m_options.output != ConversionOptions::Output::Replace || !input.keepResult)
        return;
    QString text;
    // A source that would be refused is not staged. The text is dropped here, as place() gets its
    // reason from replace().
    if (ReplacingCommit::refusal(sourceOf(input), text).isEmpty())
        m_staging.stage(input.source, input.encoded, resultStamp(input));
}

bool InPlaceOutput::isPlaceable(const QString &source)
{
    return m_staging.isReady(source);
}

void InPlaceOutput::flushPrepared()
{
    m_staging.flushStaged();
}

InPlaceOutput::Input InPlaceOutput::inputOf(const QString &source, const ConversionJob::Output &output, bool keepDates)
{
    // The date is a pointer into output, which must therefore outlive the returned Input; null
    // means that dates are not kept. A keepReason of any kind makes place() write nothing.
    return {source, output.encoded, output.status, output.digest, keepDates ? &output.modified : nullptr,
            output.keepReason.isEmpty()};
}

void InPlaceOutput::dropUnplaced()
{
    m_staging.clear();
}

ReplacingCommit::Source InPlaceOutput::sourceOf(const Input &input) const
{
    ReplacingCommit::Source source;
    source.path = input.source;
    source.read = input.read;
    source.digest = input.digest;
    source.relativeFolder = m_planner.folderFor(input.source, QString(), false);
    return source;
}

ExclusiveCommit::Stamp InPlaceOutput::resultStamp(const Input &input)
{
    return ExclusiveCommit::stampOf(input.read, 0777, input.modified);
}

InPlaceOutput::Placed InPlaceOutput::replaceSource(const Input &input)
{
    const ReplacingCommit::Source source = sourceOf(input);
    const ReplacingCommit commit(m_keeper, m_manifest);
    // Ownership moves here, so the staged object is destroyed on return, whatever the outcome.
    const std::unique_ptr<StagedResult> staged = m_staging.take(input.source);
    const ReplacingCommit::Outcome outcome =
        staged ? commit.replace(source, *staged) : commit.replace(source, input.encoded, resultStamp(input));
    Placed placed;
    if (outcome.replaced) {
        placed.written = input.source;
        placed.original = outcome.originalAt;
    } else if (outcome.reason == QLatin1String("failed")) {
        placed.failed = true;
        placed.error = outcome.error;
    } else {
        // Other reasons mean a source left as it was, which is reported as skipped and not as
        // failed.
        placed.skipReason = outcome.reason;
        placed.skipText = outcome.error;
    }
    return placed;
}

QString InPlaceOutput::manifestPath() const
{
    return m_manifest.path();
}
