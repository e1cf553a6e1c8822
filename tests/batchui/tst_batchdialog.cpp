/*
 * Drives the batch dialog as a worker and a user would: slots are called directly in place of the
 * worker's signals, buttons are clicked, and texts, visibility and emitted signals are read back.
 * Buttons are found by their current text, so a lookup also tells which state the dialog is in.
 * Modal windows block their caller, so what should happen in them is queued on a zero timer before
 * they open. The main widget set at the start is the parent that the message box and the errors
 * window are expected to have.
 */
#include "LumoTest.h"

#include "BatchDialog.h"
#include "ErrorsDialog.h"
#include "Label.h"
#include "SimpleProgress.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTextEdit>

#include <functional>

namespace {

// Matches the whole text, with the mnemonic sign where there is one ("&Ok"). Returns nullptr if no
// button carries it, as for "Pause" while the button reads "Resume".
QPushButton *button(const QWidget &dialog, const QString &text)
{
    for (QPushButton *b : dialog.findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// Takes the first label that is not a QMWidgets::Label, the type of the preview. Another plain
// QLabel placed ahead of the counter would be picked instead.
QLabel *counter(const BatchDialog &dialog)
{
    for (QLabel *label : dialog.findChildren<QLabel *>())
        if (!qobject_cast<QMWidgets::Label *>(label))
            return label;
    return nullptr;
}

QMWidgets::SimpleProgress *statusBar(const BatchDialog &dialog)
{
    return dialog.findChild<QMWidgets::SimpleProgress *>();
}

// Runs check on the next modal window that opens, then closes it.
void onNextModal(std::function<void(QWidget *)> check)
{
    // Has to be called before the window opens: the timer fires in the event loop that the modal
    // window starts. The check gets nullptr if no window is open. A QVERIFY that fails in it
    // leaves only the check, so the window is still closed and the blocked caller goes on.
    QTimer::singleShot(0, [check] {
        QWidget *modal = QApplication::activeModalWidget();
        check(modal);
        if (modal)
            modal->close();
    });
}

} // namespace

class TestBatchDialog : public QObject
{
    Q_OBJECT

    QWidget m_mainWidget;

private slots:
    void initTestCase()
    {
        m_mainWidget.resize(600, 700);
        // A member of the test object, so it outlives the dialogs that the test functions create.
        QMWidgets::App::instance()->setMainWidget(&m_mainWidget);
    }

    void partsAndLookHooks()
    {
        BatchDialog dialog;
        QCOMPARE(dialog.windowTitle(), QString("lumo PNG Batch Process"));
        QVERIFY(dialog.minimumWidth() >= 500);
        QCOMPARE(button(dialog, "Pause")->objectName(), QString("BatchPauseButton"));
        QVERIFY(button(dialog, "Pause")->isCheckable());
        QCOMPARE(button(dialog, "Stop")->objectName(), QString("BatchStopButton"));
        // Object names are shared: Close has that of Pause, and Show errors that of Stop. A search
        // by object name could therefore return the wrong button.
        QCOMPARE(button(dialog, "Close")->objectName(), QString("BatchPauseButton"));
        QCOMPARE(button(dialog, "Show errors")->objectName(), QString("BatchStopButton"));
        // isHidden asks whether the button itself was hidden. isVisible would be false for all the
        // buttons here, as the dialog is not shown.
        QVERIFY(button(dialog, "Close")->isHidden());
        QVERIFY(button(dialog, "Show errors")->isHidden());
        auto *preview = dialog.findChild<QMWidgets::Label *>("PreviewLabel");
        QVERIFY(preview);
        QCOMPARE(preview->size(), QSize(250, 150));
        QCOMPARE(statusBar(dialog)->text(), QString("COMPRESSING"));
    }

    void counterKeepsTheWidthOfTheFullCount_data()
    {
        QTest::addColumn<int>("done");
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("widest");

        QTest::newRow("3 of 120") << 3 << 120 << "120 / 120";
        QTest::newRow("1 of 1") << 1 << 1 << "1 / 1";
    }

    void counterKeepsTheWidthOfTheFullCount()
    {
        QFETCH(int, done);
        QFETCH(int, total);
        QFETCH(QString, widest);

        BatchDialog dialog;
        dialog.slotFilesCountChanged(done, total);
        QLabel *label = counter(dialog);
        QCOMPARE(label->text(), QString("<FONT COLOR=#00DF00>%1 / %2</FONT>").arg(done).arg(total));
        // Measured on the plain text, without the markup, plus 10 pixels. For 3 of 120 the width
        // is that of "120 / 120", so the label keeps its size while the count grows.
        const int width = label->fontMetrics().horizontalAdvance(widest) + 10;
        QCOMPARE(label->minimumWidth(), width);
        QCOMPARE(label->maximumWidth(), width);
        dialog.slotFilesCountChanged(total, total);
        QCOMPARE(label->maximumWidth(), width);
    }

    void doneOnlyAtFullProgress_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("done");

        // The last value before the end still counts as running, so rounding up to 100 too early
        // would show DONE too soon.
        QTest::newRow("99") << 99 << false;
        QTest::newRow("100") << 100 << true;
    }

    void doneOnlyAtFullProgress()
    {
        QFETCH(int, value);
        QFETCH(bool, done);

        BatchDialog dialog;
        dialog.slotProgressChanged(value);
        QCOMPARE(statusBar(dialog)->value(), value);
        QCOMPARE(statusBar(dialog)->text(), done ? QString("DONE") : QString("COMPRESSING"));
        // At the end Close takes the place of Stop and Pause, which are hidden together.
        QCOMPARE(button(dialog, "Close")->isHidden(), !done);
        QCOMPARE(button(dialog, "Stop")->isHidden(), done);
        QCOMPARE(button(dialog, "Pause")->isHidden(), done);
    }

    void fileProgressAndStatusText()
    {
        BatchDialog dialog;
        dialog.slotShowCurrentFile("COPYING TEXT FILES");
        dialog.slotFileProgressChanged(42);
        // Progress of a file moves the bar but leaves the text that was set before it.
        QCOMPARE(statusBar(dialog)->text(), QString("COPYING TEXT FILES"));
        QCOMPARE(statusBar(dialog)->value(), 42);
    }

    void endingTheDialogEmitsStopOnce_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("stops");

        // Stop accepts the dialog while Esc and closing the window reject it, yet all three have
        // to end the batch. Close after DONE accepts too, but there is nothing left to stop.
        QTest::newRow("Stop") << "stop" << int(QDialog::Accepted) << 1;
        QTest::newRow("Esc") << "esc" << int(QDialog::Rejected) << 1;
        QTest::newRow("window closed") << "close" << int(QDialog::Rejected) << 1;
        QTest::newRow("Close after DONE") << "done" << int(QDialog::Accepted) << 0;
    }

