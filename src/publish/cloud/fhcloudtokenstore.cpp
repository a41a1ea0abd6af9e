#include "fhcloudtokenstore.h"

#include "fhcloudapi.h"
#include "fhcloudauth.h"
#include "fhcredentialstore.h"
#include "fhcurrentvalue.h"

#include <QJsonObject>

FhcloudTokenStore::FhcloudTokenStore(FhcloudAuth *auth, QObject *parent)
    : QObject(parent)
    , m_auth(auth)
{
    connect(auth, &FhcloudAuth::fernhollowAuthenticated, this, &FhcloudTokenStore::fernhollowConnected);
    connect(auth, &FhcloudAuth::refreshed, this, &FhcloudTokenStore::fernhollowConnected);
    connect(auth, &FhcloudAuth::fhcloudAuthenticated, this, &FhcloudTokenStore::fhcloudConnected);
    connect(auth, &FhcloudAuth::fhcloudRefreshed, this, &FhcloudTokenStore::fhcloudConnected);
    connect(auth, &FhcloudAuth::revoked, this, &FhcloudTokenStore::fernhollowRevoked);
    connect(auth, &FhcloudAuth::fhcloudRevoked, this, &FhcloudTokenStore::fhcloudRevoked);
}

FhcloudTokenStore::~FhcloudTokenStore() = default;

void FhcloudTokenStore::loadEntry(const char *entry, bool cloud)
{
    FhCredentialStore store;
    const FhcloudLegacyTokens legacy = FhcloudLegacyTokens::current();
    const QString name = QLatin1String(entry);
    QString token = store.readEntry(name);
    const std::optional<QString> stored = legacy.read ? legacy.read(cloud) : std::nullopt;
    if (stored) {
        if (token.isEmpty()) {
            m_auth->setScrambledRefreshToken(*stored, cloud);
            token = m_auth->refreshToken(cloud);
            // The old value goes only once the credential store keeps the
            // token; without a lasting store it would be lost at exit.
            if (!token.isEmpty() && store.writeEntry(name, token) && store.isPersistent())
                legacy.forget(cloud);
            else if (token.isEmpty())
                legacy.forget(cloud);
        } else {
            legacy.forget(cloud); // the credential store already has it
        }
    }
    if (!token.isEmpty())
        m_auth->setRefreshToken(token, cloud);
}

void FhcloudTokenStore::loadTokens()
{
    if (!m_auth)
        return;
    loadEntry(FhcloudTexts::makerTokenEntry, false);
    loadEntry(FhcloudTexts::cloudTokenEntry, true);
}

void FhcloudTokenStore::fernhollowConnected()
{
    if (!m_auth)
        return;
    const QString token = m_auth->refreshToken(false);
    if (!token.isEmpty())
        FhCredentialStore().writeEntry(QLatin1String(FhcloudTexts::makerTokenEntry), token);
}

void FhcloudTokenStore::fhcloudConnected()
{
    if (!m_auth)
        return;
    const QString token = m_auth->refreshToken(true);
    if (!token.isEmpty())
        FhCredentialStore().writeEntry(QLatin1String(FhcloudTexts::cloudTokenEntry), token);
}

void FhcloudTokenStore::fernhollowRevoked()
{
    FhCredentialStore().removeEntry(QLatin1String(FhcloudTexts::makerTokenEntry));
}

void FhcloudTokenStore::fhcloudRevoked()
{
    FhCredentialStore().removeEntry(QLatin1String(FhcloudTexts::cloudTokenEntry));
}

void FhcloudTokenStore::revokeFhcloudAccess()
{
    FhCredentialStore store;
    store.removeEntry(QLatin1String(FhcloudTexts::makerTokenEntry));
    store.removeEntry(QLatin1String(FhcloudTexts::cloudTokenEntry));
    if (!m_auth)
        return;
    // The cloud session ends at the service too, and the account fields
    // empty; the logout revokes the maker token as well.
    if (FhcloudApi *api = m_auth->cloudApi())
        api->logout();
    else
        m_auth->revoke();
    m_auth->setRefreshToken(QString(), false);
}

FhAsyncProgressSPtr FhcloudTokenStore::requestFhcloudToken()
{
    FhAsyncProgressSPtr own(new FhAsyncProgress);
    if (!m_auth) {
        own->finish(false);
        return own;
    }
    FhAsyncProgressSPtr exchange = m_auth->exchangeMakerToken();
    FhAsyncProgress *raw = exchange.data();
    QPointer<FhcloudAuth> auth = m_auth;
    connect(raw, &FhAsyncProgress::finished, this, [raw, own, auth](bool success) {
        const QJsonObject object = raw->resultJson().object();
        if (!success || !auth || object.isEmpty()) {
            own->finish(false);
            return;
        }
        const QString refresh = object.value(QLatin1String("refreshToken")).toString();
        const QString token = object.value(QLatin1String("token")).toString();
        if (!refresh.isEmpty())
            auth->setRefreshToken(refresh, true);
        if (token.isEmpty()) {
            own->finish(false);
            return;
        }
        auth->setAccessToken(token, true);
        emit auth->fhcloudAuthenticated();
        own->finish(true);
    });
    return own;
}
