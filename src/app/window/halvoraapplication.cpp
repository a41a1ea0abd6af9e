#include "halvoraapplication.h"

#include "dlgpanoabout.h"
#include "fhnodeimport.h"

#include "fhbuildinfo.h"
#include "fhbuiltincontent.h"
#include "fhcontrollerdialogs.h"
#include "fhdefaultshortcuts.h"
#include "fhfiledialogs.h"
#include "fhlibrarysettings.h"
#include "fhmakerdomain.h"
#include "fhmessageboxasker.h"
#include "fhresources.h"
#include "fhsettings.h"
#include "fhrecoveryrecords.h"
#include "fhsettingsrepair.h"
#include "fhsystem.h"
#include "fhtilecache.h"
#include "fhwebserverdialog.h"
#include "dialogwelcome.h"
#include "dlgpanomainwindow.h"
#include "halvorahelpredirect.h"
#include "fhautoupdater.h"
#include "dlgfhcloudlogin.h"
#include "fhcloudauth.h"
#include "fhcloudtokenstore.h"
#include "fhcloudconfig.h"
#include "fhcredentialstore.h"
#include "dialogsettings.h"
#include "fhcloudapi.h"
#include "fhimagereaderwriter.h"
#include "fhmainwindowhandle.h"
#include "fhpanoprojectcontroller.h"
#include "fhpanoramaimagebackend.h"
#include "fhpanoramanode.h"
#include "fhwritejournal.h"
#include "hlvpanoramaproject.h"
#include "hlvpanoramaprojectfile.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFileOpenEvent>
#include <QJsonObject>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <optional>
#include <utility>
#include <QFontDatabase>
#include <QLockFile>

#include <unistd.h>

namespace {

HalvoraApplication *g_application = nullptr;
QPointer<DialogSettings> g_settingsDialog;

constexpr int cubeFacesType = 2;
constexpr int fileOpenDelayMs = 10;

constexpr char symbolFont[] = ":/resources/Symbola.ttf";
constexpr char lockFileName[] = "/Halvora.lock";

// The lock is the user's, beside the settings as the rest of the program's
// state: another user's window (or the lock a crash of theirs left in a
// shared temporary folder, which nobody else may remove) does not take this
// user's crash recovery away. Without a folder for the settings, a name of
// the user's own in the temporary folder.
QString lockFilePath()
{
    const QString folder = QFileInfo(FhSettings::storeFile()).absolutePath();
    if (QDir().mkpath(folder) && QFileInfo(folder).isWritable())
        return folder + QLatin1String(lockFileName);
    return QDir::tempPath() + QStringLiteral("/Halvora-%1.lock").arg(::getuid());
}
// Access suffix of the alpha channel's feed; fixed per build.
constexpr char alphaFeedSuffix[] = "k7pq2wd";

} // namespace

