// The dock's frame: widgets, connections, the accounts and the sign-in, the
// error box, a newly loaded project and the timer.

#include "dockwidgetstreetview.h"

#include "dlgstreetviewbrowser.h"
#include "fhapplicationservices.h"
#include "fhasker.h"
#include "fhasyncprogressdialog.h"
#include "fhdockcontext.h"
#include "fhdockfactory.h"
#include "fhcredentialstore.h"
#include "fhgoogleconfig.h"
#include "fhhttpserver.h"
#include "fhiconlabels.h"
#include "fhiconpixmap.h"
#include "fhpanoprojectcontroller.h"
#include "fhsettings.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvpanoramaproject.h"
#include "streetviewlevelstabel.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QTimerEvent>
#include <QVBoxLayout>

namespace {
// Holds an empty function until setWebServerLocator is called, so callers test it before calling
// it, and test the server it returns as well.
std::function<FhHttpServer *()> &serverLocator()
{
    static std::function<FhHttpServer *()> locator;
    return locator;
}

// Reading, writing and removing an account's entry go through this one name, so the three stay in
// step. An id of 12 gives google_oauth/12.
QString credentialName(const QString &id) { return QStringLiteral("google_oauth/") + id; }

// Without the application services the answer is false, which means the larger icons.
bool smallIcons()
{
    FhApplicationServices *services = FhApplicationServices::instance();
    return services && services->useSmallIcons();
}

// An empty tool tip is not set at all; the browser button is made that way in buildWidgets.
QPushButton *iconButton(QWidget *parent, const QString &icon, const QString &toolTip, int size,
                        const QString &name)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    button->setIcon(QIcon(icon));
    button->setIconSize(QSize(size, size));
    if (!toolTip.isEmpty())
        button->setToolTip(toolTip);
    return button;
}
} // namespace

void DockWidgetStreetView::setWebServerLocator(std::function<FhHttpServer *()> locator)
{
    // The locator is shared by the docks of this class and is asked again at each use, so a dock
    // that exists already also sees the new one.
    serverLocator() = std::move(locator);
}

void DockWidgetStreetView::registerDock()
{
    FhDockFactory::registerDock(QStringLiteral("streetview"), [](FhDockContext &context) -> FhDockWidget * {
        auto *dock = new DockWidgetStreetView(context.dockController(), context.dockWindow());
        // The lambda below keeps this pointer, so the context must outlive the connection. The
        // dock window is its context object, so it ends with that window.
        FhDockContext *window = &context;
        connect(dock, &DockWidgetStreetView::signalMapPickPlaceMode, context.dockWindow(),
                [window] { window->slotMapPickPlaceMode(); });
        // Joined here and not in the constructor, so it applies to docks built through the
        // factory.
        connect(dock, &QDockWidget::visibilityChanged, dock, &DockWidgetStreetView::slotVisibilityChanged);
        return dock;
    });
}

DockWidgetStreetView::DockWidgetStreetView(QSharedPointer<FhPanoProjectController> controller, QWidget *parent)
    : FhPanoDockWidget(controller, tr("Google Street View"), QStringLiteral(":/images/Toolbar_Streetview.png"), parent)
{
    setObjectName(QStringLiteral("dockWidgetStreetView"));
    m_runs = new QObject(this);
    // There may be no server yet. The provider set below lets the sign-in client ask for one
    // later, and slotGrantAccess looks it up once more before it starts.
    FhHttpServer *server = serverLocator() ? serverLocator()() : nullptr;
    m_oauth.reset(new FhGoogleOAuth(server));
    m_oauth->setServerProvider([]() { return serverLocator() ? serverLocator()() : nullptr; });
    // The scope is a list separated by spaces: openid, profile, and the Street View one built from
    // the configured API base. The first two go with the name and picture shown for an account.
    const QUrl scopeUrl = FhGoogleConfig::endpoint(FhGoogleConfig::apiBase(), QStringLiteral("/auth/streetviewpublish"));
    m_oauth->setScope(QStringLiteral("openid profile ") + scopeUrl.toString());
    m_oauth->setClientSecret(FhGoogleConfig::clientSecret());
    m_oauth->setClientId(FhGoogleConfig::clientId());
    // The places client shares the HTTP client of m_oauth, and m_api takes both, so the three are
    // made in this order. They must also precede buildWidgets, which passes m_api and m_places to
    // the links table.
    m_places.reset(new FhGooglePlacesApi(m_oauth->client()));
    m_places->setApiKey(FhSettings::value(FhSettingKeys::general::google_api_key));
    m_api.reset(new FhGoogleStreetViewApi(m_oauth, m_places));

    // The order counts: connectSignals uses the widgets that buildWidgets makes, and loadAccounts
    // may start a token refresh whose results arrive through those connections.
    buildWidgets();
    connectSignals();
    loadAccounts();
    // A project opened before the dock was first shown keeps its place cache.
    loadCachedPlaces();

    // The timer ticks about ten times a second, while m_refreshClock measures the longer interval
    // between the token checks in timerEvent.
    m_refreshClock.start();
    startTimer(100, Qt::CoarseTimer);
    updateStreetview();
    transferShareLinksToProject();
}

