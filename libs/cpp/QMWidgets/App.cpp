/*
 * Holds what the rest of the program asks of the application object: settings, folders, language,
 * main widget, help and about windows. Reads of a setting go through the transient values first
 * and then the store, and writes go to one of the two depending on the read-only switch. Platform
 * events are turned into signals on their way through event() and notify(). Two free functions at
 * the end create folders and copy files.
 */
#include "App.h"

#include "HelpDialog.h"
#include "TranslationsManager.h"

#include <QDir>
#include <QFileInfo>
#include <QFileOpenEvent>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace QMWidgets {

namespace {

// Installed as Qt's message handler, it makes qDebug() and qWarning() output vanish for the whole
// process.
void discardMessage(QtMsgType, const QMessageLogContext &, const QString &) {}

QString firstLocation(QStandardPaths::StandardLocation location)
{
    // value(0) gives an empty string when the platform reports no such location, where indexing
    // the list would fail.
    return QStandardPaths::standardLocations(location).value(0);
}

} // namespace

App::App(int &argc, char **argv, const QString &organization, const QString &application)
    : QApplication(argc, argv)
{
    qInstallMessageHandler(discardMessage);
    // The names must be set before workDirectory() is called, as it builds its path from
    // applicationName(). That call also creates the folder in the user's home at every start.
    setOrganizationName(organization);
    setApplicationName(application);
    m_strWorkDirectory = workDirectory(true);
    m_pSettings = new QSettings(QSettings::NativeFormat, QSettings::UserScope, organization, application, this);
    m_strResourcesDirectory = applicationDirPath() + QStringLiteral("/Resources/");
    m_strShortName = application.toLower();
    m_strAboutText = tr("%1 makes PNG files smaller by reducing their colours.").arg(application);
}

App::~App() = default;

App *App::instance()
{
    // Null when the running application object is not an App, or when there is none yet.
    return qobject_cast<App *>(QCoreApplication::instance());
}

// The first source that answers wins: transient value, then the default if the store is ignored,
// then the store. Stored keys carry the application name as a prefix, transient ones do not. A
// transient value therefore keeps hiding a stored one, even after setValue() has written the
// store.
QVariant App::value(const QString &key, const QVariant &defaultValue) const
{
    const auto transient = m_hashTransientValues.constFind(key);
    if (transient != m_hashTransientValues.constEnd())
        return transient.value();
    if (m_bStoredValuesIgnored)
        return defaultValue;
    return m_pSettings->value(applicationName() + '/' + key, defaultValue);
}

void App::setValue(const QString &key, const QVariant &value)
{
    if (m_bStoreReadOnly) {
        // setTransientValue() emits valueChanged() itself, so returning here keeps it to one
        // signal per change.
        setTransientValue(key, value);
        return;
    }
    m_pSettings->setValue(applicationName() + '/' + key, value);
    emit valueChanged(key);
}

void App::setTransientValue(const QString &key, const QVariant &value)
{
    m_hashTransientValues.insert(key, value);
    emit valueChanged(key);
}

void App::setStoredValuesIgnored(bool ignored)
{
    m_bStoredValuesIgnored = ignored;
}

void App::setStoreReadOnly(bool readOnly)
{
    m_bStoreReadOnly = readOnly;
}

// location is a QStandardPaths::StandardLocation passed as int. The suffix is appended as it is,
// so it must bring its own slashes.
QString App::standardFolder(int location, const QString &suffix, bool create) const
{
    const QString path = firstLocation(QStandardPaths::StandardLocation(location)) + suffix;
    if (create)
        ensureDirectory(path);
    return path;
}

QString App::productFolder(int location, bool create) const
{
    // For documents this gives the user's documents folder followed by
    // "/organization/application/".
    return standardFolder(location, '/' + organizationName() + '/' + applicationName() + '/', create);
}

QString App::supportDirectory(bool create) const
{
    return standardFolder(QStandardPaths::AppDataLocation, QString(), create);
}

QString App::dataDirectory(bool create) const
{
    // Ends in a slash, unlike the support and caches folders, which matters to callers that append
    // a file name.
    return standardFolder(QStandardPaths::DataLocation, QStringLiteral("/"), create);
}

QString App::cachesDirectory(bool create) const
{
    return standardFolder(QStandardPaths::CacheLocation, QString(), create);
}

QString App::documentsDirectory(bool create) const
{
    return productFolder(QStandardPaths::DocumentsLocation, create);
}

QString App::workDirectory(bool create) const
{
    const QString path = QDir::homePath() + '/' + applicationName() + '/';
    if (create)
        ensureDirectory(path);
    return path;
}

QString App::picturesDirectory(bool create) const
{
    return productFolder(QStandardPaths::PicturesLocation, create);
}

QString App::musicDirectory(bool create) const
{
    return productFolder(QStandardPaths::MusicLocation, create);
}

QString App::moviesDirectory(bool create) const
{
    return productFolder(QStandardPaths::MoviesLocation, create);
}

QString App::downloadsDirectory(bool create) const
{
    // Downloads share the work folder in the home directory; the system's own downloads folder is
    // not used.
    return workDirectory(create);
}

QString App::language()
{
    // The call is made for its effect only, before the member is read, so that a language set
    // while the manager is being created is already in the answer.
    TranslationsManager::instance();
    return m_strLanguage;
}

void App::setLanguage(const QString &code)
{
    m_strLanguage = code;
}