HalvoraApplication::HalvoraApplication(int &argc, char **argv)
    : FhApplication(argc, argv)
{
    g_application = this;
    initHalvoraResources();
    // Boxes the start-up shows (the image cache, crash recovery) need an
    // answer from a person; a handler installed earlier stays in charge.
    m_ownsAsker = FhMessageBoxAsker::installIfUnset();
    // Without these the controller's Save As and frame extraction would be
    // answered as cancelled, as in console mode.
    FhControllerDialogs::installIfUnset();

    setOrganizationName(QString::fromLatin1(FhBuildInfo::organizationName));
    setOrganizationDomain(makerDomain());
    setApplicationName(QString::fromLatin1(FhBuildInfo::applicationName));
    setApplicationVersion(QString::fromLatin1(FhBuildInfo::version));
    // Before the first setting is read: "general/..." values of the last run
    // come back under their own names.
    FhSettingsRepair::repairNativeSettings();

    // Only tried, with timeout 0, when a project window is created.
    m_lockFile = new QLockFile(lockFilePath());
    // A window does not freeze while a console run writes the same output
    // folder: its export says at once that the folder is in use.
    FhWriteJournal::setFolderWaitLimit(0);

    if (FhSettings::value(FhSettingKeys::settingsfile::includeversion))
        setOrganizationDomain(QStringLiteral("v%1.").arg(applicationVersion()) + makerDomain());

    setupLanguage();
    setupResources();
    setupShortcuts();
    setupTheme();
    m_symbolFontId = QFontDatabase::addApplicationFont(QString::fromLatin1(symbolFont));
    installEventFilter(new FhDisableWheelOnControls(this));

    // The libraries' options, the swap file's place among them, before the
    // swap file is made.
    FhLibrarySettings::apply();
    FhTileCache::cleanOldTempFiles();
    FhTileCache &cache = FhTileCache::instance();
    if (!cache.createGlobalTempFile()) {
        FhAsker::critical(tr("Image Cache"),
                          tr("The image cache file '%1' cannot be created!\nPlease select a different directory for "
                             "the image cache in the settings!")
                              .arg(cache.swapFileName()));
    }
    cache.setUnloadImages(FhSettings::value(FhSettingKeys::general::cacheunloadimages));

    installSkinsTemplates();
    readLocalConfig();
}

HalvoraApplication::~HalvoraApplication()
{
    // Windows still open (export mode, a test) go while the application is whole.
    for (const DlgPanoMainWindowPtr &w : QList<DlgPanoMainWindowPtr>(m_windows))
        delete w.data();
    delete webServerWindow().data();
    // A clean exit: nothing of this process is left to recover.
    FhRecoveryRecords::clearOwn();
    delete m_lockFile;
    m_lockFile = nullptr;
    if (m_ownsAsker)
        FhMessageBoxAsker::uninstall();
    FhControllerDialogs::uninstallOwned();
    // Cleared, unlike a plain global, so nothing reaches a destroyed object.
    if (g_application == this)
        g_application = nullptr;
}

HalvoraApplication *HalvoraApplication::instance()
{
    return g_application;
}

void HalvoraApplication::setGlInformation(const QString &vendor, const QString &renderer, const QString &features)
{
    glVendor = vendor;
    glRenderer = renderer;
    glFeatures = features;
}

QString HalvoraApplication::buildRevision() const
{
    return QString::fromLatin1(FhBuildInfo::buildRevision);
}

QString HalvoraApplication::commitId() const
{
    return QString::fromLatin1(FhBuildInfo::commitId);
}

QString HalvoraApplication::makerDomain()
{
    return QString::fromLatin1(FhMakerDomain::domain);
}

QSharedPointer<FhcloudApi> &HalvoraApplication::cloudApi()
{
    static QSharedPointer<FhcloudApi> api;
    return api;
}

QSharedPointer<FhcloudAuth> &HalvoraApplication::cloudAuth()
{
    static QSharedPointer<FhcloudAuth> auth;
    return auth;
}

QPointer<QWidget> &HalvoraApplication::webServerWindow()
{
    static QPointer<QWidget> window;
    return window;
}

void HalvoraApplication::setupLanguage()
{
    m_languageSetup = setupInterfaceLanguage();
}

void HalvoraApplication::setupResources()
{
    registerResourceFile(QString::fromLatin1(FhLanguageTexts::offlineHelpFile));
}

void HalvoraApplication::setupShortcuts()
{
    m_shortcuts.loadSettings();
    registerDefaultShortcuts(m_shortcuts);
}

void HalvoraApplication::copySkins(bool updateResources, bool vr)
{
    copyBuiltinSkins(updateResources, vr);
}

void HalvoraApplication::installSkinsTemplates()
{
    m_installReport = installBuiltinContent(buildRevision());
}

void HalvoraApplication::readLocalConfig()
{
    m_config.readLocal();
}

void HalvoraApplication::readOnlineConfig(QNetworkReply *reply)
{
    m_config.readOnline(reply);
}

