#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>

// Puts back the originals of one replacing batch, from its manifest: each
// file that still holds the result that batch wrote (same SHA-256) gets its
// original again, in one rename from the Trash or from a copy of the backup,
// so its name never stands empty. Files changed since are left alone and
// named. The window's "Undo last batch" and lumo-png-cli --undo both run it.
class ReplaceUndo
{
    Q_DECLARE_TR_FUNCTIONS(ReplaceUndo)
public:
    struct LeftAlone
    {
        QString path;
        QString why;
    };
    struct Report
    {
        // Empty unless the manifest itself could not be read.
        QString error;
        QStringList restored;
        QList<LeftAlone> leftAlone;
    };

    static Report undo(const QString &manifest);
    // One line per file for a person to read.
    static QString describe(const Report &report);

private:
    static QString restore(const QString &path, const QString &originalAt, const QString &trashInfo,
                           const QByteArray &originalSha256);
};
