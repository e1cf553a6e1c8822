/*
 * Shows the state of a running batch and turns button clicks into signals; it converts nothing
 * itself. The progress slots copy values into the widgets, while paused(), stop() and
 * detailsRequested() carry the user's choices out. m_strCurrent keeps the latest status text, so
 * that a pause can cover it and a resume bring it back. A total progress of 100 swaps the running
 * buttons for the closing ones.
 */
#include "BatchDialog.h"

#include "App.h"
#include "CompressProgress.h"
#include "ErrorsDialog.h"
#include "Label.h"
#include "SimpleProgress.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

BatchDialog::BatchDialog(QWidget *parent)
    : QDialog(parent)
    , m_pStatus(new QMWidgets::SimpleProgress(this))
    , m_pSizes(new CompressProgress(this))
    , m_pPause(makeButton(tr("Pause"), QStringLiteral("BatchPauseButton")))
    , m_pStop(makeButton(tr("Stop"), QStringLiteral("BatchStopButton")))
    // Close looks like Pause and the errors button like Stop.
    , m_pClose(makeButton(tr("Close"), QStringLiteral("BatchPauseButton")))
    , m_pErrors(makeButton(tr("Show errors"), QStringLiteral("BatchStopButton")))
    , m_pDetails(makeButton(tr("Details"), QStringLiteral("BatchPauseButton")))
    , m_pPreview(new QMWidgets::Label(this))
    , m_pCounter(new QLabel(this))
{
    setWindowTitle(QCoreApplication::applicationName() + tr(" Batch Process"));
    setMinimumWidth(500);

    // Stored as well as shown, since a resume before the first slotShowCurrentFile call takes the
    // text from m_strCurrent.
    m_strCurrent = tr("COMPRESSING");
    m_pStatus->setText(m_strCurrent);
    // A checkable button flips its state before clicked is emitted, so slotPause reads the new
    // state from isChecked().
    m_pPause->setCheckable(true);
    m_pClose->hide();
    m_pErrors->hide();
    m_pDetails->hide();
    m_pErrors->setToolTip(tr("One or more errors have occurred"));
    m_pDetails->setToolTip(tr("What became of each file: sizes, fidelity, and a before/after comparison"));
    m_pPreview->setObjectName(QStringLiteral("PreviewLabel"));
    m_pPreview->setFixedSize(250, 150);
    m_pCounter->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_pCounter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pCounter->setTextFormat(Qt::RichText);

    auto *statusRow = new QHBoxLayout;
    statusRow->addWidget(m_pStatus);
    statusRow->addWidget(m_pCounter);

    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(m_pPause);
    buttonRow->addWidget(m_pStop);
    buttonRow->addWidget(m_pErrors);
    buttonRow->addWidget(m_pDetails);
    buttonRow->addWidget(m_pClose);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pSizes);
    layout->addWidget(m_pPreview, 1, Qt::AlignHCenter);
    layout->addLayout(statusRow);
    layout->addLayout(buttonRow);

    // Stop first ends the modal loop, then tells the batch.
    connect(m_pStop, &QPushButton::clicked, this, &BatchDialog::slotAccept);
    connect(m_pPause, &QPushButton::clicked, this, &BatchDialog::slotPause);
    // Qt runs the direct slots of one signal in the order of connection, so this line has to stay
    // below the slotAccept one.
    connect(m_pStop, &QPushButton::clicked, this, &BatchDialog::slotStop);
    connect(m_pClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_pErrors, &QPushButton::clicked, this, &BatchDialog::slotShowErrors);
    connect(m_pDetails, &QPushButton::clicked, this, &BatchDialog::slotDetails);
    // Escape and the window's close button end in reject(), which counts as Stop. accept() does
    // not emit rejected, so the Stop button sends stop() only once.
    connect(this, &QDialog::rejected, this, &BatchDialog::slotStop);
}

QPushButton *BatchDialog::makeButton(const QString &text, const QString &objectName)
{
    auto *button = new QPushButton(text, this);
    button->setObjectName(objectName);
    return button;
}

// setChecked() emits toggled but not clicked, so calling this neither re-enters slotPause nor
// sends paused(). The label names what the next click does.
void BatchDialog::setPauseButton(bool checked)
{
    m_pPause->setChecked(checked);
    m_pPause->setText(checked ? tr("Resume") : tr("Pause"));
}