QJsonValue HalvoraApplication::getJsonConfig(const QString &setting) const
{
    return m_config.value(setting);
}

bool HalvoraApplication::isBetaChannel() const
{
    return ::isBetaChannel(applicationVersion());
}

void HalvoraApplication::automaticUpdateCheck()
{
    const quint32 now = quint32(QDateTime::currentSecsSinceEpoch());
    if (takeAutomaticUpdateCheck(applicationVersion(), now))
        versionCheck(true);
}

QUrl HalvoraApplication::updateFeedUrl() const
{
    const QString override = FhSettings::value(FhSettingKeys::versioncheck::url_v7);
    if (!override.isEmpty())
        return QUrl(override);
    QString path = QStringLiteral("/appcast/halvora/7/stable");
    if (isBetaChannel())
        path = QStringLiteral("/appcast/halvora/7/beta");
    if (applicationVersion().toLower().contains(QLatin1String("alpha")) ||
        FhSettings::value(FhSettingKeys::versioncheck::enabledalpha))
        path = QStringLiteral("/appcast/halvora/alpha_") + QLatin1String(alphaFeedSuffix);
    const QString site =
        FhSettings::valueOr(FhSettingKeys::versioncheck::site, QStringLiteral("https://updates.") + makerDomain());
    return QUrl(site + path);
}

void HalvoraApplication::versionCheck(bool automatic)
{
    emit versionCheckRequested(automatic);
    auto *updater = new FhAutoUpdater(updateFeedUrl(), buildRevision(), this);
    updater->interactive = !automatic;
    m_lastUpdater = updater;
    updater->checkForUpdates();
}

void HalvoraApplication::checkTempSpace()
{
    const FhTileCache &cache = FhTileCache::instance();
    m_swapWarnings.check(cache.swapWriteFailed(), cache.swapFileName());
}

void HalvoraApplication::checkRestoreBackupProject(QStringList &filenames, QStringList &backupProjectFiles,
                                                   bool &backupProject)
{
    if (offerProjectBackup(filenames, backupProjectFiles))
        backupProject = true;
}

void HalvoraApplication::checkRestoreBackupSkin(QList<SkinBackupOffer> &offers, bool &backupSkin)
{
    offers = offerSkinBackups();
    if (!offers.isEmpty())
        backupSkin = true;
}

// ---- project windows --------------------------------------------------------

namespace {

QString projectFileOf(DlgPanoMainWindow *window)
{
    const HlvPanoramaProjectSPtr project = window ? window->project() : HlvPanoramaProjectSPtr();
    return project ? project->fileName() : QString();
}

} // namespace

QList<HalvoraApplication::DlgPanoMainWindowPtr> HalvoraApplication::windows() const
{
    return m_windows;
}

DlgPanoMainWindow *HalvoraApplication::firstMainWindow() const
{
    return m_firstMainWindow;
}

FhAutoUpdater *HalvoraApplication::lastUpdater() const
{
    return m_lastUpdater;
}

