#include "dlgfhcloudbrowser.h"

#include "cloudstorageprogress.h"
#include "fhasker.h"
#include "fhasyncprogressdialog.h"
#include "fhcloudapi.h"
#include "fhcloudauth.h"
#include "fhcloudlinks.h"
#include "fhcloudprojectmodel.h"
#include "fhnodelistedits.h"
#include "fhpanoprojectcontroller.h"
#include "fhsettings.h"
#include "fhshareurldialog.h"
#include "waitingspinnerwidget.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmapCache>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace {
constexpr int uploadTimeColumn = 2;
} // namespace

DlgFhcloudBrowser::DlgFhcloudBrowser(QSharedPointer<FhPanoProjectController> controller_, FhcloudApi *api,
                                     Login login, QWidget *parent)
    : QDialog(parent)
    , controller(controller_)
    , m_api(api)
    , m_login(std::move(login))
{
    FhcloudAuth *auth = api ? api->auth() : nullptr;
    if (auth) {
        connect(auth, &FhcloudAuth::fhcloudAuthenticated, this, &DlgFhcloudBrowser::fhcloudConnected);
        connect(auth, &FhcloudAuth::fernhollowAuthenticated, this, &DlgFhcloudBrowser::fernhollowConnected);
        connect(auth, &FhcloudAuth::refreshed, this, &DlgFhcloudBrowser::fernhollowConnected);
        connect(auth, &FhcloudAuth::revoked, this, &DlgFhcloudBrowser::fhcloudRevoked);
        // Signing out of the cloud itself leaves the browser as signed out as
        // losing the maker account does.
        connect(auth, &FhcloudAuth::fhcloudRevoked, this, &DlgFhcloudBrowser::fhcloudRevoked);
        connect(auth, &FhcloudAuth::requestError, this, &DlgFhcloudBrowser::apiError);
    }
    if (api) {
        connect(api, &FhcloudApi::projectsUpdated, this, &DlgFhcloudBrowser::listPhotosComplete);
        connect(api, &FhcloudApi::accountsUpdated, this, &DlgFhcloudBrowser::accountsUpdated);
        connect(api, &FhcloudApi::currentAccountChanged, this, &DlgFhcloudBrowser::currentAccountChanged);
        connect(api, &FhcloudApi::accountLimitUpdated, this, &DlgFhcloudBrowser::accountLimitsUpdated);
    }
    if (controller_)
        project = controller_->project();

    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("Filter:"), this));
    filterEdit = new QLineEdit(this);
    row->addWidget(filterEdit);
    row->addSpacing(16);
    refreshButton = new QPushButton(QIcon(QStringLiteral(":/images/cloud_refresh.png")), tr("Refresh"), this);
    refreshButton->setIconSize(QSize(28, 28));
    refreshButton->setAutoDefault(false);
    row->addWidget(refreshButton);
    row->addStretch();
    row->addWidget(new QLabel(QStringLiteral("Account:"), this));
    accountBox = new QComboBox(this);
    accountBox->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    accountBox->setFixedHeight(refreshButton->sizeHint().height());
    row->addWidget(accountBox);
    dashboardButton = new QPushButton(QIcon(QStringLiteral(":/images/actions/openinbrowser.png")),
                                      QStringLiteral("Cloud Dashboard"), this);
    dashboardButton->setIconSize(QSize(28, 28));
    dashboardButton->setAutoDefault(false);
    row->addWidget(dashboardButton);
    layout->addLayout(row);

    treeView = new QTreeView(this);
    QPalette palette = treeView->palette();
    const bool dark = FhSettings::value(FhSettingKeys::general::darktheme);
    palette.setBrush(QPalette::All, QPalette::AlternateBase, QColor(dark ? "#6f6f6f" : "#f0f0f0"));
    treeView->setPalette(palette);
    treeView->setAllColumnsShowFocus(true);
    treeView->setSortingEnabled(true);
    treeView->setAlternatingRowColors(true);
    treeView->sortByColumn(uploadTimeColumn, Qt::DescendingOrder);
    treeView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    treeView->setSelectionBehavior(QAbstractItemView::SelectRows);
    treeView->setContextMenuPolicy(Qt::CustomContextMenu);
    treeView->setRootIsDecorated(false);
    layout->addWidget(treeView, 10);

    connect(filterEdit, &QLineEdit::textChanged, this, &DlgFhcloudBrowser::filterChanged);
    connect(refreshButton, &QPushButton::clicked, this, &DlgFhcloudBrowser::listPhotos);
    connect(dashboardButton, &QPushButton::clicked, this, &DlgFhcloudBrowser::openAccountInBrowser);
    connect(accountBox, &QComboBox::currentIndexChanged, this, &DlgFhcloudBrowser::cbAccountChanged);
    connect(treeView, &QTreeView::doubleClicked, this, &DlgFhcloudBrowser::photoDoubleClicked);
    connect(treeView, &QTreeView::customContextMenuRequested, this, &DlgFhcloudBrowser::showContextMenu);

    updateTableModel();

    spinner = new WaitingSpinnerWidget(treeView, true, true);
    spinner->setNumberOfLines(12);
    spinner->setLineLength(20);
    spinner->setLineWidth(5);
    spinner->setInnerRadius(15);
    spinner->setRoundness(70);
    spinner->setMinimumTrailOpacity(15);
    spinner->setTrailFadePercentage(70);
    spinner->setRevolutionsPerSecond(1);
    spinner->setColor(QColor(192, 192, 192));

    statusBar = new QStatusBar(this);
    storageProgress = new CloudStorageProgress(true, statusBar);
    statusBar->addPermanentWidget(storageProgress);
    layout->addWidget(statusBar);

    resize(900, 600);
    restoreGeometry(FhSettings::value(FhSettingKeys::fhcloudbrowser::geometry));

    if (auth && auth->hasAccessToken(true)) {
        if (api->currentAccount) {
            accountsUpdated();
            listPhotos();
        } else {
            api->requestAccountList();
        }
    } else {
        setSignedIn(false);
        QPointer<DlgFhcloudBrowser> guard(this);
        QTimer::singleShot(0, this, [guard] {
            if (guard && guard->m_login)
                guard->m_login();
        });
    }
}

