#pragma once
// DockWidgetStreetView: the "Google Street View" panel of a project window.
// Owns the window's Google sign-in, Street View client and Places client
// (shared, so the tables and dialogs it opens may hold them too), lists the
// known accounts, uploads the tour or one node, shows and edits the current
// node's photo, places and external links, and the project's levels. The
// accounts' names and pictures live in the settings group
// "google_oauth/accounts", their token handles in the credential store.

#include "fhdockcalls.h"
#include "fhgoogleoauth.h"
#include "fhgoogleplacesapi.h"
#include "fhgooglestreetviewapi.h"
#include "fhpanodockwidget.h"
#include "fhpanoramanode.h"
#include "fhprogress.h"

#include <QElapsedTimer>
#include <QImage>
#include <QMap>
#include <QNetworkReply>
#include <QPointer>
#include <QSemaphore>
#include <QStringList>

#include <functional>
#include <memory>

class DlgStreetViewBrowser;
class ExternalLinksTable;
class FhAsyncProgressDialog;
class FhClickLabel;
class FhHttpServer;
class FhPanoProjectController;
class FhStreetViewPhoto;
#include "hlvconfigpanoramastreetviewproject.h"
class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;
class StreetViewLevelsTabel;

struct StreetViewAccount
{
    QString tokenHandle;
    QString name;
    QImage photo;
};

class DockWidgetStreetView : public FhPanoDockWidget, public FhStreetViewDockCalls
{
    Q_OBJECT
public:
    DockWidgetStreetView(QSharedPointer<FhPanoProjectController> controller, QWidget *parent);
    ~DockWidgetStreetView() override;

    // The built-in web server whose loopback address receives the sign-in;
    // the application hands over its web server window's plain server.
    static void setWebServerLocator(std::function<FhHttpServer *()> locator);
    // Declares the dock's kind and maker to the project window's dock factory.
    static void registerDock();

    QSharedPointer<FhGoogleOAuth> oauth() const { return m_oauth; }
    QSharedPointer<FhGoogleStreetViewApi> streetViewApi() const { return m_api; }
    QSharedPointer<FhGooglePlacesApi> placesApi() const { return m_places; }
    QString currentTokenHandle() const;
    QStringList accountIds() const { return m_accounts.keys(); }
    QString accountUrl() const { return m_accountUrl; }
    FhAsyncProgressDialog *progressDialog() const { return m_progressDialog; }
    // The pause between the uploads and their metadata (the service needs
    // time to take new photos in); tests shorten it.
    int metadataWaitMs() const { return m_metadataWaitMs; }
    void setMetadataWaitMs(int ms) { m_metadataWaitMs = ms; }
    // What the last upload or metadata run could not do, until it is shown.
    QStringList runErrors() const { return m_runErrors; }
    QStringList lastRunErrors() const { return m_lastRunErrors; }

    // Widgets, for the window and its tests.
    QComboBox *accountCombo() const { return m_accountCombo; }
    QPushButton *grantButton() const { return m_grantButton; }
    QPushButton *revokeButton() const { return m_revokeButton; }
    QPushButton *viewAccountButton() const { return m_viewAccountButton; }
    QPushButton *browserButton() const { return m_browserButton; }
    QPushButton *projectUploadButton() const { return m_projectUploadButton; }
    QPushButton *projectRemoveButton() const { return m_projectRemoveButton; }
    QPushButton *openPanoramaButton() const { return m_openPanoramaButton; }
    QPushButton *uploadOneButton() const { return m_uploadOneButton; }
    QPushButton *downloadOneButton() const { return m_downloadOneButton; }
    QPushButton *deleteOneButton() const { return m_deleteOneButton; }
    QPushButton *addPlaceButton() const { return m_addPlaceButton; }
    QPushButton *pickPlaceButton() const { return m_pickPlaceButton; }
    FhClickLabel *statusLabel() const { return m_statusLabel; }
    QLabel *photoCountLabel() const { return m_photoCountLabel; }
    QLabel *viewCountLabel() const { return m_viewCountLabel; }
    QLabel *photoViewsLabel() const { return m_photoViewsLabel; }
    StreetViewLevelsTabel *levelsTable() const { return m_levelsTable; }
    ExternalLinksTable *externalLinksTable() const { return m_linksTable; }
    QVBoxLayout *placeList() const { return m_placeList; }
    DlgStreetViewBrowser *photoBrowser() const;