DlgPanoMainWindow *HalvoraApplication::newPanoramaWindow(QString filename, bool show)
{
    // A skin component goes to the library of an open window.
    if (QFileInfo(filename).suffix() == QLatin1String(HlvProjectFile::skinComponentSuffix)) {
        m_noWelcome = true;
        DlgPanoMainWindow *target = nullptr;
        for (const DlgPanoMainWindowPtr &w : std::as_const(m_windows))
            if (w && w == activeWindow()) {
                target = w;
                break;
            }
        if (!target)
            for (const DlgPanoMainWindowPtr &w : std::as_const(m_windows))
                if (w) {
                    target = w;
                    break;
                }
        if (target) {
            target->openFileByType(filename, QString());
            return target;
        }
    }

    // A project that is open already is brought to the front, not opened twice.
    if (!filename.isEmpty()) {
        DlgPanoMainWindow *match = nullptr;
        for (const DlgPanoMainWindowPtr &w : std::as_const(m_windows))
            if (w && projectFileOf(w) == filename)
                match = w;
        if (match) {
            match->activateWindow();
            applyWelcomeRule();
            return match;
        }
    }

    auto *window = new DlgPanoMainWindow(takeWindowNumber(), nullptr);
    if (!m_windows.isEmpty() && m_windows.constLast())
        window->move(m_windows.constLast()->pos() + QPoint(cascadeStep, cascadeStep));
    m_windows.append(window);
    m_windowAdapters.push_back(std::make_unique<FhMainWindowHandle>(window));
    addWindowHandle(m_windowAdapters.back().get());
    if (!m_mainWindow)
        m_mainWindow = m_windowAdapters.back().get();
    connect(window, &QObject::destroyed, this, &HalvoraApplication::removeWindow);
    connect(window, &DlgPanoMainWindow::windowActivated, this, &HalvoraApplication::mainWindowActivated);

    // Crash recovery: only the first try of a process can take the lock,
    // and only while no other instance holds it.
    std::optional<FhRecoveryEntry> restored;
    bool restoredSkin = false;
    QList<SkinBackupOffer> skinBackups;
    if (!m_lockTried && !m_skipCrashRecovery && m_lockFile) {
        m_lockTried = true;
        m_lockFile->setStaleLockTime(0);
        if (m_lockFile->tryLock(0)) {
            restored = offerProjectBackupEntry();
            checkRestoreBackupSkin(skinBackups, restoredSkin);
        }
    }
    // The project named on the command line opens as asked. Recovered work
    // of that same project takes its place (it is the file's content and
    // more); recovered work of another opens beside it, in a window of its own.
    const bool recoveredHere = restored && (filename.isEmpty() || isSameFile(restored->document, filename));
    if (recoveredHere)
        m_restoredProjectBackup = window->openRecoveredProject(*restored);
    if (!m_restoredProjectBackup && !filename.isEmpty())
        window->openFileByType(filename, QString());

    if (!m_firstMainWindow) {
        m_firstMainWindow = window;
        connect(window, &QObject::destroyed, this, &HalvoraApplication::clearMainWindow);
    }
    if (show)
        window->show();

    QList<QPointer<DlgPanoMainWindow>> targets{window};
    if (restored && !recoveredHere) {
        const bool noWelcome = std::exchange(m_noWelcome, true);
        // Shown at once: the caller shows only the window it was given.
        DlgPanoMainWindow *other = newPanoramaWindow(QString(), true);
        m_noWelcome = noWelcome;
        m_restoredProjectBackup = other->openRecoveredProject(*restored);
        targets.append(other);
    }
    if (restoredSkin) {
        // One editor for each backup the user chose, in the window that
        // shows the project whose output it edited, else in the first.
        QTimer::singleShot(50, this, [targets, skinBackups]() {
            for (const SkinBackupOffer &offer : skinBackups) {
                QPointer<DlgPanoMainWindow> host = targets.constFirst();
                for (const QPointer<DlgPanoMainWindow> &w : targets)
                    if (w && offer.output && isSameFile(projectFileOf(w), offer.outputProject))
                        host = w;
                if (host)
                    host->openRecoveredSkinEditor(offer);
            }
        });
    } else if (!restored) {
        applyWelcomeRule();
    }
    return window;
}

void HalvoraApplication::applyWelcomeRule()
{
    if (FhSettings::value(FhSettingKeys::general::welcomescreen) && !m_noWelcome)
        QTimer::singleShot(welcomeDelayMs, this, &HalvoraApplication::openWelcomeDialog);
}