void BatchDialog::slotPause()
{
    const bool pause = m_pPause->isChecked();
    setPauseButton(pause);
    showPaused(pause);
    emit paused(pause);
}

void BatchDialog::showPaused(bool paused)
{
    m_pStatus->setPaused(paused);
    m_pStatus->setText(paused ? tr("PAUSED") : m_strCurrent);
}

void BatchDialog::slotStop()
{
    emit stop();
}

void BatchDialog::slotAccept()
{
    accept();
}

void BatchDialog::slotDetails()
{
    // The modal dialog goes first, so the report window can take input.
    accept();
    emit detailsRequested();
}

// Takes the progress of the whole batch. With 200 steps, 199 done give 19900 / 200 = 99 and the
// batch still counts as running; only 100 switches the buttons, and a repeated 100 changes nothing
// more.
void BatchDialog::slotProgressChanged(int value)
{
    m_pStatus->setValue(value);
    m_pSizes->setProgress(value);
    if (value > 99) {
        m_pClose->show();
        m_pDetails->show();
        m_pStop->hide();
        m_pPause->hide();
        m_pStatus->setPaused(false);
        m_pStatus->setText(tr("DONE"));
    }
}

// Shares the status bar with slotProgressChanged, so the later call decides what it shows;
// m_pSizes keeps the value of the whole batch.
void BatchDialog::slotFileProgressChanged(int value)
{
    m_pStatus->setValue(value);
}

void BatchDialog::slotShowCurrentFile(const QString &text)
{
    m_strCurrent = text;
    // The files in hand finish while paused; the bar keeps saying so.
    if (!m_pStatus->isPaused())
        m_pStatus->setText(text);
}

void BatchDialog::slotShowCurrentFileImage(const QString &path)
{
    m_pPreview->setImage(QPixmap(path));
}

// Replaces the stored text, so the caller has to pass the complete log. BatchWorker emits its log
// once, at the end.
void BatchDialog::slotSetErrors(const QString &text)
{
    m_strErrors = text;
    m_pErrors->show();
}

void BatchDialog::slotShowErrors()
{
    ErrorsDialog dialog(QMWidgets::App::instance()->mainWidget());
    dialog.setText(m_strErrors);
    dialog.resize(width(), height() / 3);
    dialog.exec();
}

// The button is checked without a click, because BatchWorker has already raised its own pause
// flag. A click on Resume then unchecks it, and slotPause restores m_strCurrent and emits
// paused(false).
void BatchDialog::slotNotEnoughtFreeSpace()
{
    m_pStatus->setText(tr("NOT ENOUGH FREE SPACE"));
    {
        const QSignalBlocker blocker(m_pPause);
        setPauseButton(true);
    }
    QMessageBox box(QMessageBox::Warning, tr("Not enough free space"),
                    tr("<H3>Not enough free space</H3>Conversion paused.<br>Free up space and click \"Resume\".<br>"
                       "To stop conversion, click \"Stop\"."),
                    QMessageBox::Ok, QMWidgets::App::instance()->mainWidget());
    box.setTextFormat(Qt::RichText);
    box.exec();
}

void BatchDialog::slotTotalProgressSizesChanged(qint64 before, qint64 after)
{
    m_pSizes->setSizes(before, after);
}

void BatchDialog::slotFilesCountChanged(int done, int total)
{
    const QLocale locale;
    const QString shown = locale.toString(done) + QStringLiteral(" / ") + locale.toString(total);
    // The total on both sides is the longest text to expect while done stays within total: for 7
    // of 250 the label reads "7 / 250" but is measured as "250 / 250".
    const QString widest = locale.toString(total) + QStringLiteral(" / ") + locale.toString(total);
    // A fixed width keeps the row still while the count grows.
    const int width = m_pCounter->fontMetrics().horizontalAdvance(widest) + 10;
    if (m_pCounter->width() != width)
        m_pCounter->setFixedWidth(width);
    m_pCounter->setText(QStringLiteral("<FONT COLOR=#00DF00>") + shown + QStringLiteral("</FONT>"));
}

void BatchDialog::showEvent(QShowEvent *event)
{
    // Goes through setPauseButton, so showing the dialog sends no paused().
    setPauseButton(false);
    m_pStatus->setPaused(false);
    m_pStatus->setValue(0);
    m_pPreview->setImage(QPixmap());
    QDialog::showEvent(event);
}
