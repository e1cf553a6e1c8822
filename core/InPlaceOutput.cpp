#include "InPlaceOutput.h"

#include "ExclusiveCommit.h"
#include "ReplaceLeftovers.h"
#include "ReplacingCommit.h"

#include <QFileInfo>
#include <QSet>

InPlaceOutput::InPlaceOutput(const ConversionOptions &options, const DestinationPlanner &planner)
    : m_options(options)
    , m_planner(planner)
    , m_keeper(options.backupDir)
{
}

void InPlaceOutput::cleanLeftovers(const QVector<QString> &files) const
{
    if (m_options.output != ConversionOptions::Output::Replace)
        return;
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

InPlaceOutput::Placed InPlaceOutput::replaceSource(const Input &input)
{
    const ReplacingCommit commit(m_keeper, m_manifest);
    ReplacingCommit::Source source;
    source.path = input.source;
    source.read = input.read;
    source.digest = input.digest;
    source.relativeFolder = m_planner.folderFor(input.source, QString(), false);
    const ReplacingCommit::Outcome outcome =
        commit.replace(source, input.encoded, ExclusiveCommit::stampOf(input.read, 0777, input.modified));
    Placed placed;
    if (outcome.replaced) {
        placed.written = input.source;
        placed.original = outcome.originalAt;
    } else if (outcome.reason == QLatin1String("failed")) {
        placed.failed = true;
        placed.error = outcome.error;
    } else {
        placed.skipReason = outcome.reason;
        placed.skipText = outcome.error;
    }
    return placed;
}

QString InPlaceOutput::manifestPath() const
{
    return m_manifest.path();
}