void HalvoraApplication::removeWindow(QObject *obj)
{
    // The adapter goes with its window; during destruction the cast below
    // no longer answers, so the adapters are matched by address.
    for (auto it = m_windowAdapters.begin(); it != m_windowAdapters.end();) {
        FhMainWindowHandle *adapter = it->get();
        if (!adapter->window() || static_cast<QObject *>(adapter->window()) == obj) {
            removeWindowHandle(adapter);
            it = m_windowAdapters.erase(it);
        } else {
            ++it;
        }
    }
    if (auto *window = qobject_cast<DlgPanoMainWindow *>(obj)) {
        for (qsizetype i = 0; i < m_windows.size(); ++i)
            if (m_windows.at(i) == window) {
                m_windows.removeAt(i);
                qDebug() << "window removed";
                break;
            }
    }
    // Entries of windows gone without telling us drop out too.
    m_windows.removeAll(DlgPanoMainWindowPtr());
    if (quitOnLastWindowClosed() && m_windows.isEmpty() && webServerWindow())
        webServerWindow()->close();
}

void HalvoraApplication::mainWindowActivated()
{
    QObject *active = sender();
    for (const DlgPanoMainWindowPtr &w : std::as_const(m_windows))
        if (w) {
            if (w == active)
                w->showFloatingWindows();
            else
                w->hideFloatingWindows();
        }
}

void HalvoraApplication::clearMainWindow()
{
    // The weak pointer clears itself; a later window takes the place.
    m_firstMainWindow.clear();
    m_mainWindow = nullptr;
    qDebug() << "mainWindow cleared";
}

void HalvoraApplication::openFile()
{
    QString start = FhSettings::value(FhSettingKeys::general::lastpath);
    if (start.isEmpty())
        start = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    FhFileDialogRequest request;
    request.kind = FhFileDialogRequest::OpenFile;
    request.caption = tr("Open File");
    request.startPath = start;
    request.filter = tr("Halvora project file (*.hlvr)");
    request.nativeDialog = nativeFileDialogs();
    const QString file = askFileName(request);
    if (!file.isEmpty())
        newPanoramaWindow(file, true);
}

void HalvoraApplication::openSettings()
{
    if (g_settingsDialog)
        return;
    DialogSettings *dialog = new DialogSettings(&m_shortcuts);
    g_settingsDialog = dialog;
    dialog->exec();
    delete dialog;
}

QWidget *HalvoraApplication::settingsDialog() const
{
    return g_settingsDialog.data();
}

void HalvoraApplication::openAbout()
{
    const Qt::KeyboardModifiers mods = queryKeyboardModifiers();
    if (mods & Qt::ShiftModifier) {
        const FhAsker::Button answer = FhAsker::ask(
            {FhAsker::Information, QStringLiteral("Copy System Info"),
             QStringLiteral("Copy System Informations to the Clipboard?"), FhAsker::Ok | FhAsker::Cancel,
             FhAsker::Ok, QString()});
        if (answer == FhAsker::Ok) {
            QStringList lines{QStringLiteral("Environment Variables:")};
            lines += QProcessEnvironment::systemEnvironment().toStringList();
            clipboard()->setText(lines.join(QLatin1Char('\n')));
        }
        return;
    }
    if (mods & Qt::AltModifier) {
        openWelcomeDialog();
        return;
    }
    DlgPanoAbout::Info info;
    info.revision = buildRevision();
    info.commitId = commitId();
    info.glVendor = glVendor;
    info.glRenderer = glRenderer;
    info.glContext = glFeatures;
    info.languageCode = interfaceLanguage();
    info.details = mods & Qt::ControlModifier;
    DlgPanoAbout about(activeWindow(), info);
    about.exec();
}

void HalvoraApplication::openWelcomeDialog()
{
    if (m_noWelcome)
        return;
    DlgPanoMainWindow *first = m_firstMainWindow;
    if (first && first->isVisible()) {
        m_noWelcome = true;
        auto *dialog = new DialogWelcome(first);
        m_welcomeDialog = dialog;
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->exec();
        return;
    }
    QTimer::singleShot(welcomeRetryMs, this, &HalvoraApplication::openWelcomeDialog);
}

