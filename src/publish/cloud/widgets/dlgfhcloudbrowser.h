#pragma once
// DlgFhcloudBrowser: the modeless window listing the cloud projects of the
// current cloud account, with a name filter, the account choice, the
// dashboard, and per project: open, share, delete, connect the tour to it or
// disconnect it. Tour changes go through the project controller, so they are
// undoable. Its status bar shows the connection state and the storage used.
// Closing it only hides it. Handlers of late replies touch the dialog only
// while it exists.

#include "fhcloudaccount.h"
#include "hlvpanoramaproject.h"

#include <QDialog>
#include <QModelIndex>
#include <QNetworkReply>
#include <QPointer>
#include <QStringList>
#include <QWeakPointer>

#include <functional>

class CloudStorageProgress;
class FhcloudApi;
class FhcloudProjectModel;
class FhPanoProjectController;
class QComboBox;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTreeView;
class WaitingSpinnerWidget;

class DlgFhcloudBrowser : public QDialog
{
    Q_OBJECT
public:
    // login: opens the cloud sign-in modally (the application's openCloudLogin).
    using Login = std::function<bool()>;
    DlgFhcloudBrowser(QSharedPointer<FhPanoProjectController> controller, FhcloudApi *api, Login login,
                      QWidget *parent = nullptr);
    ~DlgFhcloudBrowser() override;

    void updateTableModel();
    FhcloudProjectModel *tableModel() const { return model; }

    WaitingSpinnerWidget *spinner = nullptr;
    QWeakPointer<FhPanoProjectController> controller;
    QWeakPointer<HlvPanoramaProject> project;
    QTreeView *treeView = nullptr;
    FhcloudProjectModel *model = nullptr;
    QLineEdit *filterEdit = nullptr;
    QPushButton *refreshButton = nullptr;
    QPushButton *dashboardButton = nullptr;
    QComboBox *accountBox = nullptr;
    QStatusBar *statusBar = nullptr;
    CloudStorageProgress *storageProgress = nullptr;

public slots:
    void listPhotos();
    void listPhotosComplete();
    bool deletePhoto(QString id);
    void cbAccountChanged();
    void accountsUpdated();
    void currentAccountChanged(FhcloudAccountSPtr account);
    void accountLimitsUpdated(FhcloudAccountSPtr account);
    void filterChanged(QString v);
    void photoDoubleClicked(QModelIndex index);
    void showContextMenu(QPoint pos);
    void openAccountInBrowser();
    void fhcloudConnected();
    void fernhollowConnected();
    void fhcloudRevoked();
    void apiError(QNetworkReply::NetworkError code, QString message, QString detail);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void setSignedIn(bool signedIn);
    void disconnectFrom(const QString &id);

    QPointer<FhcloudApi> m_api;
    Login m_login;
    // Texts of the error boxes open now: the same failure of another request
    // meanwhile (the lists of one refresh) opens no second box.
    QStringList m_openErrors;
};