    void endingTheDialogEmitsStopOnce()
    {
        QFETCH(QString, how);
        QFETCH(int, result);
        QFETCH(int, stops);

        BatchDialog dialog;
        int stopCount = 0;
        // Starts true and can only turn false, so one stop sent while the dialog is still visible
        // is remembered. With no stop at all it stays true, as the last row needs.
        bool closedBeforeStop = true;
        connect(&dialog, &BatchDialog::stop, [&] {
            ++stopCount;
            closedBeforeStop = closedBeforeStop && !dialog.isVisible();
        });
        // Queued first, because exec() does not return until the dialog ends.
        QTimer::singleShot(0, [&] {
            if (how == "stop") {
                QTest::mouseClick(button(dialog, "Stop"), Qt::LeftButton);
            } else if (how == "esc") {
                QTest::keyClick(&dialog, Qt::Key_Escape);
            } else if (how == "close") {
                dialog.close();
            } else {
                dialog.slotProgressChanged(100);
                QTest::mouseClick(button(dialog, "Close"), Qt::LeftButton);
            }
        });
        QCOMPARE(dialog.exec(), result);
        QCOMPARE(stopCount, stops);
        QVERIFY(closedBeforeStop);
    }

    void pauseTogglesToResume()
    {
        BatchDialog dialog;
        QSignalSpy paused(&dialog, &BatchDialog::paused);
        QPushButton *pause = button(dialog, "Pause");
        // Shown before the click, because showing resets the pause state.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.slotShowCurrentFile("a.png");
        QTest::mouseClick(pause, Qt::LeftButton);
        QVERIFY(pause->isChecked());
        QCOMPARE(pause->text(), QString("Resume"));
        // Paused: the bar says so and stands still, also while the files in hand finish.
        QMWidgets::SimpleProgress *status = statusBar(dialog);
        QCOMPARE(status->text(), QString("PAUSED"));
        dialog.slotShowCurrentFile("b.png");
        QCOMPARE(status->text(), QString("PAUSED"));
        // Two pictures taken 350 ms apart have to be equal, which a bar that is still moving would
        // not give.
        const QImage still = status->grab().toImage();
        QTest::qWait(350);
        QCOMPARE(status->grab().toImage(), still);
        QTest::mouseClick(pause, Qt::LeftButton);
        QVERIFY(!pause->isChecked());
        QCOMPARE(pause->text(), QString("Pause"));
        // The text that arrived during the pause was held back, not lost: the bar now names b.png
        // and not a.png.
        QCOMPARE(status->text(), QString("b.png"));
        QTest::qWait(350);
        QVERIFY(status->grab().toImage() != still);
        QCOMPARE(paused.count(), 2);
        QCOMPARE(paused.at(0).at(0).toBool(), true);
        QCOMPARE(paused.at(1).at(0).toBool(), false);
    }