// ---- help through the built-in web server ----------------------------------

void HalvoraApplication::ensureHelpServer()
{
    if (webServerWindow())
        return;
    auto *server = new FhWebServerDialog(nullptr);
    webServerWindow() = server;
    const QString site =
        FhSettings::valueOr(FhSettingKeys::help::documentationsite, HalvoraHelpRedirect::defaultSite());
    if (server->server())
        server->server()->addHandler(new HalvoraHelpRedirect(site, applicationVersion()));
}

void HalvoraApplication::openHelp(const QString &page)
{
    ensureHelpServer();
    auto *server = qobject_cast<FhWebServerDialog *>(webServerWindow().data());
    if (!server)
        return;
    // The base class joins topic and anchor with "#"; the local address
    // carries the anchor as one more path part.
    const QString topic = page.section(QLatin1Char('#'), 0, 0);
    const QString anchor = page.section(QLatin1Char('#'), 1);
    QString address = QStringLiteral("http://localhost:%1/doc_redir/%2").arg(server->serverPort()).arg(topic);
    if (!anchor.isEmpty())
        address += QStringLiteral("/%1").arg(anchor);
    QDesktopServices::openUrl(QUrl(address, QUrl::TolerantMode));
}

// ---- cloud accounts ------------------------------------------------------------

FhcloudTokenStore *HalvoraApplication::tokenStore()
{
    FhcloudAuth *auth = cloudAuth().data();
    if (!auth)
        return nullptr;
    if (m_tokenStore && m_tokenStoreAuth == auth)
        return m_tokenStore;
    delete m_tokenStore;
    // The store's own wiring would answer the client's signals a second time;
    // the application's slots are the ones connected to them.
    m_tokenStore = new FhcloudTokenStore(auth, this);
    auth->disconnect(m_tokenStore);
    m_tokenStoreAuth = auth;
    return m_tokenStore;
}

void HalvoraApplication::openCloudDashboard()
{
    if (!cloudAuth())
        openCloudLogin();
    if (FhcloudAuth *auth = cloudAuth().data())
        auth->openDashboard();
}

void HalvoraApplication::logOutOfCloud()
{
    if (cloudAuth())
        revokeFhcloudAccess();
}

bool HalvoraApplication::cloudSignedIn()
{
    if (FhcloudAuth *auth = cloudAuth().data())
        return auth->hasAccessToken(true) || !auth->refreshToken(true).isEmpty();
    // Not set up in this session: a stored sign-in counts.
    return FhCredentialStore().hasEntry(QLatin1String(FhcloudTexts::cloudTokenEntry))
           || FhSettings::contains(FhSettingKeys::fhcloud::refresh_token_fhcloud);
}

bool HalvoraApplication::openCloudLogin()
{
    if (!cloudAuth())
        setupFhcloudApi();
    FhcloudAuth *auth = cloudAuth().data();
    if (!auth)
        return false;
    auto *dialog = new DlgFhcloudLogin(auth, [this]() { return loginFhcloudWithFernhollow(); }, m_firstMainWindow);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->exec();
    return auth->hasAccessToken(true);
}

void HalvoraApplication::fhcloudConnected()
{
    if (FhcloudTokenStore *store = tokenStore())
        store->fhcloudConnected();
}

void HalvoraApplication::fernhollowConnected()
{
    if (FhcloudTokenStore *store = tokenStore())
        store->fernhollowConnected();
}

void HalvoraApplication::fhcloudRevoked()
{
    if (FhcloudTokenStore *store = tokenStore())
        store->fhcloudRevoked();
}

void HalvoraApplication::fernhollowRevoked()
{
    if (FhcloudTokenStore *store = tokenStore())
        store->fernhollowRevoked();
}

