#pragma once

#include <QObject>
#include <QStringList>

class QTranslator;

namespace QMWidgets {

// Chooses the user-interface language once per run and installs the
// catalogues for Qt's texts, the in-house libraries and the application.
// The language follows the system locale unless the user chose one
// (setting kLanguageKey: empty for the system's, else a code).
class TranslationsManager : public QObject
{
    Q_OBJECT
public:
    static TranslationsManager *instance();

    static const QString kLanguageKey;
    // The language a run takes for the user's choice (empty: the system's).
    static QString startLanguage(const QString &chosen);

    // The code chosen for a stored setting or locale name: the first known
    // code that occurs in it, "en" when none does.
    static QString chooseLanguage(const QString &text);
    static const QStringList &languageCodes();

    void applyLanguage(const QString &code);
    QString language() const;

private:
    TranslationsManager();

    QTranslator *m_pQtTranslator;
    QTranslator *m_pLibsTranslator;
    QTranslator *m_pAppTranslator;
    QString m_strLanguage;
    QString m_strQtPrefix;
    QString m_strLibsPrefix;
    QString m_strAppPrefix;
};

} // namespace QMWidgets
