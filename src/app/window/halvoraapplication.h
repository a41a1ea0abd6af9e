#pragma once
// HalvoraApplication: the one application object of the window start-up. Its
// constructor sets the names all settings are stored under, makes the lock
// file object, installs the interface language, the shortcut registry, the
// theme, the symbol font and the wheel filter, checks the image cache swap
// file and installs the built-in content and configuration. It owns the lock
// file object, the configuration document and the shortcut registry. Console
// mode builds none, so instance() is null there.

#include "fhapplication.h"
#include "fhbuiltincontent.h"
#include "fhconfigdocument.h"
#include "fhglobalshortcuts.h"
#include "fhlanguage.h"
#include "fhprojectwindowhandle.h"
#include "fhstartupchecks.h"

#include <QJsonValue>
#include <QPointer>
#include <QSharedPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

class FhcloudApi;
class FhcloudAuth;
class FhcloudTokenStore;
class FhAsyncProgress;
class QLockFile;
class QNetworkReply;

class HalvoraApplication : public FhApplication
{
    Q_OBJECT
public:
    HalvoraApplication(int &argc, char **argv);
    // Deletes the lock file object first (a held lock is released), then the
    // rest; the shortcut registry writes its overrides as it goes.
    ~HalvoraApplication() override;

    // The application object, or null (console mode, or after it is gone).
    static HalvoraApplication *instance();

    QString buildRevision() const override;
    void setGlInformation(const QString &vendor, const QString &renderer, const QString &features) override;
    QString commitId() const override;

    FhGlobalShortcuts &shortcuts() { return m_shortcuts; }
    QLockFile *lockFile() const { return m_lockFile; }
    const FhLanguageSetup &languageSetup() const { return m_languageSetup; }
    const FhInstallReport &installReport() const { return m_installReport; }
    // The font database's id of the built-in symbol font; -1 when it is missing.
    int symbolFontId() const { return m_symbolFontId; }
    bool noWelcome() const { return m_noWelcome; }
    void setNoWelcome(bool on) { m_noWelcome = on; }
    // Next number for a project window; raised by one per call.
    int takeWindowNumber() { return m_windowCounter++; }
    // The swap-file warnings, so tests can give them a volume to look at.
    FhSwapFileWarnings &swapFileWarnings() { return m_swapWarnings; }

    // Written by the panorama viewer when it first sets up OpenGL.
    QString glRenderer;
    QString glVendor;
    QString glFeatures;

    // The maker's web domain, the organisation domain of the settings.
    static QString makerDomain();

    // Process-wide objects of the cloud service and the web server window,
    // null until the services that make them run.
    static QSharedPointer<FhcloudApi> &cloudApi();
    static QSharedPointer<FhcloudAuth> &cloudAuth();
    static QPointer<QWidget> &webServerWindow();

    // The project windows, oldest first; a window adds itself when it is
    // built and removes itself before it goes.
    void addWindow(FhProjectWindowHandle *window);
    void removeWindow(FhProjectWindowHandle *window);
    QList<FhProjectWindowHandle *> windows() const { return m_windows; }
    FhProjectWindowHandle *mainWindow() const { return m_mainWindow; }
    void setMainWindow(FhProjectWindowHandle *window) { m_mainWindow = window; }
    // Opens a new project window for a file and shows it when asked; set by
    // the window start-up (and by tests).
    using WindowFactory = std::function<FhProjectWindowHandle *(const QString &fileName, bool show)>;
    void setWindowFactory(WindowFactory factory) { m_windowFactory = std::move(factory); }
    FhProjectWindowHandle *newPanoramaWindow(const QString &fileName, bool show);
    // Files of the cube faces already added by a drop, until the next
    // activation change.
    QStringList pendingFiles() const { return m_pendingFiles; }

    // A desktop file-open request, answered 10 ms later by handleFileOpen.
    struct FileOpenRequest
    {
        QStringList imageSuffixes;
        QString suffix; // lower case
        QString fileName;
    };
    void handleFileOpen(const FileOpenRequest &request);

    // Creates the cloud API and sign-in objects on first use, connects the
    // sign-in object's token signals to the credential store and hands it
    // the stored tokens; later calls do nothing.
    void setupFhcloudApi();
    // The token store beside the sign-in object; null before setupFhcloudApi.
    FhcloudTokenStore *cloudTokenStore() const { return m_tokenStore; }
    // Trades the maker account's access token for the cloud's tokens; the
    // handle finishes true once the cloud access token came back.
    QSharedPointer<FhAsyncProgress> signInCloudWithMakerAccount();
    // The continuation of that exchange: exchange is the request, handle
    // the caller's. A failed or incomplete reply changes no token.
    static void finishMakerTokenExchange(FhAsyncProgress *exchange, bool success,
                                         const QSharedPointer<FhAsyncProgress> &handle);

    // Forgets the first project window.
    void clearMainWindow();
    // Shows the first project window in front (after a browser sign-in).
    void bringToFront();

    // Opens the preferences dialog modally unless one is open already.
    void openSettings();
    QWidget *settingsDialog() const;

    bool event(QEvent *event) override;

signals:
    // An update check is to run; automatic tells it from one the user asked for.
    void versionCheckRequested(bool automatic);

public slots:
    void setupLanguage();
    void setupResources();
    void setupShortcuts();
    void copySkins(bool updateResources, bool vr);
    void installSkinsTemplates();
    void readLocalConfig();
    void readOnlineConfig(QNetworkReply *reply);
    QJsonValue getJsonConfig(const QString &setting) const;
    void automaticUpdateCheck();
    void versionCheck(bool automatic);
    void checkTempSpace();
    void checkRestoreBackupProject(QStringList &filenames, QStringList &backupProjectFiles, bool &backupProject);
    void checkRestoreBackupSkin(QString &filename, QString &backupSkinFile, bool &backupSkin);

public:
    bool isBetaChannel() const;
    FhConfigDocument &configDocument() { return m_config; }

private:
    QStringList m_pendingFiles;
    QList<FhProjectWindowHandle *> m_windows;
    FhProjectWindowHandle *m_mainWindow = nullptr;
    WindowFactory m_windowFactory;
    FhcloudTokenStore *m_tokenStore = nullptr;
    QLockFile *m_lockFile = nullptr;
    int m_windowCounter = 0;
    bool m_noWelcome = false;
    bool m_ownsAsker = false;
    int m_symbolFontId = -1;
    FhConfigDocument m_config;
    FhLanguageSetup m_languageSetup;
    FhInstallReport m_installReport;
    FhSwapFileWarnings m_swapWarnings;
    // Last, so it goes first after the lock file and writes its overrides
    // while everything else is still there.
    FhGlobalShortcuts m_shortcuts;
};