DockWidgetStreetView::~DockWidgetStreetView()
{
    // Goes first, while the clients and widgets still exist, and is nulled so that nothing later
    // in the destructor can use it.
    delete m_runs;
    m_runs = nullptr;
    // Another holder may keep the clients, and their replies, going past the
    // dock: none of their signals reaches it once it is going.
    for (QObject *client : {static_cast<QObject *>(m_api.get()), static_cast<QObject *>(m_oauth.get()),
                            static_cast<QObject *>(m_places.get())}) {
        if (client)
            client->disconnect(this);
    }
    // The browser window is hidden at once, and its deletion is left to the event loop.
    if (m_browser) {
        m_browser->close();
        m_browser->deleteLater();
    }
    m_api->cancelWaits();
    FhSettings::remove(FhSettingKeys::google_oauth::refreshToken);
    FhSettings::remove(FhSettingKeys::google_oauth::refreshTokens_7);
    // Accounts were written as they arrived and removed as they were revoked;
    // only the last active one is this window's to say, so another window's
    // accounts are never touched here.
    const QString handle = currentTokenHandle();
    // Stays empty when nobody is signed in or no account has the current handle. On the next start
    // loadAccounts then finds no such id and falls back to the first entry of the combo box.
    QString lastActive;
    for (auto it = m_accounts.constBegin(); it != m_accounts.constEnd(); ++it)
        if (!handle.isEmpty() && it.value()->tokenHandle == handle)
            lastActive = it.key();
    FhSettings::setValue(FhSettingKeys::google_oauth::lastActiveId, lastActive);
    // The map holds plain pointers that the dock owns, so they are deleted here, after the loop
    // above has read them.
    qDeleteAll(m_accounts);
    m_accounts.clear();
    delete m_progressDialog;
}

// The handle is the scrambled form of the refresh token, and it ties an account, its combo entry
// and the current sign-in together. Signed out, it is empty; callers test for that, because an
// account stored without a handle would otherwise match.
QString DockWidgetStreetView::currentTokenHandle() const
{
    return m_oauth->refreshToken().isEmpty() ? QString() : m_oauth->scrambledRefreshToken();
}

// ------------------------------------------------------------------ widgets