DlgFhcloudBrowser::~DlgFhcloudBrowser()
{
    delete model;
}

void DlgFhcloudBrowser::setSignedIn(bool signedIn)
{
    refreshButton->setEnabled(signedIn);
    dashboardButton->setEnabled(signedIn);
}

void DlgFhcloudBrowser::updateTableModel()
{
    delete model;
    model = nullptr;
    QItemSelectionModel *oldSelection = treeView->selectionModel();
    model = new FhcloudProjectModel(m_api.data(), project.toStrongRef());
    treeView->setModel(model);
    delete oldSelection;
    treeView->setUniformRowHeights(true);
    const int widths[] = {160, 250, 200, 100, 100};
    for (int c = 0; c < 5; ++c)
        treeView->setColumnWidth(c, widths[c]);
    treeView->viewport()->update();
}

void DlgFhcloudBrowser::listPhotos()
{
    if (!m_api || !m_api->auth())
        return;
    if (QApplication::keyboardModifiers() & Qt::ShiftModifier)
        QPixmapCache::clear();
    filterEdit->clear();
    const FhAsyncProgressSPtr handle = m_api->requestProjectList();
    if (handle) {
        spinner->start();
        QPointer<DlgFhcloudBrowser> guard(this);
        connect(handle.data(), &FhAsyncProgress::finished, this, [guard](bool) {
            // Thumbnails come in after the list: repaint their column a few times.
            for (int delay : {1000, 3000, 6000, 10000}) {
                QTimer::singleShot(delay, guard.data(), [guard] {
                    if (!guard || !guard->model || guard->model->rowCount() == 0)
                        return;
                    emit guard->model->dataChanged(guard->model->index(0, 0),
                                                   guard->model->index(guard->model->rowCount() - 1, 0));
                });
            }
        });
    }
    if (m_api->currentAccount)
        m_api->requestAccountLimits(m_api->currentAccount);
}

