/*
 * Checks that the application style sheet and the widgets agree: each name it selects sits on the
 * expected number of widgets of the right class, its rules stand in a working order, and fixed
 * sizes take effect. initTestCase() applies the sheet, then opens the windows once and records the
 * expected counts for each. All tests share these windows, so none may change them in a way that
 * others would notice. Qt Test calls the data functions after initTestCase(), which lets them
 * build their rows from the open windows.
 */
#include "AppSettingsDialog.h"
#include "AppStyleSheet.h"
#include "BatchDialog.h"
#include "BatchReportWindow.h"
#include "CompareWindow.h"
#include "ErrorsDialog.h"
#include "HelpDialog.h"
#include "MainPage.h"
#include "MediaSearchDialog.h"

#include "LumoTest.h"

#include <QPushButton>
#include <QRegularExpression>

namespace {

using Placement = QMap<QString, int>; // object name -> number of widgets carrying it

// Every object name the style sheet selects, with the widget class its
// selector names.
QMap<QString, QString> selectedNames()
{
    QMap<QString, QString> names;
    // For QPushButton#BrowseButton this stores BrowseButton with QPushButton. A letter must stand
    // directly before the #, so a hex colour after a colon or space is not taken for a name. If a
    // name appears with two classes, the later one wins.
    const QRegularExpression selector(QStringLiteral("([A-Za-z]+)#([A-Za-z_][A-Za-z0-9_]*)"));
    auto match = selector.globalMatch(appStyleSheet());
    while (match.hasNext()) {
        const QRegularExpressionMatch m = match.next();
        names.insert(m.captured(2), m.captured(1));
    }
    return names;
}

// The menu bar buttons of the engagement features that our bar does not carry.
const QStringList namesWithoutWidget = {
    "MoreAppsButton", "JoinButton", "RateButton", "ShareButton", "MoreButton",
};

} // namespace

class TestStyleSheet : public QObject
{
    Q_OBJECT

private:
    // Both maps use the same window labels as keys: one holds the live window, owned by this class
    // until cleanupTestCase(), the other the counts expected in it.
    QMap<QString, QWidget *> m_windows;
    QMap<QString, Placement> m_placements;

    void addWindow(const QString &name, QWidget *window, const Placement &placement)
    {
        window->show();
        m_windows.insert(name, window);
        m_placements.insert(name, placement);
    }

private slots:
    void initTestCase()
    {
        qApp->setStyleSheet(appStyleSheet());
        auto *page = new MainPage;
        page->resize(600, 700);
        // A name left out of a list counts as zero expected, so the lists have to be complete.
        // Hidden widgets count too, because the search does not look at visibility.
        addWindow("main page", page,
                  {{"MainPage", 1}, {"MenuBar", 1}, {"DropArea", 1}, {"PushButton", 1},
                   {"InfoLabel", 1}, {"BrowseButton", 1}, {"ExportSettingsButton", 1},
                   {"RunBatchButton", 1}, {"AppButton", 1}, {"IntroButton", 1}});
        addWindow("search dialog", new RAVedavUvudo::MediaSearchDialog, {{"SearchStopButton", 1}});
        addWindow("settings dialog", new AppSettingsDialog(nullptr), {{"PushButton", 2}});
        addWindow("batch dialog", new BatchDialog, {{"BatchPauseButton", 3}, {"BatchStopButton", 2}});
        addWindow("batch report", new BatchReportWindow, {{"PushButton", 1}, {"BatchPauseButton", 1}});
        addWindow("compare window", new CompareWindow, {{"PushButton", 4}});
        addWindow("errors dialog", new ErrorsDialog, {{"ErrorsText", 1}, {"PushButton", 1}});
        auto *help = new QMWidgets::HelpDialog;
        help->setVideoAddress(QStringLiteral("https://videos.invalid/intro"));
        // The files need not exist; each slide brings one numbered button, hence the five
        // HelpSlideButton entries below.
        for (int n = 1; n <= 5; ++n)
            help->addSlide(QStringLiteral("/nowhere/Slide%1_en.jpg").arg(n));
        addWindow("intro dialog", help, {{"PushButton", 2}, {"VideoButton", 1}, {"HelpSlideButton", 5}});
    }

    void cleanupTestCase()
    {
        qDeleteAll(m_windows);
    }

    void everySelectedNameHasItsPlace()
    {
        // Compares the sheet with the expected lists alone, not with live widgets. A new selector
        // without an entry in either the lists or namesWithoutWidget fails here, and the next test
        // then checks that the lists are true.
        for (const QString &name : selectedNames().keys()) {
            bool placed = namesWithoutWidget.contains(name);
            for (const Placement &placement : qAsConst(m_placements))
                placed = placed || placement.contains(name);
            QVERIFY2(placed, qPrintable(name + " is selected but belongs to no widget"));
        }
    }

