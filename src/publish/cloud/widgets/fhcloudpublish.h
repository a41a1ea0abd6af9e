#pragma once
// FhcloudPublish: one publishing run of an HTML5 output to the cloud. It
// makes sure the user is signed in and has a current account, confirms in
// the publish dialog when the tour is not linked yet, creates or updates
// the cloud project, links the tour to it, asks which files the service
// holds, uploads the new and changed ones (8 at a time, 3 attempts each),
// then invalidates the service's caches and opens the published tour.
// The run has no parent and deletes itself when it is over, also when it
// stops early, so a further publish request can start a new run at once.

#include "fhcloudaccount.h"
#include "fhprogress.h"
#include "hlvpanoramaproject.h"

#include <QDateTime>
#include <QDir>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QWeakPointer>

#include <functional>
#include <memory>

class FhAsyncProgressDialog;
class FhcloudApi;
class FhPanoProjectController;
class FhPublishDialog;
class HlvConfigPanoramaOutputItem;
class QWidget;

class FhcloudPublish : public QObject
{
    Q_OBJECT
public:
    // Opens the cloud sign-in modally; true when a cloud access token exists
    // once it closed (the application's openCloudLogin).
    using Login = std::function<bool()>;

    struct RemoteFileInfo {
        qint64 size = 0;
        QDateTime lastModified;
    };
    using RemoteFiles = QMap<QString, RemoteFileInfo>;

    FhcloudPublish(QSharedPointer<FhPanoProjectController> controller, QWidget *parentWidget, FhcloudApi *api,
                   Login login);
    ~FhcloudPublish() override;

    // The output dock's publish request for an HTML5 output: while a run of
    // the same project is going (also while its start check waits) brings
    // that run's window forward and returns it; else (also when the last
    // run is over and only its last box is open) starts a new run. Returns
    // the run started or raised, null for an output of another kind.
    static FhcloudPublish *request(QSharedPointer<FhPanoProjectController> controller, QWidget *parentWidget,
                                   HlvConfigPanoramaOutputItem *output, FhcloudApi *api, Login login);
    // The run the last request started, while it exists.
    static FhcloudPublish *lastRun();
    // How long after a publish its public address opens, in ms (1000): the
    // service renews its cache meanwhile. Tests set it shorter.
    static void setAddressDelay(int ms);

    void start(HlvConfigPanoramaOutputItem *output);
    void requestAccounts();
    void showDialog();
    // The publish dialog or the progress window, whichever is shown.
    void raiseWindow();

    HlvPanoramaProjectSPtr project() const;
    QDir outputFolder() const;
    HlvConfigPanoramaOutputItem *outputItem() const { return output.data(); }
    FhPublishDialog *publishDialog() const { return dialog.data(); }
    // The progress window while files are being sent.
    FhAsyncProgressDialog *progressDialog() const;

    // Present on the service with a later time than the local file and the
    // same size.
    static bool isUnchanged(const QString &absolutePath, const QString &relativePath, const RemoteFiles &remote);

protected slots:
    void publishCofirmed();
    void publishReject();

private:
    struct Run;
    struct TileSet;
    using RunPtr = std::shared_ptr<Run>;

    void projectStored(RunPtr run, FhAsyncProgress *handle, bool success, FhcloudAccountSPtr account);
    void reportStoreFailure(int status, const QString &reason, const QString &details);
    // The one "Publishing failed" box: the reason, the network layer's words under details.
    void reportFailure(const QString &reason, const QString &details);
    // The next cloud sign-in starts a new run of the same output, once this
    // one is gone (a run that is itself such a new run waits for none).
    void awaitSignIn();
    void queueUploads(RunPtr run, FhAsyncProgress *query);
    bool queueFile(RunPtr run, const QString &file, const std::function<void(bool)> &done);
    void takeSlot(RunPtr run);
    void sendUpload(RunPtr run, const QString &absolutePath, const QString &relativePath, int attempt,
                    std::function<void(bool)> done);
    void finishTileSet(RunPtr run, std::shared_ptr<TileSet> set, bool slotHeld);
    void endOfRun(RunPtr run);
    // The run's edge for one step: whatever it throws fails the run, said
    // in one sentence with its other failures.
    void guardedStep(RunPtr run, const std::function<void()> &step);
    // Stops a run that has nothing more to do.
    void stop();

    QWeakPointer<FhPanoProjectController> controller;
    QWidget *parentWidget = nullptr;
    QPointer<HlvConfigPanoramaOutputItem> output;
    QPointer<FhPublishDialog> dialog;

    QPointer<FhcloudApi> m_api;
    Login m_login;
    RunPtr m_run;
    bool m_ended = false;     // over, only waiting to be deleted
    bool m_restarted = false; // started again after a sign-in
    bool m_signInExpired = false; // the service refused the sign-in it had
};
