#pragma once

#include <QApplication>
#include <QHash>
#include <QPointer>
#include <QSettings>
#include <QStringList>
#include <QVariant>

namespace QMWidgets {

class HelpDialog;

// The process-wide service point: identity, settings store, standard folders,
// user-interface language, main widget and translation of platform events.
class App : public QApplication
{
    Q_OBJECT
public:
    App(int &argc, char **argv, const QString &organization, const QString &application);
    ~App() override;

    static App *instance();

    QVariant value(const QString &key, const QVariant &defaultValue = QVariant()) const;
    void setValue(const QString &key, const QVariant &value);
    // Values for this process only, consulted before the store and never
    // written to it (the command-line companion's overrides). Set them before
    // a batch starts: the batch thread reads them without a lock.
    void setTransientValue(const QString &key, const QVariant &value);
    // When set, value() answers from the transient values and the callers'
    // defaults only.
    void setStoredValuesIgnored(bool ignored);
    // When set, setValue() keeps the value as a transient value instead of
    // writing the store.
    void setStoreReadOnly(bool readOnly);

    QString supportDirectory(bool create) const;
    QString dataDirectory(bool create) const;
    QString cachesDirectory(bool create) const;
    QString documentsDirectory(bool create) const;
    QString workDirectory(bool create) const;
    QString picturesDirectory(bool create) const;
    QString musicDirectory(bool create) const;
    QString moviesDirectory(bool create) const;
    QString downloadsDirectory(bool create) const;

    QString language();
    void setLanguage(const QString &code);

    void setMainWidget(QWidget *widget);
    QWidget *mainWidget() const;

    QString resourcesDirectory() const;

    void setShortName(const QString &name);
    QString shortName() const;
    void setTagline(const QString &tagline);
    QString tagline() const;
    void setPrivacyPolicyUrl(const QString &url);
    void setHelpVideoUrl(const QString &url);
    QString helpVideoUrl() const;
    // The five help slide paths for a language; languages without slides of
    // their own get the English ones.
    QStringList helpSlidePaths(const QString &language) const;
    void setHelpSlides(const QStringList &slides);
    QStringList helpSlides() const;

signals:
    void mouseButtonPress();
    void applicationActivated();
    void applicationDeactivated();
    void applicationExposed();
    void fileOpenRequest(QString strFile);
    // A value was set (stored or transient), on the GUI thread.
    void valueChanged(const QString &key);

public slots:
    void slotHelp();
    void slotAbout();

protected:
    bool event(QEvent *e) override;

public:
    bool notify(QObject *receiver, QEvent *e) override;

private:
    QString standardFolder(int location, const QString &suffix, bool create) const;
    QString productFolder(int location, bool create) const;

    QSettings *m_pSettings = nullptr;
    QHash<QString, QVariant> m_hashTransientValues;
    bool m_bStoredValuesIgnored = false;
    bool m_bStoreReadOnly = false;
    QString m_strLanguage = QStringLiteral("en");
    QString m_strWorkDirectory;
    QStringList m_lstHelpSlides;
    QString m_strHelpVideoUrl;
    QPointer<QWidget> m_pMainWidget;
    QString m_strResourcesDirectory;
    QString m_strShortName;
    QString m_strTagline;
    QString m_strPrivacyPolicyUrl;
    QString m_strAboutText;
    QPointer<HelpDialog> m_pHelpDialog;
};

// Creates the folder with all missing parents; failures are not reported.
void ensureDirectory(const QString &path);

// Copies the source into the target folder under name (the source's own name
// when empty). An existing target is never touched and counts as success.
bool copyFile(const QString &source, const QString &targetFolder, const QString &name = QString());

} // namespace QMWidgets