    void namesSitExactlyWhereTheLookExpects_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("name");
        const QMap<QString, QString> names = selectedNames();
        // Every window is paired with every selected name, so 8 windows and 20 names would give
        // 160 rows. Names that do not belong in a window are tested as well.
        for (const QString &window : m_windows.keys()) {
            for (const QString &name : names.keys())
                QTest::newRow(qPrintable(window + ": " + name)) << window << name;
        }
    }

    void namesSitExactlyWhereTheLookExpects()
    {
        QFETCH(QString, window);
        QFETCH(QString, name);
        const QString className = selectedNames().value(name);
        QWidget *root = m_windows.value(window);
        // Dialogs that a window owns (the main page's search dialog) are
        // windows of their own and are checked on their own.
        QList<QWidget *> widgets;
        for (QWidget *widget : root->findChildren<QWidget *>(name)) {
            if (widget->window() == root)
                widgets << widget;
        }
        // findChildren() leaves out the widget it is called on, so a name carried by the window
        // itself has to be added by hand.
        if (root->objectName() == name)
            widgets << root;

        // value() gives 0 for a name that is not listed, so a stray widget fails just like a
        // missing one.
        QCOMPARE(widgets.size(), m_placements.value(window).value(name));
        // inherits() accepts subclasses, as a class selector in a style sheet does.
        for (QWidget *widget : qAsConst(widgets))
            QVERIFY2(widget->inherits(qPrintable(className)),
                     qPrintable(QStringLiteral("%1 is a %2, the rule selects %3")
                                    .arg(name, widget->metaObject()->className(), className)));
    }

    // Equal-weight rules are decided by their order: labels must take the
    // QLabel gradient over the QFrame colour, the named buttons their own
    // look over the class rules.
    void rulesStandInTheirOrder()
    {
        const QString sheet = appStyleSheet();
        const QStringList order = {
            "QLineEdit {", "QFrame {", "QSlider {", "QTextEdit#ErrorsText", "QPushButton#BatchPauseButton",
            "QTabBar {", "QCheckBox {", "QPushButton#BrowseButton", "QPushButton#RunBatchButton",
            "QPushButton#ExportSettingsButton", "QLabel#InfoLabel", "QFrame#MenuBar", "QLabel#DropArea",
            "QPushButton#AppButton", "QFrame#MainPage", "QListView {", "QLabel {", "QComboBox {",
            "QDialog {", "QMenu {", "QPushButton#SearchStopButton", "QPushButton#PushButton",
        };
        // indexOf() gives -1 for a missing rule, which is not above the starting -1, so a missing
        // first rule fails too, while one at position 0 passes.
        int previous = -1;
        for (const QString &rule : order) {
            // Finds the first occurrence of the exact text, brace and space included. "QLabel {"
            // therefore skips "QLabel#InfoLabel" and finds the plain class rule.
            const int at = sheet.indexOf(rule);
            QVERIFY2(at > previous, qPrintable(rule + " is missing or out of order"));
            previous = at;
        }
    }

    void mainPageButtonsTakeTheirFixedSizes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::newRow("browse") << "BrowseButton" << QSize(24, 24);
        QTest::newRow("settings") << "ExportSettingsButton" << QSize(35, 35);
        QTest::newRow("intro") << "IntroButton" << QSize(55, 35);
    }

    void mainPageButtonsTakeTheirFixedSizes()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QWidget *page = m_windows.value("main page");
        // The layout must have run before sizes mean anything. The page was resized to 600 x 700
        // at the start, and the buttons must keep their own sizes within it.
        QVERIFY(QTest::qWaitForWindowExposed(page));

        QCOMPARE(page->findChild<QPushButton *>(name)->size(), size);
    }

    // Thirty pixels of text area inside the two-pixel padding that every
    // label takes, whatever the layout offers.
    void infoLabelHasFixedHeight()
    {
        QWidget *page = m_windows.value("main page");
        QVERIFY(QTest::qWaitForWindowExposed(page));
        QWidget *info = page->findChild<QWidget *>("InfoLabel");

        QCOMPARE(info->height(), 30 + 2 * 2);
        // A height of 34 could also come from the layout by chance; equal limits show that it
        // cannot change.
        QCOMPARE(info->minimumHeight(), info->maximumHeight());
    }
};

LUMO_TEST_MAIN(TestStyleSheet)
#include "tst_stylesheet.moc"