void DockWidgetStreetView::buildWidgets()
{
    // Small icons make the main buttons 24 pixels, otherwise they are 32; the account row stays at
    // 24 either way.
    const bool small = smallIcons();
    const int b = small ? 24 : 32;
    const bool dark = FhSettings::value(FhSettingKeys::general::darktheme);
    // Named after the icon and not the theme: a dark theme takes the light drawings, for example
    // photos_light.png.
    const QString variant = dark ? QStringLiteral("light") : QStringLiteral("dark");

    auto *scroll = new QScrollArea(this);
    // Lets the grid take the width of the dock instead of staying at its size hint.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto *content = new QWidget(scroll);
    auto *grid = new QGridLayout(content);
    scroll->setWidget(content);
    setWidget(scroll);
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);

    // Row 0: accounts.
    grid->addWidget(new QLabel(tr("Accounts:"), content), 0, 0);
    auto *accountsBox = new QGroupBox(content);
    auto *accountsRow = new QHBoxLayout(accountsBox);
    m_accountCombo = new QComboBox(accountsBox);
    m_accountCombo->setObjectName(QStringLiteral("accountCombo"));
    m_accountCombo->setIconSize(small ? QSize(20, 20) : QSize(28, 28));
    m_accountCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    accountsRow->addWidget(m_accountCombo);
    accountsRow->addSpacing(15);
    m_grantButton = iconButton(accountsBox, QStringLiteral(":/images/access_grant.png"),
                               tr("Grant access to Google account"), 24, QStringLiteral("grantButton"));
    m_revokeButton = iconButton(accountsBox, QStringLiteral(":/images/access_revoke.png"), tr("Revoke access"), 24,
                                QStringLiteral("revokeButton"));
    m_viewAccountButton = iconButton(accountsBox, QStringLiteral(":/images/actions/openinbrowser.png"),
                                     tr("Open account in browser"), 24, QStringLiteral("viewAccountButton"));
    // Enabled by profileUpdated, once an account id is known from which the page address can be
    // made.
    m_viewAccountButton->setEnabled(false);
    accountsRow->addWidget(m_grantButton);
    accountsRow->addWidget(m_revokeButton);
    accountsRow->addWidget(m_viewAccountButton);
    accountsRow->addStretch();
    grid->addWidget(accountsBox, 0, 1);
    // Row 1 holds no widget; its minimum height is the gap between the rows around it. Rows 3, 5,
    // 8, 11 and 13 work the same way, so a new line of widgets should not take one of these
    // numbers.
    grid->setRowMinimumHeight(1, 10);

    // Row 2: browser and totals.
    grid->addWidget(new QLabel(tr("Street View Browser:"), content), 2, 0);
    auto *browserRow = new QHBoxLayout;
    m_browserButton = iconButton(content, QStringLiteral(":/images/cloud_browser.png"), QString(), b,
                                 QStringLiteral("browserButton"));
    browserRow->addWidget(m_browserButton);
    browserRow->addSpacing(15);
    auto *photosIcon = new QLabel(content);
    photosIcon->setToolTip(tr("Total Photos"));
    photosIcon->setPixmap(iconPixmapFromFile(this, QStringLiteral(":/images/photos_%1.png").arg(variant), QSize(20, 20)));
    browserRow->addWidget(photosIcon);
    m_photoCountLabel = new QLabel(QStringLiteral("0"), content);
    m_photoCountLabel->setObjectName(QStringLiteral("photoCount"));
    browserRow->addWidget(m_photoCountLabel);
    browserRow->addSpacing(5);
    // Made once and used twice, for the total here and for the single photo in row 10.
    const QPixmap viewsPixmap =
        iconPixmapFromFile(this, QStringLiteral(":/images/views_%1.png").arg(variant), QSize(20, 20));
    auto *viewsIcon = new QLabel(content);
    viewsIcon->setToolTip(tr("Total Views"));
    viewsIcon->setPixmap(viewsPixmap);
    browserRow->addWidget(viewsIcon);
    m_viewCountLabel = new QLabel(QStringLiteral("0"), content);
    m_viewCountLabel->setObjectName(QStringLiteral("viewCount"));
    browserRow->addWidget(m_viewCountLabel);
    browserRow->addStretch();
    grid->addLayout(browserRow, 2, 1);
    grid->setRowMinimumHeight(3, 10);

    // Row 4: the project.
    grid->addWidget(new QLabel(tr("Project:"), content), 4, 0);
    auto *projectRow = new QHBoxLayout;
    m_projectUploadButton = iconButton(content, QStringLiteral(":/images/cloud_upload.png"),
                                       tr("Upload project to Street View."), b, QStringLiteral("projectUploadButton"));
    m_projectRemoveButton = iconButton(content, QStringLiteral(":/images/cloud_delete.png"),
                                       tr("Remove project from Street View."), b, QStringLiteral("projectRemoveButton"));
    projectRow->addWidget(m_projectUploadButton);
    projectRow->addWidget(m_projectRemoveButton);
    projectRow->addSpacing(20);
    projectRow->addStretch();
    grid->addLayout(projectRow, 4, 1);
    grid->setRowMinimumHeight(5, 10);

    // Row 6: levels.
    grid->addWidget(new QLabel(tr("Levels:"), content), 6, 0, Qt::AlignTop);
    // The parent given here is provisional: adding the table to the grid moves it under the
    // content widget, so it scrolls with the rest.
    m_levelsTable = new StreetViewLevelsTabel(controller(), this);
    grid->addWidget(m_levelsTable, 6, 1);
    auto *line = new QFrame(content);
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(15);
    // Spans one row and both columns, as the heading in row 9 does.
    grid->addWidget(line, 7, 0, 1, 2);
    grid->setRowMinimumHeight(8, 5);
    grid->addWidget(new QLabel(tr("Current Panorama:"), content), 9, 0, 1, 2);

    // Row 10: the current node's photo.
    grid->addWidget(new QLabel(tr("Online Status:"), content), 10, 0);
    auto *statusRow = new QHBoxLayout;
    m_statusLabel = new FhClickLabel(content);
    m_statusLabel->setObjectName(QStringLiteral("statusLabel"));
    // Without this policy the label would not emit customContextMenuRequested, to which
    // connectSignals attaches the status menu.
    m_statusLabel->setContextMenuPolicy(Qt::CustomContextMenu);
    statusRow->addWidget(m_statusLabel);
    auto *photoViewsIcon = new QLabel(content);
    photoViewsIcon->setToolTip(tr("Views for this photo"));
    photoViewsIcon->setPixmap(viewsPixmap);
    statusRow->addWidget(photoViewsIcon);
    m_photoViewsLabel = new QLabel(QStringLiteral("-"), content);
    m_photoViewsLabel->setObjectName(QStringLiteral("photoViews"));
    // Keeps the buttons to the right from shifting when the dash gives way to a number of up to a
    // few digits.
    m_photoViewsLabel->setMinimumWidth(50);
    statusRow->addWidget(m_photoViewsLabel);
    statusRow->addSpacing(15);
    m_downloadOneButton = iconButton(content, QStringLiteral(":/images/cloud_download.png"),
                                     tr("Update current panorama from Street View."), b, QStringLiteral("downloadOneButton"));
    m_uploadOneButton = iconButton(content, QStringLiteral(":/images/cloud_upload.png"),
                                   tr("Upload current panorama to Street View."), b, QStringLiteral("uploadOneButton"));
    m_deleteOneButton = iconButton(content, QStringLiteral(":/images/cloud_delete.png"),
                                   tr("Remove current panorama from Street View."), b, QStringLiteral("deleteOneButton"));
    m_openPanoramaButton = iconButton(content, QStringLiteral(":/images/actions/openinbrowser.png"),
                                      tr("Open panorama in browser."), b, QStringLiteral("openPanoramaButton"));
    statusRow->addWidget(m_downloadOneButton);
    statusRow->addWidget(m_uploadOneButton);
    statusRow->addWidget(m_deleteOneButton);
    statusRow->addWidget(m_openPanoramaButton);
    statusRow->addStretch();
    grid->addLayout(statusRow, 10, 1);
    grid->setRowMinimumHeight(11, 5);

    // Row 12: places.
    grid->addWidget(new QLabel(tr("Place:"), content), 12, 0, Qt::AlignVCenter);
    auto *placeColumn = new QVBoxLayout;
    auto *placeButtons = new QHBoxLayout;
    m_addPlaceButton = iconButton(content, QStringLiteral(":/images/actions/add.png"), tr("Add Place"), 16,
                                  QStringLiteral("addPlaceButton"));
    m_pickPlaceButton = iconButton(content, QStringLiteral(":/images/actions/search.png"),
                                   tr("Pick Place from Google Maps"), 16, QStringLiteral("pickPlaceButton"));
    placeButtons->addWidget(m_addPlaceButton);
    placeButtons->addWidget(m_pickPlaceButton);
    placeButtons->addStretch();
    placeColumn->addLayout(placeButtons);
    // Left empty here; it is a column of its own so that the place entries can change without
    // touching the buttons above it.
    m_placeList = new QVBoxLayout;
    placeColumn->addLayout(m_placeList);
    grid->addLayout(placeColumn, 12, 1);
    grid->setRowMinimumHeight(13, 15);

    // Row 14: external links.
    grid->addWidget(new QLabel(tr("External Links:"), content), 14, 0, Qt::AlignTop);
    m_linksTable = new ExternalLinksTable(controller(), m_api, m_places, this);
    grid->addWidget(m_linksTable, 14, 1);
    // Row 15 is empty and takes the spare height, which holds the rows above it together at the
    // top.
    grid->setRowStretch(15, 2);
}

