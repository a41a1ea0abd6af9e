#pragma once
// FhcloudApi: what the program knows of the signed-in user's cloud hosting:
// the accounts, the current and default account, the user name and the
// projects of the current account, and the REST operations on them. Every
// request goes through the sign-in object's request layer (FhcloudAuth) and
// returns a handle, null when there is no sign-in object. The loopback
// routes read the current account on a connection thread: it is set under
// the sign-in object's mutex. Lives on the GUI thread.

#include "fhcloudaccount.h"
#include "fhcloudproject.h"
#include "fhprogress.h"
#include "hlvpanoramaproject.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QStringList>

class FhcloudAuth;

class FhcloudApi : public QObject
{
    Q_OBJECT
public:
    FhcloudApi();
    ~FhcloudApi() override;

    // Wired by FhcloudAuth::setCloudApi.
    void setAuth(FhcloudAuth *auth);
    FhcloudAuth *auth() const { return m_auth.data(); }

    FhAsyncProgressSPtr requestUserInfo();
    FhAsyncProgressSPtr loadUserInfo();
    FhAsyncProgressSPtr requestAccountLimits(FhcloudAccountSPtr account);
    FhAsyncProgressSPtr updateSubscription(FhcloudAccountSPtr account);
    FhAsyncProgressSPtr requestFileInfo(const QString &projectId, const QStringList &files);
    FhAsyncProgressSPtr addProject(FhcloudAccountSPtr account, HlvPanoramaProjectSPtr project, const QString &folder);
    FhAsyncProgressSPtr updateProject(HlvPanoramaProjectSPtr project);
    FhAsyncProgressSPtr invalidateProject(HlvPanoramaProjectSPtr project);
    FhAsyncProgressSPtr updateProjectStats(HlvPanoramaProjectSPtr project);
    FhAsyncProgressSPtr updateProjectStats(const QString &projectId);
    FhAsyncProgressSPtr deleteProject(const QString &projectId);
    // remotePath: the file's path in the output, "/" separated.
    FhAsyncProgressSPtr uploadFile(const QString &localPath, const QString &remotePath, HlvPanoramaProjectSPtr project);
    FhAsyncProgressSPtr requestPreviewImage(const QString &projectId);
    void logout();
    void setCurrentAccount(FhcloudAccountSPtr account);
    FhcloudAccountSPtr accountById(const QString &id) const;
    static QJsonObject projectJson(HlvPanoramaProjectSPtr project);

    // Members in the order the object keeps them.
    QString userName;
    FhcloudAccountSPtr defaultAccount;
    FhcloudAccountSPtr currentAccount; // written under the sign-in object's mutex
    QMap<QString, FhcloudProjectSPtr> projects;
    QList<FhcloudAccountSPtr> accounts;

signals:
    void projectsUpdated();
    void accountsUpdated();
    void accountLimitUpdated(FhcloudAccountSPtr account);
    void currentAccountChanged(FhcloudAccountSPtr account);
    void updateSub();

public slots:
    FhAsyncProgressSPtr requestProjectList();
    FhAsyncProgressSPtr requestAccountList();

protected slots:
    void slotUpdateSub();

private:
    void mergeAccounts(bool success, const QJsonDocument &answer);
    void mergeProjects(bool success, const QJsonDocument &answer);
    void readLimits(FhcloudAccountSPtr account, bool success, const QJsonDocument &answer);
    void assignCurrentAccount(FhcloudAccountSPtr account);
    QString cloudIdOf(const HlvPanoramaProjectSPtr &project) const;

    QPointer<FhcloudAuth> m_auth;
};