void DlgFhcloudBrowser::listPhotosComplete()
{
    updateTableModel();
    treeView->viewport()->update();
    spinner->stop();
}

void DlgFhcloudBrowser::accountsUpdated()
{
    if (!m_api)
        return;
    const QString remembered =
        m_api->currentAccount ? m_api->currentAccount->id : accountBox->currentData().toString();
    accountBox->clear();
    for (const FhcloudAccountSPtr &account : std::as_const(m_api->accounts)) {
        accountBox->addItem(account->accountLabel, account->id);
        if (account->id == remembered)
            accountBox->setCurrentIndex(accountBox->count() - 1);
    }
}

void DlgFhcloudBrowser::cbAccountChanged()
{
    if (!m_api)
        return;
    const QString id = accountBox->currentData().toString();
    for (const FhcloudAccountSPtr &account : std::as_const(m_api->accounts)) {
        if (account->id == id) {
            m_api->setCurrentAccount(account);
            return;
        }
    }
}

void DlgFhcloudBrowser::currentAccountChanged(FhcloudAccountSPtr account)
{
    listPhotos();
    if (!m_api || !m_api->currentAccount)
        storageProgress->hide();
    if (account && account->id != accountBox->currentData().toString()) {
        const int index = accountBox->findData(account->id, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index >= 0)
            accountBox->setCurrentIndex(index);
    }
}

void DlgFhcloudBrowser::accountLimitsUpdated(FhcloudAccountSPtr account)
{
    if (m_api && account && account == m_api->currentAccount)
        storageProgress->setStorage(account->storageUsage, account->storageLimit);
}

void DlgFhcloudBrowser::filterChanged(QString v)
{
    if (!model)
        return;
    model->filterText = v;
    model->applyFilter();
}

void DlgFhcloudBrowser::photoDoubleClicked(QModelIndex index)
{
    if (!model)
        return;
    const FhcloudProjectSPtr p = model->projectAt(index.row());
    if (p)
        openCloudAddress(p->publicUrl);
}

void DlgFhcloudBrowser::openAccountInBrowser()
{
    if (m_api && m_api->auth())
        m_api->auth()->openDashboard();
}

void DlgFhcloudBrowser::fhcloudConnected()
{
    statusBar->showMessage(tr("Request account list"));
    if (!m_api)
        return;
    const FhAsyncProgressSPtr handle = m_api->requestAccountList();
    if (!handle)
        return;
    QPointer<DlgFhcloudBrowser> guard(this);
    connect(handle.data(), &FhAsyncProgress::finished, this, [guard](bool success) {
        if (!guard || !success)
            return;
        guard->statusBar->showMessage(tr("Connected"));
        guard->setSignedIn(true);
        if (guard->m_api)
            guard->m_api->loadUserInfo();
        guard->listPhotos();
    });
}

void DlgFhcloudBrowser::fernhollowConnected()
{
    statusBar->showMessage(tr("Fernhollow Connected"));
}

void DlgFhcloudBrowser::fhcloudRevoked()
{
    updateTableModel();
    treeView->viewport()->update();
    spinner->stop();
    statusBar->showMessage(tr("Disconnected"));
    setSignedIn(false);
}

void DlgFhcloudBrowser::apiError(QNetworkReply::NetworkError code, QString message, QString detail)
{
    // One box per failure, while it is open.
    if (m_openErrors.contains(message))
        return;
    m_openErrors.append(message);
    // An expired sign-in offers one button, to sign in again.
    const bool offerGrant = code == QNetworkReply::AuthenticationRequiredError;
    QPointer<DlgFhcloudBrowser> guard(this);
    const bool grant = FhAsker::serviceError(tr("Fernhollow Cloud Error"), message, detail, offerGrant);
    if (!guard)
        return;
    m_openErrors.removeOne(message);
    if (grant && m_api && m_api->auth())
        m_api->auth()->startOAuthLogin();
}