void DockWidgetStreetView::connectSignals()
{
    // This signal also fires when the code changes the current entry. Where that must not start
    // another token refresh, the combo box is blocked with a QSignalBlocker;
    // panoramaProjectChanged leaves it open on purpose of switching accounts.
    connect(m_accountCombo, &QComboBox::currentIndexChanged, this, &DockWidgetStreetView::slotAccountSelected);
    connect(m_grantButton, &QPushButton::clicked, this, &DockWidgetStreetView::slotGrantAccess);
    connect(m_revokeButton, &QPushButton::clicked, this, &DockWidgetStreetView::slotRevokeAccess);
    connect(m_viewAccountButton, &QPushButton::clicked, this, &DockWidgetStreetView::slotViewAccount);
    connect(m_browserButton, &QPushButton::clicked, this, &DockWidgetStreetView::browseStreetview);
    connect(m_projectUploadButton, &QPushButton::clicked, this, &DockWidgetStreetView::exportToStreetviewClicked);
    connect(m_projectRemoveButton, &QPushButton::clicked, this, &DockWidgetStreetView::removeFromStreetview);
    connect(m_levelsTable, &StreetViewLevelsTabel::signalAddLevel, this, &DockWidgetStreetView::slotAddLevel);
    connect(m_levelsTable, &StreetViewLevelsTabel::signalModifyLevel, this, &DockWidgetStreetView::slotModifyLevel);
    connect(m_levelsTable, &StreetViewLevelsTabel::signalRemoveLevel, this, &DockWidgetStreetView::slotRemoveLevel);
    // The undo brackets go straight from the table to the controller, so that the level changes
    // made between them can form one undo step. Without a controller they are not connected.
    if (QSharedPointer<FhPanoProjectController> c = controller()) {
        connect(m_levelsTable, &StreetViewLevelsTabel::signalBeginUndoMacro, c.get(),
                &FhPanoProjectController::slotBeginUndoMacro);
        connect(m_levelsTable, &StreetViewLevelsTabel::signalEndUndoMacro, c.get(),
                &FhPanoProjectController::slotEndUndoMacro);
    }
    connect(m_statusLabel, &QWidget::customContextMenuRequested, this, &DockWidgetStreetView::showStatusContextMenu);
    connect(m_statusLabel, &FhClickLabel::mouseDoubleClick, this, &DockWidgetStreetView::showCurrentPhotoId);
    connect(m_downloadOneButton, &QPushButton::clicked, this, &DockWidgetStreetView::slotDownloadOne);
    connect(m_uploadOneButton, &QPushButton::clicked, this, &DockWidgetStreetView::slotUploadOne);
    connect(m_deleteOneButton, &QPushButton::clicked, this, &DockWidgetStreetView::slotDeleteOne);
    connect(m_openPanoramaButton, &QPushButton::clicked, this, &DockWidgetStreetView::showOnStreetview);
    // clicked carries a bool, so a lambda stands between and passes an empty place id in its
    // stead.
    connect(m_addPlaceButton, &QPushButton::clicked, this, [this]() { addEditPlaceIdClicked(QString()); });
    connect(m_pickPlaceButton, &QPushButton::clicked, this, &DockWidgetStreetView::pickPlaceIdClicked);

    // The three clients report to the same slot, which lets apiError suppress a repeated message
    // whichever of them sends it.
    connect(m_oauth.get(), &FhGoogleOAuth::requestError, this, &DockWidgetStreetView::apiError);
    connect(m_places.get(), &FhGooglePlacesApi::requestError, this, &DockWidgetStreetView::apiError);
    connect(m_api.get(), &FhGoogleStreetViewApi::requestError, this, &DockWidgetStreetView::apiError);
    connect(m_api.get(), &FhGoogleStreetViewApi::deletePhotoComplete, this,
            &DockWidgetStreetView::slotDeletePhotoComplete);
    // Must stay ahead of the connection from authenticated to updateProfileInformation further
    // down. Slots run in the order they were connected, so the combo box has its entry for the new
    // handle before the profile is asked for, and profileUpdated can find it.
    connect(m_oauth.get(), &FhGoogleOAuth::authenticated, this, &DockWidgetStreetView::authenticated);
    connect(m_oauth.get(), &FhGoogleOAuth::revoked, this, &DockWidgetStreetView::revoked);
    connect(m_api.get(), &FhGoogleStreetViewApi::photoListChanged, this, &DockWidgetStreetView::slotPhotoListChanged);
    connect(m_api.get(), &FhGoogleStreetViewApi::requestPhotosProgress, this,
            &DockWidgetStreetView::slotRequestPhotosProgress);
    connect(m_api.get(), &FhGoogleStreetViewApi::photoIdChanged, this, &DockWidgetStreetView::slotPhotoIdChanged);
    connect(m_oauth.get(), &FhGoogleOAuth::authenticated, m_oauth.get(), &FhGoogleOAuth::updateProfileInformation);
    // A refresh may have switched to another account, so the profile is fetched again, just as
    // after a sign-in. The answer comes back through profileUpdated and profilePhotoUpdated.
    connect(m_oauth.get(), &FhGoogleOAuth::refreshed, m_oauth.get(), &FhGoogleOAuth::updateProfileInformation);
    connect(m_oauth.get(), &FhGoogleOAuth::profileUpdated, this, &DockWidgetStreetView::profileUpdated);
    connect(m_oauth.get(), &FhGoogleOAuth::profilePhotoUpdated, this, &DockWidgetStreetView::profilePhotoUpdated);

    // Joined to the project that exists when the dock is built. The place cache is written before
    // a save so that it goes into the file, and read again after a load.
    if (HlvPanoramaProjectSPtr p = project()) {
        connect(p.get(), &HlvPanoramaProject::panoramaProjectInitialized, this,
                &DockWidgetStreetView::panoramaProjectChanged);
        connect(p.get(), &HlvPanoramaProject::beforeSave, this, &DockWidgetStreetView::saveCachedPlaces);
        connect(p.get(), &HlvPanoramaProject::afterLoad, this, &DockWidgetStreetView::loadCachedPlaces);
        connect(p.get(), &HlvPanoramaProject::afterCurrentNodeChanged, this, &DockWidgetStreetView::updateStreetview);
        connect(p.get(), &HlvPanoramaProject::streetviewDataChanged, this, &DockWidgetStreetView::updateStreetview);
    }
}

