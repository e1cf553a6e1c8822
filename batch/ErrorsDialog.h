#pragma once

#include <QDialog>

class QTextEdit;

// Shows the errors text of a batch, read-only.
class ErrorsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ErrorsDialog(QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const;

private:
    QTextEdit *m_pText;
};