    // Node data into a photo record (position, heading, time, places, level).
    static void fillPhotoFromNode(FhStreetViewPhoto *photo, const FhPanoramaNodeSPtr &node);

signals:
    void signalMapPickPlaceMode();

public slots:
    void updateStreetview();
    void transferShareLinksToProject() override;
    void slotVisibilityChanged(bool visible);
    void exportToStreetviewClicked();
    void exportToStreetview(QStringList uploadNodeList, bool singleNode);
    void exportToStreetview(QStringList uploadNodeList) { exportToStreetview(uploadNodeList, false); }
    void exportPreCheck();
    void exportCheck();
    void showOnStreetview();
    void removeFromStreetview();
    void browseStreetview();
    void addEditPlaceIdClicked(QString placeId);
    void addEditPlaceIdClicked() { addEditPlaceIdClicked(QString()); }
    void pickPlaceIdClicked();
    void slotAddEditPlaceId(QString placeId, FhGooglePlaceSPtr details);
    void slotRemovePlaceId(QString placeId);
    void slotCopyPlaceId(QString placeId);
    void slotMovePlaceIdUp(QString placeId);
    void slotMovePlaceIdDown(QString placeId);
    void slotDownloadOne();
    void slotUploadOne();
    void slotDeleteOne();
    void slotAddLevel(QString tag, QString title, double levelIndex);
    void slotModifyLevel(QString oldTag, QString tag, QString title, double levelIndex);
    void slotRemoveLevel(HlvConfigPanoramaStreetviewLevel *levelCfg);
    void slotGrantAccess();
    void slotRevokeAccess();
    void slotViewAccount();
    void slotAccountSelected();
    void authenticated();
    void slotDeletePhotoComplete(QString photoId);
    void slotPhotoListChanged();
    void slotRequestPhotosProgress(int photoCnt, int viewCnt);
    void revoked();
    void apiError(QNetworkReply::NetworkError code, QString message, QString detail);
    void profileUpdated(QString id, QString name);
    void setAccountUrl(QString id);
    void profilePhotoUpdated(QImage img);
    void slotPhotoIdChanged(QString oldPhotoId, QString newPhotoId);
    void updateMetadataInStreetView(QString singlePhotoId);
    void updateMetadataInStreetView() { updateMetadataInStreetView(QString()); }
    void panoramaProjectChanged();
    void showCurrentPhotoId();
    void showStatusContextMenu(QPoint pos);
    void loadCachedPlaces();
    void saveCachedPlaces();
    void saveAfterUpload();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    void buildWidgets();
    void connectSignals();
    void loadAccounts();
    // One account's settings and credential store entry, written at once so
    // that several windows never overwrite each other's accounts.
    void storeAccount(const QString &id);
    void forgetAccount(const QString &id);
    int comboIndexOfHandle(const QString &handle) const;
    void setPhotoIdEverywhere(const QString &oldPhotoId, const QString &newPhotoId);
    void ensureProgressDialog(const QString &label, int maximum);
    void updateMetadataBatch(QStringList photoIds, FhAsyncProgressSPtr overall);
    void uploadFinished(bool success, const FhAsyncProgress &upload, FhPanoramaNodeSPtr node,
                        QSharedPointer<FhStreetViewPhoto> photo, double pan, std::shared_ptr<QSemaphore> permits,
                        QImage preview);
    void uploadRunFinished(bool singleNode, QSharedPointer<FhStreetViewPhoto> shared);
    void rebuildPlaceRows(const FhPanoramaNodeSPtr &node);
    // details: what the run's box folds out for it (the service's answer).
    // A node's error (nodeId given) is listed at the node's place in the run,
    // whenever its upload ends; the run's own after them, as they come.
    void addRunError(const QString &error, const QString &details = QString(), const QString &nodeId = QString());
    void showRunErrors();
    void clearRunErrors();

    // Context of the callbacks of the network runs (sign-in refresh, photo
    // list, uploads, metadata). It goes first in the destructor: a run whose
    // progress ends while the members and children go (the network's
    // teardown, another holder of the client) no longer reaches the dock.
    QObject *m_runs = nullptr;
    QSharedPointer<FhGoogleStreetViewApi> m_api;
    QSharedPointer<FhGoogleOAuth> m_oauth;
    QSharedPointer<FhGooglePlacesApi> m_places;
    QPointer<DlgStreetViewBrowser> m_browser;
    QComboBox *m_accountCombo = nullptr;
    QPushButton *m_grantButton = nullptr;
    QPushButton *m_revokeButton = nullptr;
    QPushButton *m_viewAccountButton = nullptr;
    QLabel *m_photoCountLabel = nullptr;
    QLabel *m_viewCountLabel = nullptr;
    QPushButton *m_projectUploadButton = nullptr;
    QPushButton *m_openPanoramaButton = nullptr;
    QPushButton *m_projectRemoveButton = nullptr;
    QPushButton *m_browserButton = nullptr;
    FhClickLabel *m_statusLabel = nullptr;
    QLabel *m_photoViewsLabel = nullptr;
    QPushButton *m_uploadOneButton = nullptr;
    QPushButton *m_downloadOneButton = nullptr;
    QPushButton *m_deleteOneButton = nullptr;
    QPushButton *m_addPlaceButton = nullptr;
    QPushButton *m_pickPlaceButton = nullptr;
    StreetViewLevelsTabel *m_levelsTable = nullptr;
    QVBoxLayout *m_placeList = nullptr;
    ExternalLinksTable *m_linksTable = nullptr;
    bool m_missingPhotoCheckPending = true;
    bool m_connectedPhotosChecked = false;
    QString m_revocationHandle;
    QString m_accountUrl;
    QMap<QString, StreetViewAccount *> m_accounts;
    QElapsedTimer m_refreshClock;
    FhAsyncProgressDialog *m_progressDialog = nullptr;
    QPointer<QWidget> m_editedPlaceItem;
    QStringList m_runErrors;
    QList<int> m_runErrorPlaces; // of each of m_runErrors
    QStringList m_runErrorDetails;
    QList<int> m_runErrorDetailPlaces;
    QStringList m_runNodes; // of the upload run under way, in its order
    int m_runPhotosMade = 0; // by the upload run under way
    int m_metadataWaitMs = 30000;
    QStringList m_lastRunErrors;
    QStringList m_openErrors; // texts of the error boxes open now
};
