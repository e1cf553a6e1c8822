/*
 * Checks that a ComboSlider keeps its slider and its number field on the same value and reports a
 * change through sliderMoved a single time, whichever side it came from. The tests build a fresh
 * widget, reach the inner controls with findChild() by type, and compare them with value(). Where
 * signals matter, the spy is attached right before the step under test, so anything emitted during
 * set-up stays out of the count.
 */
#include "ComboSlider.h"

#include "LumoTest.h"

#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>

using QMWidgets::ComboSlider;

Q_DECLARE_METATYPE(QList<int>)

namespace {

// A spy holds one argument list per emission; taking the first argument of each gives the reported
// values in order. Comparing with {4} therefore fails for no signal, for a wrong value and for 4
// reported twice.
QList<int> emitted(const QSignalSpy &spy)
{
    QList<int> values;
    for (const QList<QVariant> &arguments : spy)
        values << arguments.at(0).toInt();
    return values;
}

} // namespace

class TestComboSlider : public QObject
{
    Q_OBJECT

private slots:
    void freshRangeClampsAndReportsOnce()
    {
        ComboSlider slider{QString()};
        QSignalSpy spy(&slider, &ComboSlider::sliderMoved);

        // Raising the minimum to 4 has to pull the value up with it, and although both inner
        // controls take the new range, the move may be reported just once.
        slider.setRange(4, 256);

        QCOMPARE(emitted(spy), QList<int>{4});
        QCOMPARE(slider.value(), 4);
        QCOMPARE(slider.findChild<QSpinBox *>()->value(), 4);
    }

    void setValue_data()
    {
        QTest::addColumn<int>("highest");
        QTest::addColumn<int>("preset");
        QTest::addColumn<int>("newValue");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QList<int>>("reported");

        QTest::newRow("new value") << 100 << 50 << 100 << 100 << QList<int>{100};
        QTest::newRow("same value again") << 100 << 100 << 100 << 100 << QList<int>{};
        // The range starts at 1 in these rows. Here 300 is cut to 256, and 256 is what the signal
        // carries, not the requested number. In the next row 0 is cut to 1, which is already the
        // value, so silence is expected.
        QTest::newRow("above the range") << 256 << 17 << 300 << 256 << QList<int>{256};
        QTest::newRow("below the range, already lowest") << 100 << 1 << 0 << 1 << QList<int>{};
    }

    void setValue()
    {
        QFETCH(int, highest);
        QFETCH(int, preset);
        QFETCH(int, newValue);
        QFETCH(int, shown);
        QFETCH(QList<int>, reported);
        ComboSlider slider{QString()};
        slider.setRange(1, highest);
        slider.setValue(preset);
        // Created after the preset, since a move to 17 would otherwise stand in the list before
        // the 256 under test.
        QSignalSpy spy(&slider, &ComboSlider::sliderMoved);

        slider.setValue(newValue);

        QCOMPARE(emitted(spy), reported);
        QCOMPARE(slider.value(), shown);
        QCOMPARE(slider.findChild<QSlider *>()->value(), shown);
        QCOMPARE(slider.findChild<QSpinBox *>()->value(), shown);
    }

    void typedNumberMovesSliderOnce()
    {
        ComboSlider slider{QString()};
        slider.setRange(1, 100);
        slider.show();
        auto *spin = slider.findChild<QSpinBox *>();
        QSignalSpy spy(&slider, &ComboSlider::sliderMoved);

        spin->setFocus();
        // With the old text selected the typed digits replace it; otherwise they would join the 1
        // already in the field.
        spin->findChild<QLineEdit *>()->selectAll();
        // The field reads 3 before it reads 37. The expected list holds 37 alone, so the
        // half-typed number must not be reported.
        QTest::keyClicks(spin, QStringLiteral("37"));
        QTest::keyClick(spin, Qt::Key_Return);

        QCOMPARE(emitted(spy), QList<int>{37});
        QCOMPARE(slider.findChild<QSlider *>()->value(), 37);
        QCOMPARE(slider.value(), 37);
    }

    void sliderMovesNumberFieldOnce()
    {
        ComboSlider slider{QString()};
        slider.setRange(1, 256);
        auto *bar = slider.findChild<QSlider *>();
        QSignalSpy spy(&slider, &ComboSlider::sliderMoved);

        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);

        // Taken from the bar's own page step, so the test holds for other step sizes: a step of 10
        // gives 11. The sum has to stay within 256, or the move would be cut short.
        const int moved = 1 + bar->pageStep();
        QCOMPARE(emitted(spy), QList<int>{moved});
        QCOMPARE(slider.findChild<QSpinBox *>()->value(), moved);
    }

    void ticksEveryTwentyOnBothSides()
    {
        ComboSlider slider{QString()};
        auto *bar = slider.findChild<QSlider *>();
        QCOMPARE(bar->tickPosition(), QSlider::TicksBothSides);
        QCOMPARE(bar->tickInterval(), 20);
        QCOMPARE(bar->orientation(), Qt::Horizontal);
    }

    void captionShownOnlyWhenGiven_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("captionShown");
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("given") << QStringLiteral("Colors") << true;
    }

    void captionShownOnlyWhenGiven()
    {
        QFETCH(QString, caption);
        QFETCH(bool, captionShown);
        ComboSlider slider(caption);
        slider.resize(400, 40);
        slider.show();
        // Label visibility and the slider's x position are read below, so the window must be up
        // and laid out first.
        QVERIFY(QTest::qWaitForWindowExposed(&slider));

        const QList<QLabel *> labels = slider.findChildren<QLabel *>();
        int shownLabels = 0;
        for (QLabel *label : labels)
            shownLabels += label->isVisible() ? 1 : 0;
        QCOMPARE(shownLabels, captionShown ? 1 : 0);
        // One comparison covers both rows: without a caption the slider starts at the left edge,
        // with one it is pushed to the right.
        QCOMPARE(slider.findChild<QSlider *>()->x() == 0, !captionShown);
    }
};

LUMO_TEST_MAIN(TestComboSlider)
#include "tst_comboslider.moc"