void DlgFhcloudBrowser::showContextMenu(QPoint pos)
{
    const HlvPanoramaProjectSPtr tour = project.toStrongRef();
    if (!tour || !model)
        return;
    const QModelIndex index = treeView->indexAt(pos);
    const FhcloudProjectSPtr p = index.isValid() ? model->projectAt(index.row()) : FhcloudProjectSPtr();
    const QString linkedId = tour->fhcloudId();

    QMenu menu(this);
    QAction *open = menu.addAction(tr("Open in Browser"));
    QAction *share = menu.addAction(tr("Share"));
    QAction *remove = menu.addAction(tr("Delete"));
    QAction *connectTo = menu.addAction(tr("Connect to current Project"));
    QAction *disconnectFrom = menu.addAction(tr("Disconnect from Project"));
    open->setEnabled(p && !p->publicUrl.isEmpty());
    connectTo->setEnabled(linkedId.isEmpty());
    disconnectFrom->setEnabled(p && !linkedId.isEmpty() && linkedId == p->id);
    if (!open->isEnabled())
        return;
    const QPoint at = treeView->mapToGlobal(pos) + QPoint(0, treeView->header()->height());
    QAction *chosen = menu.exec(at);
    if (!chosen)
        return;
    if (chosen == open) {
        openCloudAddress(p->publicUrl);
    } else if (chosen == share) {
        showShareUrlDialog(this, p->publicUrl, true);
    } else if (chosen == remove) {
        deletePhoto(p->id);
    } else if (chosen == connectTo) {
        const QSharedPointer<FhPanoProjectController> c = controller.toStrongRef();
        // The rows belong to the current account; without one there is
        // nothing to connect to.
        if (c && m_api && m_api->currentAccount)
            c->nodeListEdits().slotSetFhcloudId(p->id, m_api->currentAccount->id);
    } else if (chosen == disconnectFrom) {
        if (const QSharedPointer<FhPanoProjectController> c = controller.toStrongRef())
            c->nodeListEdits().slotSetFhcloudId(QString(), QString());
    }
}

void DlgFhcloudBrowser::disconnectFrom(const QString &id)
{
    const HlvPanoramaProjectSPtr tour = project.toStrongRef();
    const QSharedPointer<FhPanoProjectController> c = controller.toStrongRef();
    if (tour && c && !id.isEmpty() && tour->fhcloudId() == id)
        c->nodeListEdits().slotSetFhcloudId(QString(), QString());
}

bool DlgFhcloudBrowser::deletePhoto(QString id)
{
    if (FhAsker::question(tr("Delete Project"), tr("Delete project from your cloud account?"),
                          FhAsker::Buttons(FhAsker::Yes) | FhAsker::No, FhAsker::No)
        != FhAsker::Yes)
        return false;
    if (!m_api)
        return false;
    auto *progress = new FhAsyncProgressDialog;
    progress->setParent(this, progress->windowFlags());
    progress->setLabel(tr("Deleting the project from the cloud"));
    progress->show();
    auto *sync = new FhAsyncProgressSync;
    QPointer<DlgFhcloudBrowser> guard(this);
    QPointer<FhAsyncProgressDialog> progressGuard(progress);
    connect(sync, &FhAsyncProgressSync::finished, this, [guard, progressGuard, sync](bool) {
        sync->deleteLater();
        if (progressGuard) {
            progressGuard->hide();
            progressGuard->deleteLater();
        }
        if (guard)
            guard->listPhotos();
    });
    progress->setMaximum(1);
    const FhAsyncProgressSPtr handle = m_api->deleteProject(id);
    if (!handle) {
        sync->deleteLater();
        progress->deleteLater();
        return false;
    }
    // The tour stays linked unless the project is really gone: a refused or
    // failed deletion leaves it on the service.
    connect(handle.data(), &FhAsyncProgress::beforeFinished, this, [guard, handle = handle.data(), id](bool success) {
        if (guard && (success || handle->httpStatus == 404 || handle->httpStatus == 410))
            guard->disconnectFrom(id);
    });
    progress->add(handle);
    sync->add(handle);
    return true;
}

void DlgFhcloudBrowser::closeEvent(QCloseEvent *event)
{
    FhSettings::setValue(FhSettingKeys::fhcloudbrowser::geometry, saveGeometry());
    QDialog::closeEvent(event);
}