// ----------------------------------------------------------------- accounts

void DockWidgetStreetView::loadAccounts()
{
    // Builds the accounts from two sources, name and picture from the settings and the token
    // handle from the credential store, then fills the combo box and starts signing in the account
    // last used.
    FhCredentialStore store;
    for (const QString &id : FhSettings::groups(FhSettingKeys::google_oauth::accounts)) {
        auto *account = new StreetViewAccount;
        account->name = FhSettings::value(FhSettingKeys::google_oauth::accountName(id));
        account->photo = FhSettings::value(FhSettingKeys::google_oauth::accountPhoto(id));
        account->tokenHandle = store.readEntry(credentialName(id));
        if (account->tokenHandle.isEmpty() && FhSettings::contains(FhSettingKeys::google_oauth::accountToken(id))) {
            // Older versions kept the handle in the settings: move it once.
            account->tokenHandle = FhSettings::value(FhSettingKeys::google_oauth::accountToken(id));
            // The handle is written to the credential store before the key in the settings is
            // removed. The next start finds the entry there, so this branch is not taken again.
            store.writeEntry(credentialName(id), account->tokenHandle);
            FhSettings::remove(FhSettingKeys::google_oauth::accountToken(id));
        }
        // Deleting a null pointer does nothing, so this matters just for an id that is loaded a
        // second time: its old account would leak when insert replaces the pointer.
        delete m_accounts.value(id);
        m_accounts.insert(id, account);
    }

    // The first addItem on an empty combo box makes that entry current. Unblocked, this would run
    // slotAccountSelected and refresh a token before the last active account is chosen below.
    const QSignalBlocker blocker(m_accountCombo);
    for (const StreetViewAccount *account : std::as_const(m_accounts))
        m_accountCombo->addItem(QIcon(iconPixmap(this, account->photo, QSize(50, 50))), account->name,
                                account->tokenHandle);
    // With an unknown or empty last id, the entry that became current while filling is used. With
    // two accounts stored and no last id, that is the first one added.
    const QString lastActive = FhSettings::value(FhSettingKeys::google_oauth::lastActiveId);
    QString handle;
    if (m_accounts.contains(lastActive)) {
        handle = m_accounts.value(lastActive)->tokenHandle;
        m_accountCombo->setCurrentIndex(comboIndexOfHandle(handle));
    } else if (m_accountCombo->count() > 0) {
        handle = m_accountCombo->currentData().toString();
    }
    // One refresh for the chosen account, started by hand since the signals of the combo box are
    // blocked. No accounts, or one without a handle, means no sign-in at start.
    if (!handle.isEmpty()) {
        m_oauth->setScrambledRefreshToken(handle);
        m_oauth->refreshAccessToken(false);
    }
}