void App::setMainWidget(QWidget *widget)
{
    // Held by a QPointer, so mainWidget() returns null once the widget is destroyed, and the help
    // and about windows then open without a parent.
    m_pMainWidget = widget;
}

QWidget *App::mainWidget() const
{
    return m_pMainWidget;
}

QString App::resourcesDirectory() const
{
    return m_strResourcesDirectory;
}

void App::setShortName(const QString &name)
{
    // An empty name restores the default, the application name in lower case.
    m_strShortName = name.isEmpty() ? applicationName().toLower() : name;
}

QString App::shortName() const
{
    return m_strShortName;
}

void App::setTagline(const QString &tagline)
{
    m_strTagline = tagline;
}

QString App::tagline() const
{
    return m_strTagline;
}

void App::setPrivacyPolicyUrl(const QString &url)
{
    m_strPrivacyPolicyUrl = url;
}

void App::setHelpVideoUrl(const QString &url)
{
    m_strHelpVideoUrl = url;
}

QString App::helpVideoUrl() const
{
    return m_strHelpVideoUrl;
}

QStringList App::helpSlidePaths(const QString &language) const
{
    const bool ownSlides = language == QLatin1String("en") || language == QLatin1String("de")
                           || language == QLatin1String("ru");
    // "de" gives Slide1_de.jpg to Slide5_de.jpg, while "fr" falls back to Slide1_en.jpg and so on.
    // The files are not checked for existence.
    const QString lang = ownSlides ? language : QStringLiteral("en");
    QStringList slides;
    for (int n = 1; n <= 5; ++n)
        slides << m_strResourcesDirectory + QStringLiteral("Slide%1_%2.jpg").arg(n).arg(lang);
    return slides;
}

void App::setHelpSlides(const QStringList &slides)
{
    m_lstHelpSlides = slides;
}

QStringList App::helpSlides() const
{
    return m_lstHelpSlides;
}

void App::slotHelp()
{
    // The dialog is filled once and then reused. Slides or a video address set later show up only
    // if the dialog has been destroyed, which resets the pointer and leads to a new one.
    if (!m_pHelpDialog) {
        m_pHelpDialog = new HelpDialog(mainWidget());
        for (const QString &slide : qAsConst(m_lstHelpSlides))
            m_pHelpDialog->addSlide(slide);
        m_pHelpDialog->setVideoAddress(m_strHelpVideoUrl);
    }
    m_pHelpDialog->raise();
    m_pHelpDialog->activateWindow();
    m_pHelpDialog->show();
}

void App::slotAbout()
{
    // The arg() overload with several strings replaces all markers in one pass, so a "%2" inside
    // an inserted text stays as it is.
    QMessageBox::about(mainWidget(), tr("About %1").arg(applicationName()),
                       QStringLiteral("<h3>%1 %2</h3><p>%3</p>")
                           .arg(applicationName(), applicationVersion(), m_strAboutText));
}

bool App::event(QEvent *e)
{
    // The system asks for a document to be opened, as macOS does when a file is dropped on the
    // program's icon. Returning true marks the event as handled.
    if (e->type() == QEvent::FileOpen) {
        emit fileOpenRequest(static_cast<QFileOpenEvent *>(e)->file());
        return true;
    }
    return QApplication::event(e);
}

// Every event for every receiver on the GUI thread passes here, so the work must stay small. The
// signals go out before the receiver sees the event, and the base call must follow in all cases,
// or nothing would be delivered.
bool App::notify(QObject *receiver, QEvent *e)
{
    switch (e->type()) {
    case QEvent::ApplicationActivate:
        emit applicationActivated();
        break;
    case QEvent::ApplicationDeactivate:
        emit applicationDeactivated();
        break;
    case QEvent::MouseButtonPress:
        emit mouseButtonPress();
        break;
    case QEvent::Expose:
        emit applicationExposed();
        break;
    default:
        break;
    }
    return QApplication::notify(receiver, e);
}

void ensureDirectory(const QString &path)
{
    if (!QFileInfo(path).isDir())
        QDir().mkpath(path);
}

bool copyFile(const QString &source, const QString &targetFolder, const QString &name)
{
    ensureDirectory(targetFolder);
    const QString target = targetFolder + '/' + (name.isEmpty() ? QFileInfo(source).fileName() : name);
    // Only the name is compared: an existing file with other contents also counts as copied.
    if (QFileInfo::exists(target))
        return true;

    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // Streamed into a hidden temporary file that is renamed into place, so a
    // failed copy leaves nothing partial and an existing file is never replaced.
    QTemporaryFile out(targetFolder + QStringLiteral("/.lumo-copy-XXXXXX"));
    if (!out.open())
        return false;
    // One mebibyte at a time keeps memory use constant for files of any size. The buffer needs no
    // initial contents, because only the bytes just read are written.
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.read(buffer.data(), buffer.size());
        if (n < 0)
            return false;
        if (n == 0)
            break;
        if (out.write(buffer.constData(), n) != n)
            return false;
    }
    // Writes are buffered, so an error such as a full disk may show only here, before the rename
    // makes the file visible.
    if (!out.flush())
        return false;
    // Temporary files are created for their owner alone; this gives the copy the source's
    // permissions.
    out.setPermissions(in.permissions());
    out.close();
    // QFile::rename() refuses to overwrite. If the target appeared during the copy, that file is
    // kept and counts as success, and the temporary one is removed by its destructor.
    if (!QFile::rename(out.fileName(), target))
        return QFileInfo::exists(target);
    out.setAutoRemove(false);
    return true;
}

} // namespace QMWidgets
