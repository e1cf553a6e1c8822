#pragma once

#include <QAction>

// "Undo last batch" of the window's menu: puts back the originals of the
// newest replacing batch not yet undone, after asking, and says which files
// it left alone because they changed since.
class UndoLastBatch : public QAction
{
    Q_OBJECT
public:
    explicit UndoLastBatch(QWidget *window);

    // Before a batch replaces its sources: true when the user agrees.
    static bool confirmReplace(QWidget *window, int count, const QString &backupDir);

private:
    void undo();

    QWidget *m_pWindow;
};
