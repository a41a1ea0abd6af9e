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
#include "fhprogress.h"
#include "fhprojectwindowhandle.h"
#include "fhstartupchecks.h"
#include "fhwindowapplication.h"
#include "maptileconfig.h"

#include <QJsonValue>
#include <QList>
#include <QPointer>
#include <QSharedPointer>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class DlgPanoMainWindow;
class FhAutoUpdater;
class FhcloudApi;
class FhcloudAuth;
class FhcloudTokenStore;
class FhMainWindowHandle;
class QLockFile;
class QNetworkReply;

class HalvoraApplication : public FhApplication, public FhWindowApplication, public FhJsonConfigProvider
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

    using DlgPanoMainWindowPtr = QPointer<DlgPanoMainWindow>;
    // The open project windows in creation order (entries of closed ones drop out).
    QList<DlgPanoMainWindowPtr> windows() const;
    DlgPanoMainWindow *firstMainWindow() const;
    // Export mode runs without anyone to answer: its window offers no
    // auto-saved projects and takes no crash lock.
    void setSkipCrashRecovery(bool on) { m_skipCrashRecovery = on; }
    // Whether the first window took up an auto-saved project: the start then
    // opens no file over it.
    bool restoredProjectBackup() const { return m_restoredProjectBackup; }
    // Milliseconds before the welcome dialog opens after the first window.
    static constexpr int welcomeDelayMs = 500;
    static constexpr int welcomeRetryMs = 100;
    static constexpr int cascadeStep = 30;

    // The appcast feed of the release channel, or the one the settings name.
    QUrl updateFeedUrl() const;
    // The updater of the latest check (tests look at its offer and dialog).
    FhAutoUpdater *lastUpdater() const;

    // Every project window as the file routing sees it, oldest first: the
    // real windows (each through a small adapter) and any window added here
    // directly.
    void addWindowHandle(FhProjectWindowHandle *window);
    void removeWindowHandle(FhProjectWindowHandle *window);
    QList<FhProjectWindowHandle *> windowHandles() const { return m_windowHandles; }
    FhProjectWindowHandle *mainWindow() const { return m_mainWindow; }
    void setMainWindow(FhProjectWindowHandle *window) { m_mainWindow = window; }
    // Opens a new project window for a file and shows it when asked. Without
    // a factory it is a real project window (newPanoramaWindow); tests set one.
    using WindowFactory = std::function<FhProjectWindowHandle *(const QString &fileName, bool show)>;
    void setWindowFactory(WindowFactory factory) { m_windowFactory = std::move(factory); }
    FhProjectWindowHandle *newProjectWindowHandle(const QString &fileName, bool show);
    // The handle of a real project window; null for one not in the list.
    FhProjectWindowHandle *handleOf(DlgPanoMainWindow *window) const;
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

    // The token store beside the sign-in object; null before setupFhcloudApi.
    FhcloudTokenStore *cloudTokenStore() const { return m_tokenStore; }
    // Trades the maker account's access token for the cloud's tokens; the
    // handle finishes true once the cloud access token came back.
    QSharedPointer<FhAsyncProgress> signInCloudWithMakerAccount();
    // The continuation of that exchange: exchange is the request, handle
    // the caller's. A failed or incomplete reply changes no token.
    static void finishMakerTokenExchange(FhAsyncProgress *exchange, bool success,
                                         const QSharedPointer<FhAsyncProgress> &handle);

    // Shows the first project window in front (after a browser sign-in).
    void bringToFront() override;
    // The preferences dialog while it is open, else null.
    QWidget *settingsDialog() const;

    bool event(QEvent *event) override;

    void ensureHelpServer() override;
    void openHelp(const QString &page) override;
    using FhApplication::openHelp;

signals:
    // An update check is to run; automatic tells it from one the user asked for.
    void versionCheckRequested(bool automatic);

public slots:
    DlgPanoMainWindow *newPanoramaWindow(QString filename = QString(), bool show = true);
    void removeWindow(QObject *obj) override;
    void mainWindowActivated();
    void clearMainWindow();
    void openFile();
    // Opens the preferences dialog modally unless one is open already.
    void openSettings();
    void openAbout() override;
    void openWelcomeDialog();
    void versionCheckManual() override { versionCheck(false); }
    QString versionString() const override { return FhApplication::versionString(); }

    // Creates the cloud API and sign-in objects on first use, connects the
    // sign-in object's token signals to the credential store and hands it
    // the stored tokens; later calls do nothing.
    void setupFhcloudApi();

    // Cloud accounts: the sign-in dialog, the stored refresh tokens and
    // signing out. They act on the process-wide cloud client, once made.
    bool openCloudLogin() override;
    void openCloudDashboard() override;
    void logOutOfCloud() override;
    bool cloudSignedIn() override;
    void fhcloudConnected();
    void fernhollowConnected();
    void fhcloudRevoked();
    void fernhollowRevoked();
    FhAsyncProgressSPtr loginFhcloudWithFernhollow();
    void revokeFhcloudAccess();

    void setupLanguage();
    void setupResources();
    void setupShortcuts();
    void copySkins(bool updateResources, bool vr);
    void installSkinsTemplates();
    void readLocalConfig();
    void readOnlineConfig(QNetworkReply *reply);
    QJsonValue getJsonConfig(const QString &setting) const override;
    void automaticUpdateCheck() override;
    void versionCheck(bool automatic);
    void checkTempSpace() override;
    void checkRestoreBackupProject(QStringList &filenames, QStringList &backupProjectFiles, bool &backupProject);
    void checkRestoreBackupSkin(QList<SkinBackupOffer> &offers, bool &backupSkin);

public:
    bool isBetaChannel() const;
    FhConfigDocument &configDocument() { return m_config; }

private:
    void applyWelcomeRule();

    QList<DlgPanoMainWindowPtr> m_windows;
    QList<FhProjectWindowHandle *> m_windowHandles;
    // The adapters of the real windows, owned here.
    std::vector<std::unique_ptr<FhMainWindowHandle>> m_windowAdapters;
    FhProjectWindowHandle *m_mainWindow = nullptr;
    WindowFactory m_windowFactory;
    QPointer<DlgPanoMainWindow> m_firstMainWindow;
    QPointer<QWidget> m_welcomeDialog;
    QPointer<FhAutoUpdater> m_lastUpdater;
    // Keeps the tokens of the cloud client it was made for.
    FhcloudTokenStore *tokenStore();
    FhcloudTokenStore *m_tokenStore = nullptr;
    FhcloudAuth *m_tokenStoreAuth = nullptr;
    bool m_lockTried = false;
    bool m_skipCrashRecovery = false;
    bool m_restoredProjectBackup = false;
    QStringList m_pendingFiles;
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
