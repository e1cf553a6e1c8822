/*
 * Reduces the stored choice or the system locale to one known language code, then installs three
 * catalogues for it. The first call of instance() does this work. Later calls of applyLanguage()
 * switch the catalogues and layout direction again but leave the default locale as it is.
 */
#include "TranslationsManager.h"

#include "App.h"

#include <QLocale>
#include <QTranslator>

namespace QMWidgets {

TranslationsManager::TranslationsManager()
    : m_pQtTranslator(new QTranslator(this))
    , m_pLibsTranslator(new QTranslator(this))
    , m_pAppTranslator(new QTranslator(this))
{
    const QString chosen = App::instance()->value(kLanguageKey).toString();
    // Must run before the locale is set below, because it fills m_strLanguage.
    applyLanguage(startLanguage(chosen));
    // Numbers and dates are written the way of the chosen language; without
    // a choice the system locale stays the default.
    if (!chosen.isEmpty())
        QLocale::setDefault(QLocale(m_strLanguage));
}

const QString TranslationsManager::kLanguageKey = QStringLiteral("KeyLanguage");

QString TranslationsManager::startLanguage(const QString &chosen)
{
    // The system locale counts only when nothing is stored; an unknown choice such as "sv" ends at
    // "en", not at the system's language.
    return chooseLanguage(chosen.isEmpty() ? QLocale::system().name() : chosen);
}

TranslationsManager *TranslationsManager::instance()
{
    // Lives until the process ends.
    static TranslationsManager *manager = new TranslationsManager;
    return manager;
}

const QStringList &TranslationsManager::languageCodes()
{
    static const QStringList codes = {"de", "ru", "fr", "nl", "it", "pt", "es",
                                      "ko", "ja", "zh_CN", "zh_TW", "hi", "ar"};
    return codes;
}

QString TranslationsManager::chooseLanguage(const QString &text)
{
    for (const QString &code : languageCodes()) {
        // Matching a part lets locale names through: "pt_BR" gives "pt". Chinese needs its region,
        // so "zh_HK" matches nothing and gives "en".
        if (text.contains(code))
            return code;
    }
    return QStringLiteral("en");
}

void TranslationsManager::applyLanguage(const QString &code)
{
    // Taken out first, so a change of language leaves no old catalogue active; removing one that
    // is not installed does no harm.
    QCoreApplication::removeTranslator(m_pQtTranslator);
    QCoreApplication::removeTranslator(m_pLibsTranslator);
    QCoreApplication::removeTranslator(m_pAppTranslator);
    // The source texts are English already, so "en" runs without catalogues.
    if (code != QLatin1String("en")) {
        m_pQtTranslator->load(":/" + m_strQtPrefix + "Translations/qt_" + code);
        QCoreApplication::installTranslator(m_pQtTranslator);
        m_pLibsTranslator->load(":/" + m_strLibsPrefix + "/Translations/libs_" + code);
        QCoreApplication::installTranslator(m_pLibsTranslator);
        m_pAppTranslator->load(":/" + m_strAppPrefix + "Translations/" + QCoreApplication::applicationName() + "_" + code);
        // Qt asks the translator installed last first, so the application's wording wins over that
        // of the libraries and Qt.
        QCoreApplication::installTranslator(m_pAppTranslator);
    }
    m_strLanguage = code;
    // Arabic is the only code in languageCodes() written from right to left; a new one of that
    // kind must be added here too.
    QGuiApplication::setLayoutDirection(code == QLatin1String("ar") ? Qt::RightToLeft : Qt::LeftToRight);
    App::instance()->setLanguage(code);
}

QString TranslationsManager::language() const
{
    return m_strLanguage;
}

} // namespace QMWidgets