    void fullDiskPausesWithoutAskingTheBatch()
    {
        BatchDialog dialog;
        QSignalSpy paused(&dialog, &BatchDialog::paused);
        QString boxText;
        QWidget *boxParent = nullptr;
        // Queued before the slot is called, since the slot shows the message box and waits for it.
        onNextModal([&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            QVERIFY(box);
            // Title and text are joined into one string, and compared after the box has closed.
            boxText = box->windowTitle() + '|' + box->text();
            boxParent = box->parentWidget();
            QCOMPARE(box->textFormat(), Qt::RichText);
            QCOMPARE(box->icon(), QMessageBox::Warning);
        });
        dialog.slotNotEnoughtFreeSpace();
        QCOMPARE(boxText, QString("Not enough free space|<H3>Not enough free space</H3>Conversion paused.<br>"
                                  "Free up space and click \"Resume\".<br>To stop conversion, click \"Stop\"."));
        QCOMPARE(boxParent, &m_mainWidget);
        QPushButton *pause = button(dialog, "Resume");
        QVERIFY(pause && pause->isChecked());
        QCOMPARE(statusBar(dialog)->text(), QString("NOT ENOUGH FREE SPACE"));
        // The dialog goes into its paused state without emitting paused. The first signal comes
        // with the click on Resume and carries false.
        QCOMPARE(paused.count(), 0);

        QTest::mouseClick(pause, Qt::LeftButton);
        QCOMPARE(paused.count(), 1);
        QCOMPARE(paused.at(0).at(0).toBool(), false);
        QCOMPARE(pause->text(), QString("Pause"));
    }

    void showingResetsPauseStatusAndPreview()
    {
        BatchDialog dialog;
        QTemporaryDir dir;
        QImage picture(40, 20, QImage::Format_RGB32);
        picture.fill(Qt::red);
        const QString path = dir.filePath("red.png");
        QVERIFY(picture.save(path));

        dialog.slotShowCurrentFileImage(path);
        auto *preview = dialog.findChild<QMWidgets::Label *>("PreviewLabel");
        QCOMPARE(preview->image().size(), QSize(40, 20));
        // Together with the preview above and the progress below, this gives show() three things
        // to reset.
        QTest::mouseClick(button(dialog, "Pause"), Qt::LeftButton);
        dialog.slotFileProgressChanged(50);

        dialog.show();
        // The lookup is part of the check: a button still reading "Resume" would give nullptr.
        QPushButton *pause = button(dialog, "Pause");
        QVERIFY(pause && !pause->isChecked());
        QCOMPARE(statusBar(dialog)->value(), 0);
        QVERIFY(preview->image().isNull());

        // A file that cannot be loaded leaves the preview empty and does not bring back the
        // earlier picture.
        dialog.slotShowCurrentFileImage(dir.filePath("missing.png"));
        QVERIFY(preview->image().isNull());
    }

    void errorsButtonShowsTheErrorsText()
    {
        BatchDialog dialog;
        dialog.resize(600, 450);
        const QString errors = "a.png: cannot be read\nb.png: cannot be written\nc.png: cannot be read";
        dialog.slotSetErrors(errors);
        QPushButton *errorsButton = button(dialog, "Show errors");
        // The button appears as soon as there are errors, before the batch is done, and reaching
        // 100 does not hide it again.
        QVERIFY(!errorsButton->isHidden());
        dialog.slotProgressChanged(100);
        QVERIFY(!errorsButton->isHidden());

        // Failed checks inside the lambda leave only the lambda. The flag shows that a window did
        // open and was an ErrorsDialog.
        bool seen = false;
        onNextModal([&](QWidget *modal) {
            auto *shown = qobject_cast<ErrorsDialog *>(modal);
            QVERIFY(shown);
            seen = true;
            QCOMPARE(shown->text(), errors);
            QCOMPARE(shown->parentWidget(), &m_mainWidget);
            QCOMPARE(shown->size(), QSize(600, 150));
            QCOMPARE(shown->windowTitle(), QString("ERRORS LOG"));
            auto *text = shown->findChild<QTextEdit *>("ErrorsText");
            QVERIFY(text && text->isReadOnly());
            QCOMPARE(button(*shown, "&Ok")->objectName(), QString("PushButton"));
        });
        QTest::mouseClick(errorsButton, Qt::LeftButton);
        QVERIFY(seen);
        // The errors window has to be gone once it is closed, or each click would leave another
        // child on the main widget.
        QVERIFY(m_mainWidget.findChildren<ErrorsDialog *>().isEmpty());
    }

    void errorsDialogOkCloses()
    {
        ErrorsDialog dialog;
        dialog.setText("one\ntwo\nthree");
        // Queued so that the click comes while exec() is waiting.
        QTimer::singleShot(0, [&] { QTest::mouseClick(button(dialog, "&Ok"), Qt::LeftButton); });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QCOMPARE(dialog.text(), QString("one\ntwo\nthree"));
    }
};

LUMO_TEST_MAIN(TestBatchDialog)
#include "tst_batchdialog.moc"
