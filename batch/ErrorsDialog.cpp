/*
 * A small dialog that puts the given text in a read-only field above a centred button that closes
 * it; the child widgets belong to the dialog.
 */
#include "ErrorsDialog.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

ErrorsDialog::ErrorsDialog(QWidget *parent)
    : QDialog(parent)
    , m_pText(new QTextEdit(this))
{
    setWindowTitle(tr("ERRORS LOG"));
    m_pText->setReadOnly(true);
    m_pText->setObjectName(QStringLiteral("ErrorsText"));

    auto *ok = new QPushButton(tr("&Ok"), this);
    ok->setFlat(true);
    ok->setObjectName(QStringLiteral("PushButton"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pText);
    layout->addLayout(buttons);
}

void ErrorsDialog::setText(const QString &text)
{
    // Plain text keeps characters such as "<" in a message from being read as markup.
    m_pText->setPlainText(text);
}

QString ErrorsDialog::text() const
{
    return m_pText->toPlainText();
}
