/*
 * Checks how a language is picked from a locale name or a stored choice, and what switching it
 * does to texts, formats and layout direction. The picking tests only compare returned codes,
 * while the switching test changes the process-wide manager and reads the outcome back through the
 * application, Qt's translation lookup and a newly built page. Qt Test runs the slots in
 * declaration order, so the untouched start state has to be examined before any switch.
 */
#include "LumoTest.h"
#include "MainPage.h"
#include "TranslationsManager.h"

#include <QLabel>

using QMWidgets::App;
using QMWidgets::TranslationsManager;

class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    // Runs first: the manager is created once per process. Without a choice
    // the language and the formats follow the system locale and nothing is
    // stored, so a later system language is followed as well.
    void followsTheSystemWithoutAChoice()
    {
        // Checked on both sides of the language() call, so that reading the language cannot itself
        // store a choice.
        QVERIFY(!App::instance()->value(TranslationsManager::kLanguageKey).isValid());
        QCOMPARE(App::instance()->language(), TranslationsManager::chooseLanguage(QLocale::system().name()));
        QVERIFY(!App::instance()->value(TranslationsManager::kLanguageKey).isValid());
        QVERIFY(!App::instance()->value("Language").isValid());
        QCOMPARE(QLocale().name(), QLocale::system().name());
        // The expected text depends on the machine's locale, so this check runs only on a Russian
        // system.
        if (QLocale::system().language() == QLocale::Russian)
            QCOMPARE(QCoreApplication::translate("MainPage", "Compress"), QString("Сжать"));
    }

    void startLanguage_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("code");
        // An empty choice falls back to the system locale; the expected code is computed because
        // it differs between machines.
        QTest::newRow("system") << "" << TranslationsManager::chooseLanguage(QLocale::system().name());
        QTest::newRow("English") << "en" << "en";
        QTest::newRow("Deutsch") << "de" << "de";
        QTest::newRow("Russian") << "ru" << "ru";
    }

    void startLanguage()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, code);
        QCOMPARE(TranslationsManager::startLanguage(chosen), code);
    }

    void chooseLanguage_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("code");
        QTest::newRow("pt_BR") << "pt_BR" << "pt";
        QTest::newRow("fr_CA") << "fr_CA" << "fr";
        QTest::newRow("zh_HK matches nothing") << "zh_HK" << "en";
        QTest::newRow("zh_TW") << "zh_TW" << "zh_TW";
        // Both "ru" and "de" occur in the text. The result is "de" although "ru" stands first, so
        // position in the text does not decide.
        QTest::newRow("earlier code wins") << "ru_de" << "de";
        // Only the lower-case "de" after the underscore can match here; "RU" in the next row has
        // no such part and falls back to "en".
        QTest::newRow("case-sensitive") << "DE_de" << "de";
        QTest::newRow("upper case only") << "RU" << "en";
        QTest::newRow("empty") << "" << "en";
    }

    void chooseLanguage()
    {
        QFETCH(QString, text);
        QFETCH(QString, code);
        QCOMPARE(TranslationsManager::chooseLanguage(text), code);
    }

    void applyLanguage_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addColumn<QString>("aboutTitle");
        QTest::addColumn<QString>("qtText");
        QTest::addColumn<QString>("destinationLabel");
        // An entry that once shared its catalogue entry with the one before it.
        QTest::addColumn<QString>("classicRoad");
        QTest::newRow("de") << "de" << Qt::LeftToRight << "Über %1" << "&Ja" << "Ziel:" << "Klassisch";
        QTest::newRow("ru") << "ru" << Qt::LeftToRight << "О программе %1" << "&Да" << "Назначение:" << "Классический";
        // Follows the Russian row, so source texts here also show that the previous catalogue is
        // gone, while the direction still changes.
        QTest::newRow("ar without catalogue") << "ar" << Qt::RightToLeft << "About %1" << "&Yes" << "Destination:"
                                              << "Classic";
        // Coming after Arabic, this row also needs the direction to return to left-to-right.
        QTest::newRow("en removes catalogues") << "en" << Qt::LeftToRight << "About %1" << "&Yes" << "Destination:"
                                               << "Classic";
    }

    void applyLanguage()
    {
        QFETCH(QString, code);
        QFETCH(Qt::LayoutDirection, direction);
        QFETCH(QString, aboutTitle);
        QFETCH(QString, qtText);
        QFETCH(QString, destinationLabel);
        QFETCH(QString, classicRoad);
        TranslationsManager::instance()->applyLanguage(code);
        QCOMPARE(App::instance()->language(), code);
        // Applying a language must not record it as the user's choice.
        QVERIFY(!App::instance()->value(TranslationsManager::kLanguageKey).isValid());
        QCOMPARE(QGuiApplication::layoutDirection(), direction);
        QCOMPARE(QCoreApplication::translate("QMWidgets::App", "About %1"), aboutTitle);
        // This context belongs to Qt itself, so Qt's own texts must switch along with the
        // program's.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), qtText);
        QCOMPARE(QCoreApplication::translate("AppSettingsDialog", "Classic"), classicRoad);
        // Built after the switch, so this covers new widgets, not the retranslation of existing
        // ones.
        MainPage page;
        QCOMPARE(page.findChild<QLabel *>("SimpleLabel")->text(), destinationLabel);
        QCOMPARE(page.layoutDirection(), direction);
    }
};

LUMO_TEST_MAIN(TestTranslations)
#include "tst_translations.moc"
