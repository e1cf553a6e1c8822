/*
 * Undoes the newest batch that replaced its sources, through the manifest found for it, and holds
 * the question to ask before such a batch starts.
 */
#include "UndoLastBatch.h"

#include "ReplaceManifest.h"
#include "ReplaceUndo.h"

#include <QDir>
#include <QMessageBox>

UndoLastBatch::UndoLastBatch(QWidget *window)
    : QAction(tr("Undo last batch"), window)
    , m_pWindow(window)
{
    setObjectName(QStringLiteral("UndoLastBatchAction"));
    setToolTip(tr("Put back the originals that the last batch replaced"));
    connect(this, &QAction::triggered, this, &UndoLastBatch::undo);
}

// Cancel is the default button and closing the box counts as Cancel, so replacing needs an
// explicit Yes. An empty backupDir means the Trash.
bool UndoLastBatch::confirmReplace(QWidget *window, int count, const QString &backupDir)
{
    const QString where = backupDir.isEmpty() ? tr("They go to the Trash.")
                                              : tr("They go to %1.").arg(QDir::toNativeSeparators(backupDir));
    // Two source texts, so English reads right without a catalogue: 1 gives "original", 2 gives
    // "originals".
    const QString question = (count == 1 ? tr("Replace %n original?", nullptr, count)
                                         : tr("Replace %n originals?", nullptr, count))
                             + QLatin1Char(' ') + where;
    return QMessageBox::question(window, tr("Replace the sources"), question, QMessageBox::Yes | QMessageBox::Cancel,
                                 QMessageBox::Cancel)
           == QMessageBox::Yes;
}

void UndoLastBatch::undo()
{
    const QString manifest = ReplaceManifest::latest();
    // An empty path means there is nothing to undo, so no manifest could be passed on.
    if (manifest.isEmpty()) {
        QMessageBox::information(m_pWindow, text(), tr("No batch has replaced sources since the last undo."));
        return;
    }
    const ReplaceUndo::Report report = ReplaceUndo::undo(manifest);
    QMessageBox::information(m_pWindow, text(), ReplaceUndo::describe(report));
}
