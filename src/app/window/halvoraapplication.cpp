#include "halvoraapplication.h"

#include "fhbuildinfo.h"
#include "fhbuiltincontent.h"
#include "fhdefaultshortcuts.h"
#include "fhmakerdomain.h"
#include "fhmessageboxasker.h"
#include "fhresources.h"
#include "fhsettingsrepair.h"
#include "fhtilecache.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFontDatabase>
#include <QLockFile>
#include <QSettings>

namespace {

HalvoraApplication *g_application = nullptr;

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