FhAsyncProgressSPtr HalvoraApplication::loginFhcloudWithFernhollow()
{
    if (FhcloudTokenStore *store = tokenStore())
        return store->requestFhcloudToken();
    auto failed = FhAsyncProgressSPtr::create();
    failed->finish(false);
    return failed;
}

void HalvoraApplication::revokeFhcloudAccess()
{
    FhcloudTokenStore *store = tokenStore();
    if (!store) {
        // Signed out all the same: nothing of either account stays stored.
        FhCredentialStore credentials;
        credentials.removeEntry(QLatin1String(FhcloudTexts::makerTokenEntry));
        credentials.removeEntry(QLatin1String(FhcloudTexts::cloudTokenEntry));
        return;
    }
    store->revokeFhcloudAccess();
    // The cloud account's tokens go too; a refresh would store them again.
    if (FhcloudAuth *auth = cloudAuth().data()) {
        auth->setRefreshToken(QString(), true);
        auth->setAccessToken(QString(), true);
        auth->setAccessToken(QString(), false);
    }
}

// ---- files the desktop hands the program --------------------------------------

void HalvoraApplication::addWindowHandle(FhProjectWindowHandle *window)
{
    if (window && !m_windowHandles.contains(window))
        m_windowHandles.append(window);
}

void HalvoraApplication::removeWindowHandle(FhProjectWindowHandle *window)
{
    m_windowHandles.removeAll(window);
    if (m_mainWindow == window)
        m_mainWindow = nullptr;
}

FhProjectWindowHandle *HalvoraApplication::handleOf(DlgPanoMainWindow *window) const
{
    for (const auto &adapter : m_windowAdapters)
        if (window && adapter->window() == window)
            return adapter.get();
    return nullptr;
}

void HalvoraApplication::bringToFront()
{
    QWidget *window = m_mainWindow ? m_mainWindow->windowWidget() : nullptr;
    if (!window)
        return;
    window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->activateWindow();
    window->raise();
}

FhProjectWindowHandle *HalvoraApplication::newProjectWindowHandle(const QString &fileName, bool show)
{
    if (!m_windowFactory)
        return handleOf(newPanoramaWindow(fileName, show));
    FhProjectWindowHandle *window = m_windowFactory(fileName, show);
    addWindowHandle(window);
    if (window && !m_mainWindow)
        m_mainWindow = window;
    return window;
}

bool HalvoraApplication::event(QEvent *event)
{
    try {
        if (event->type() == QEvent::FileOpen) {
            m_noWelcome = true;
            const QString fileName = static_cast<QFileOpenEvent *>(event)->file();
            FileOpenRequest request{supportedImageSuffixes(), QFileInfo(fileName).suffix().toLower(), fileName};
            // Answered after the platform's delivery is over.
            QTimer::singleShot(fileOpenDelayMs, [request] {
                if (HalvoraApplication *application = HalvoraApplication::instance())
                    application->handleFileOpen(request);
            });
            return true;
        }
        if (event->type() == QEvent::ApplicationStateChange)
            m_pendingFiles.clear(); // a burst of file-open events has ended
        return FhApplication::event(event);
    } catch (...) {
        qDebug() << "CException";
        return false;
    }
}

