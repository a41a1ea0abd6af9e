#include "halvoraapplication.h"

#include "fhbuildinfo.h"
#include "fhbuiltincontent.h"
#include "fhdefaultshortcuts.h"
#include "fhmakerdomain.h"
#include "fhmessageboxasker.h"
#include "fhresources.h"
#include "fhsettingsrepair.h"
#include "fhtilecache.h"
#include "dialogsettings.h"
#include "fhcloudapi.h"
#include "fhcloudauth.h"
#include "fhcloudtokenstore.h"
#include "fhimagereaderwriter.h"
#include "fhpanoprojectcontroller.h"
#include "fhpanoramaimagebackend.h"
#include "fhpanoramanode.h"
#include "fhwebserverdialog.h"
#include "hlvpanoramaproject.h"

#include <QFileOpenEvent>
#include <QJsonObject>
#include <QTimer>

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFontDatabase>
#include <QLockFile>
#include <QSettings>

namespace {

HalvoraApplication *g_application = nullptr;
QPointer<DialogSettings> g_settingsDialog;

constexpr int cubeFacesType = 2;
constexpr int fileOpenDelayMs = 10;

constexpr char symbolFont[] = ":/resources/Symbola.ttf";
constexpr char lockFileName[] = "/Halvora.lock";
constexpr char includeVersionKey[] = "settingsfile/includeversion";

} // namespace

HalvoraApplication::HalvoraApplication(int &argc, char **argv)
    : FhApplication(argc, argv)
{
    g_application = this;
    initHalvoraResources();
    // Boxes the start-up shows (the image cache, crash recovery) need an
    // answer from a person; a handler installed earlier stays in charge.
    m_ownsAsker = FhMessageBoxAsker::installIfUnset();

    setOrganizationName(QString::fromLatin1(FhBuildInfo::organizationName));
    setOrganizationDomain(makerDomain());
    setApplicationName(QString::fromLatin1(FhBuildInfo::applicationName));
    setApplicationVersion(QString::fromLatin1(FhBuildInfo::version));
    // Before the first setting is read: "general/..." values of the last run
    // come back under their own names.
    FhSettingsRepair::repairNativeSettings();

    // Only tried, with timeout 0, when a project window is created.
    m_lockFile = new QLockFile(QDir::tempPath() + QLatin1String(lockFileName));

    if (QSettings().value(QLatin1String(includeVersionKey), false).toBool())
        setOrganizationDomain(QStringLiteral("v%1.").arg(applicationVersion()) + makerDomain());

    setupLanguage();
    setupResources();
    setupShortcuts();
    setupTheme();
    m_symbolFontId = QFontDatabase::addApplicationFont(QString::fromLatin1(symbolFont));
    installEventFilter(new FhDisableWheelOnControls(this));

    FhTileCache::cleanOldTempFiles();
    FhTileCache &cache = FhTileCache::instance();
    if (!cache.createGlobalTempFile()) {
        FhAsker::critical(tr("Image Cache"),
                          tr("The image cache file '%1' cannot be created!\nPlease select a different directory for "
                             "the image cache in the settings!")
                              .arg(cache.swapFileName()));
    }
    cache.setUnloadImages(QSettings().value(QLatin1String(FhTileCacheKeys::cacheUnloadImages), 0).toBool());

    installSkinsTemplates();
    readLocalConfig();
}

HalvoraApplication::~HalvoraApplication()
{
    delete m_lockFile;
    m_lockFile = nullptr;
    if (m_ownsAsker)
        FhAsker::setHandler({});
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

void HalvoraApplication::versionCheck(bool automatic)
{
    // The feed reader and its dialog listen here.
    emit versionCheckRequested(automatic);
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

void HalvoraApplication::checkRestoreBackupSkin(QString &filename, QString &backupSkinFile, bool &backupSkin)
{
    if (offerSkinBackup(filename, backupSkinFile))
        backupSkin = true;
}

void HalvoraApplication::addWindow(FhProjectWindowHandle *window)
{
    if (window && !m_windows.contains(window))
        m_windows.append(window);
}

void HalvoraApplication::removeWindow(FhProjectWindowHandle *window)
{
    m_windows.removeAll(window);
    if (m_mainWindow == window)
        clearMainWindow();
}

void HalvoraApplication::clearMainWindow()
{
    m_mainWindow = nullptr;
    qDebug() << "mainWindow cleared";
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

FhProjectWindowHandle *HalvoraApplication::newPanoramaWindow(const QString &fileName, bool show)
{
    if (!m_windowFactory)
        return nullptr;
    FhProjectWindowHandle *window = m_windowFactory(fileName, show);
    addWindow(window);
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
    FhProjectWindowHandle *target = m_windows.contains(m_mainWindow) ? m_mainWindow : nullptr;
    for (FhProjectWindowHandle *window : std::as_const(m_windows))
        if (window->windowWidget() && window->windowWidget()->isActiveWindow())
            target = window;

    if (target && request.imageSuffixes.contains(request.suffix)) {
        if (m_pendingFiles.contains(request.fileName))
            return;
        FhPanoProjectController *controller = target->projectController();
        if (!controller)
            return;
        controller->addNodesFromFiles({request.fileName}, FhProgressSPtr(), false);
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
    newPanoramaWindow(request.fileName, true);
}

void HalvoraApplication::setupFhcloudApi()
{
    if (cloudAuth())
        return;
    ensureHelpServer();
    cloudApi() = QSharedPointer<FhcloudApi>(new FhcloudApi);
    auto *serverWindow = qobject_cast<FhWebServerDialog *>(webServerWindow().data());
    cloudAuth() = QSharedPointer<FhcloudAuth>(new FhcloudAuth(serverWindow ? serverWindow->server() : nullptr));
    // The token store keeps the refresh tokens in the credential store and
    // moves those earlier versions left in the settings there.
    m_tokenStore = new FhcloudTokenStore(cloudAuth().data(), this);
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
