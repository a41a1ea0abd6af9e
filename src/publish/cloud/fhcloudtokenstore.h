#pragma once
// FhcloudTokenStore: keeps the two refresh tokens of the sign-in object in
// the credential store ("fhcloud/refresh_token" for the maker account,
// "fhcloud/refresh_token_fhcloud" for the cloud) and loads them back, moving
// the scrambled values of earlier versions out of the settings. The
// application object owns one beside the sign-in object and routes its
// slots here. Access tokens are never stored.

#include "fhprogress.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include "fhcloudlegacytokens.h"

class FhcloudAuth;

class FhcloudTokenStore : public QObject
{
    Q_OBJECT
public:
    // Connects the sign-in object's signals to the slots below.
    explicit FhcloudTokenStore(FhcloudAuth *auth, QObject *parent = nullptr);
    ~FhcloudTokenStore() override;

    // Puts the stored refresh tokens into the sign-in object; a legacy
    // settings value is moved into the credential store first.
    void loadTokens();

    // The exchange continuation: trades the maker access token for the
    // cloud tokens and emits fhcloudAuthenticated; the handle finishes with
    // success only when a cloud access token came back.
    FhAsyncProgressSPtr requestFhcloudToken();

public slots:
    void fernhollowConnected();
    void fhcloudConnected();
    void fernhollowRevoked();
    void fhcloudRevoked();
    // Removes both entries, revokes the maker token and forgets it, and ends
    // the cloud session at the service through the API object (Log Out).
    void revokeFhcloudAccess();

private:
    void loadEntry(const char *entry, bool cloud);
    QPointer<FhcloudAuth> m_auth;
};