void HalvoraApplication::handleFileOpen(const FileOpenRequest &request)
{
    FhProjectWindowHandle *target = m_windowHandles.contains(m_mainWindow) ? m_mainWindow : nullptr;
    for (FhProjectWindowHandle *window : std::as_const(m_windowHandles))
        if (window->windowWidget() && window->windowWidget()->isActiveWindow())
            target = window;

    if (target && request.imageSuffixes.contains(request.suffix)) {
        if (m_pendingFiles.contains(request.fileName))
            return;
        FhPanoProjectController *controller = target->projectController();
        if (!controller)
            return;
        controller->nodeImport().addNodesFromFiles({request.fileName}, FhProgressSPtr(), false);
        const HlvPanoramaProjectSPtr project = controller->project();
        if (!project || project->nodeCount() == 0)
            return;
        const FhPanoramaNodeSPtr node = project->nodeAt(project->nodeCount() - 1);
        FhPanoramaImageBackend *backend = FhPanoramaImageBackend::instance();
        if (node && backend && backend->panoramaType(*node) == cubeFacesType) {
            const QStringList faces = node->cubeFaceFilenames(request.fileName, true);
            // The other five faces of the same drop arrive as events of their own.
            if (faces.size() > 5)
                for (const QString &face : faces) {
                    QString expanded = node->expandFilename(face, false);
                    // Compared with the names of the next events, which are absolute.
                    if (QFileInfo(expanded).isRelative())
                        expanded = QFileInfo(request.fileName).absoluteDir().filePath(expanded);
                    if (!m_pendingFiles.contains(expanded)) // a name may fit more than one scheme
                        m_pendingFiles.append(expanded);
                }
        }
        return;
    }
    if (target && target->isUntouched()) {
        target->openFileByType(request.fileName, QString());
        return;
    }
    newProjectWindowHandle(request.fileName, true);
}

// ---- cloud sign-in set-up --------------------------------------------------------

void HalvoraApplication::setupFhcloudApi()
{
    if (cloudAuth())
        return;
    ensureHelpServer();
    cloudApi() = QSharedPointer<FhcloudApi>(new FhcloudApi);
    auto *serverWindow = qobject_cast<FhWebServerDialog *>(webServerWindow().data());
    cloudAuth() = QSharedPointer<FhcloudAuth>(new FhcloudAuth(serverWindow ? serverWindow->server() : nullptr));
    // "Restart Server" replaces the server: the sign-in's redirect takes the
    // window's current one. The window is held by a guard of the locator's
    // own, which stays valid while the sign-in is deleted at exit.
    if (serverWindow) {
        const QPointer<FhWebServerDialog> window(serverWindow);
        cloudAuth()->setServerLocator([window]() -> FhHttpServer * { return window ? window->server() : nullptr; });
    }
    // The token store keeps the refresh tokens in the credential store and
    // moves those earlier versions left in the settings there.
    delete m_tokenStore;
    m_tokenStore = new FhcloudTokenStore(cloudAuth().data(), this);
    m_tokenStoreAuth = cloudAuth().data();
    m_tokenStore->loadTokens();
}

QSharedPointer<FhAsyncProgress> HalvoraApplication::signInCloudWithMakerAccount()
{
    FhAsyncProgressSPtr handle(new FhAsyncProgress);
    FhcloudAuth *auth = cloudAuth().data();
    if (!auth) {
        handle->finish(false);
        return handle;
    }
    FhAsyncProgressSPtr exchange = auth->exchangeMakerToken();
    FhAsyncProgress *raw = exchange.data();
    connect(raw, &FhAsyncProgress::finished, this,
            [raw, handle](bool success) { finishMakerTokenExchange(raw, success, handle); });
    return handle;
}

void HalvoraApplication::finishMakerTokenExchange(FhAsyncProgress *exchange, bool success,
                                                  const QSharedPointer<FhAsyncProgress> &handle)
{
    FhcloudAuth *auth = cloudAuth().data();
    const QJsonObject object = success && exchange ? exchange->resultJson().object() : QJsonObject();
    const QString token = object.value(QLatin1String("token")).toString();
    const QString refresh = object.value(QLatin1String("refreshToken")).toString();
    // Only a complete answer changes the tokens: a refresh token without its
    // access token would replace a working one by a sign-in that failed.
    if (!auth || token.isEmpty()) {
        handle->finish(false);
        return;
    }
    if (!refresh.isEmpty())
        auth->setRefreshToken(refresh, true);
    auth->setAccessToken(token, true);
    emit auth->fhcloudAuthenticated();
    handle->finish(true);
}