// Called as soon as a name or a picture arrives, so no saving is needed when the dock closes.
void DockWidgetStreetView::storeAccount(const QString &id)
{
    const StreetViewAccount *account = m_accounts.value(id);
    if (!account)
        return;
    FhSettings::setValue(FhSettingKeys::google_oauth::accountName(id), account->name);
    // A profile usually has its name before its picture. Skipping a null picture or an empty
    // handle keeps what was stored earlier instead of overwriting it.
    if (!account->photo.isNull())
        FhSettings::setValue(FhSettingKeys::google_oauth::accountPhoto(id), account->photo);
    if (!account->tokenHandle.isEmpty())
        FhCredentialStore().writeEntry(credentialName(id), account->tokenHandle);
}

// Clears both places that storeAccount writes to. The entry in m_accounts is not touched; revoked
// has erased it before the call.
void DockWidgetStreetView::forgetAccount(const QString &id)
{
    FhSettings::remove(FhSettingKeys::google_oauth::accounts(id));
    FhCredentialStore().removeEntry(credentialName(id));
}

// Gives the first match, or -1 if no entry has the handle. Entries are found by handle and not by
// position, since they are added and removed while the dock runs.
int DockWidgetStreetView::comboIndexOfHandle(const QString &handle) const
{
    for (int i = 0; i < m_accountCombo->count(); ++i)
        if (m_accountCombo->itemData(i).toString() == handle)
            return i;
    return -1;
}

void DockWidgetStreetView::slotGrantAccess()
{
    // With Alt held, a refresh token is entered directly, which needs no web server. Cancelling,
    // an empty text or the token already in use changes nothing. No combo entry is added here;
    // profileUpdated does that when the profile arrives.
    if (QApplication::keyboardModifiers() & Qt::AltModifier) {
        bool ok = false;
        FhAsker::TextRequest request{tr("Google Street View Access"), tr("Refresh Token:"), QString(), {}, 0};
        request.password = true;
        QString token;
        ok = FhAsker::askText(request, token);
        if (ok && !token.isEmpty() && token != m_oauth->refreshToken()) {
            m_oauth->setRefreshToken(token);
            m_oauth->refreshAccessToken(false);
        }
        return;
    }
    // Looked up afresh, as the server may have been started or replaced since the dock was built.
    // The sign-in relies on it, so one that is missing or not listening ends the attempt with a
    // message.
    FhHttpServer *server = serverLocator() ? serverLocator()() : nullptr;
    if (!server || !server->isListening()) {
        FhAsker::critical(tr("Integrated Web Server"),
                          tr("Web Server is not running. Please activate the Integrated Web Server for the "
                             "authentification process!"));
        return;
    }
    m_oauth->setServer(server);
    m_oauth->grant();
}

void DockWidgetStreetView::slotRevokeAccess()
{
    // Remembered before the request, because revoked runs later, when the current handle may no
    // longer be that of the account being revoked.
    m_revocationHandle = currentTokenHandle();
    m_oauth->revoke();
}

void DockWidgetStreetView::slotViewAccount()
{
    if (!m_accountUrl.isEmpty())
        QDesktopServices::openUrl(QUrl(m_accountUrl));
}

void DockWidgetStreetView::slotAccountSelected()
{
    // An empty combo box has no current data, which reads as an empty string, so nothing is
    // refreshed then. Otherwise the refresh leads through the refreshed signal to a new profile
    // request, and profileUpdated brings the rest of the dock up to date.
    const QString handle = m_accountCombo->currentData().toString();
    if (handle.isEmpty())
        return;
    m_oauth->setScrambledRefreshToken(handle);
    m_oauth->refreshAccessToken(false);
}

// For the id 12 the path ends in contrib/12/photos. slotViewAccount opens the result, and does
// nothing while it is empty.
void DockWidgetStreetView::setAccountUrl(QString id)
{
    QUrl url(QStringLiteral("https://www.google.com"));
    url.setPath(QStringLiteral("/maps/contrib/%1/photos").arg(id));
    m_accountUrl = url.toString();
}

void DockWidgetStreetView::authenticated()
{
    // The sign-in took place in the web browser, so the application's window is brought back to
    // the front. The first main window found is enough.
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->inherits("QMainWindow")) {
            top->activateWindow();
            top->raise();
            break;
        }
    }
    // The new token is already the active one, so selecting its entry must not set off another
    // refresh. The entry has no name or icon yet; its handle lets profileUpdated and
    // profilePhotoUpdated find it and fill them in.
    const QSignalBlocker blocker(m_accountCombo);
    m_accountCombo->addItem(QIcon(), QString(), m_oauth->scrambledRefreshToken());
    m_accountCombo->setCurrentIndex(m_accountCombo->count() - 1);
}

void DockWidgetStreetView::revoked()
{
    for (auto it = m_accounts.begin(); it != m_accounts.end(); ++it) {
        if (!m_revocationHandle.isEmpty() && it.value()->tokenHandle == m_revocationHandle) {
            // Copied because the key is gone once the entry is erased, while forgetAccount still
            // needs it. erase also invalidates the iterator, which is why the loop is left right
            // after.
            const QString id = it.key();
            delete it.value();
            m_accounts.erase(it);
            forgetAccount(id);
            break;
        }
    }
    // Cleared so that a later revoked signal that did not start in slotRevokeAccess cannot match
    // this account's handle again.
    m_revocationHandle.clear();
    if (m_accountCombo->currentIndex() >= 0) {
        // The combo may report the change of its current item more than
        // once; the remaining account is switched to exactly once.
        {
            const QSignalBlocker blocker(m_accountCombo);
            m_accountCombo->removeItem(m_accountCombo->currentIndex());
        }
        // Called by hand because the signals were blocked during the removal. If the combo box is
        // now empty, it returns without doing anything.
        slotAccountSelected();
    }
    // Read after the removal, so this is the account that took over. With A and B listed and A
    // revoked, B becomes current, is refreshed once, and its address is set. With A alone the
    // handle is empty, the loop is skipped, and the address and its button are reset.
    const QString handle = m_accountCombo->currentData().toString();
    QString id;
    for (auto it = m_accounts.constBegin(); it != m_accounts.constEnd() && !handle.isEmpty(); ++it)
        if (it.value()->tokenHandle == handle) {
            id = it.key();
            break;
        }
    if (!id.isEmpty()) {
        setAccountUrl(id);
    } else {
        m_accountUrl.clear();
        m_viewAccountButton->setEnabled(false);
    }
    updateStreetview();
}

void DockWidgetStreetView::profileUpdated(QString id, QString name)
{
    // An empty id means there is no profile to file; the display and the share links are still
    // updated below.
    if (!id.isEmpty()) {
        const QString handle = currentTokenHandle();
        // An account that signs in again keeps its record and gets the new name and handle, so its
        // picture survives until a new one arrives.
        StreetViewAccount *account = m_accounts.value(id);
        if (!account) {
            account = new StreetViewAccount;
            m_accounts.insert(id, account);
        }
        account->name = name;
        account->tokenHandle = handle;
        // After a sign-in in the browser, authenticated has already added the entry. After a token
        // typed in by hand there is none, so index is -1 and an entry is added here, blocked
        // because that token is already in use.
        int index = comboIndexOfHandle(handle);
        if (index < 0) {
            const QSignalBlocker blocker(m_accountCombo);
            m_accountCombo->addItem(QIcon(), QString(), handle);
            index = m_accountCombo->count() - 1;
            m_accountCombo->setCurrentIndex(index);
        }
        m_accountCombo->setItemText(index, name);
        setAccountUrl(id);
        m_viewAccountButton->setEnabled(true);
        // Stored once the name and handle are both set, as storeAccount writes the account as it
        // stands.
        storeAccount(id);
    }
    updateStreetview();
    transferShareLinksToProject();
}

void DockWidgetStreetView::profilePhotoUpdated(QImage img)
{
    // The picture comes without an id, so its account is found through the current handle. When
    // nobody is signed in the handle is empty and no account is changed.
    const QString handle = currentTokenHandle();
    for (auto it = m_accounts.begin(); it != m_accounts.end(); ++it) {
        if (!handle.isEmpty() && it.value()->tokenHandle == handle) {
            it.value()->photo = img;
            storeAccount(it.key());
            break;
        }
    }
    const int index = comboIndexOfHandle(handle);
    if (index >= 0)
        m_accountCombo->setItemIcon(index, QIcon(iconPixmap(this, img, QSize(50, 50))));
    // After a revocation nobody is signed in: nothing to list then.
    if (m_api->photoCount() == 0 && !m_oauth->userId().isEmpty())
        m_api->requestPhotos();
}

void DockWidgetStreetView::apiError(QNetworkReply::NetworkError code, QString message, QString detail)
{
    // One box per failure, while it is open: the other requests of one run
    // that fail the same way meanwhile add none.
    if (m_openErrors.contains(message))
        return;
    // Added before the box opens, since the same failure can arrive again while the user is still
    // reading it.
    m_openErrors.append(message);
    // An expired sign-in offers one button, to sign in again.
    const bool offerGrant = code == QNetworkReply::AuthenticationRequiredError;
    // The box waits for an answer while events go on, and the dock can be destroyed in that time.
    // The guard then turns null, and no member may be touched after the call.
    QPointer<DockWidgetStreetView> guard(this);
    const bool grant = FhAsker::serviceError(tr("Street View Error"), message, detail, offerGrant);
    if (!guard)
        return;
    // Once the box is closed the same message may be shown again, so a failure that comes back
    // later is not swallowed.
    m_openErrors.removeOne(message);
    if (grant)
        m_api->grant();
}

void DockWidgetStreetView::panoramaProjectChanged()
{
    HlvPanoramaProjectSPtr p = project();
    if (!p)
        return;
    FhPanoramaNodeSPtr master = p->masterNode();
    // The account the project belongs to is kept in the output settings of its master node; a
    // project without that node or its configuration counts as having none.
    const QString accountId = master && master->config() ? master->config()->output()->googleAccountId() : QString();
    if (!accountId.isEmpty() && m_accounts.contains(accountId)) {
        const int index = comboIndexOfHandle(m_accounts.value(accountId)->tokenHandle);
        // Not blocked, unlike the other changes to this combo box: a new current entry is meant to
        // run slotAccountSelected, which signs in with the project's account. If the entry is
        // current already, no signal comes and nothing is refreshed.
        if (index >= 0)
            m_accountCombo->setCurrentIndex(index);
    }
    updateStreetview();
    transferShareLinksToProject();
    // The photo list may not have arrived yet, so the check is just marked as due here and
    // timerEvent carries it out when the list is there.
    m_missingPhotoCheckPending = true;
    m_connectedPhotosChecked = false;
}

void DockWidgetStreetView::slotVisibilityChanged(bool visible)
{
    if (visible)
        updateStreetview();
}

void DockWidgetStreetView::timerEvent(QTimerEvent *event)
{
    Q_UNUSED(event);
    // 300000 milliseconds are five minutes. The clock is restarted just when the check runs, so a
    // dock hidden for longer makes it on the first tick after it is shown again, provided somebody
    // is signed in.
    if (isVisible() && !m_oauth->refreshToken().isEmpty() && m_refreshClock.elapsed() > 300000) {
        m_refreshClock.restart();
        m_oauth->refreshIfExpiring(900, true);
    }
    HlvPanoramaProjectSPtr p = project();
    // Tried again on each tick until the project, its master node with a configuration, and at
    // least one listed photo are present.
    if (!m_missingPhotoCheckPending || !p || !p->masterNode() || !p->masterNode()->config() ||
        m_api->photoCount() == 0)
        return;
    // Cleared before the accounts are compared, so the check is made once per loaded project,
    // whatever its outcome.
    m_missingPhotoCheckPending = false;
    // The list belongs to the account signed in. For a project of another account its photos would
    // all look missing, so no comparison is made.
    if (p->masterNode()->config()->output()->googleAccountId() != m_oauth->userId())
        return;
    // Collects photo ids that nodes refer to but the list lacks. With nodes holding no id, a and
    // b, and a list containing a, just b is requested; nodes without an id were not uploaded or
    // linked and are skipped.
    QStringList missing;
    for (const FhPanoramaNodeSPtr &node : p->nodeList()) {
        const QString id = node->streetviewPhotoId();
        if (!id.isEmpty() && !m_api->photoById(id))
            missing << id;
    }
    // Nothing is requested when the list covers the whole project.
    if (!missing.isEmpty())
        m_api->batchGetPhotos(missing, true);
}
