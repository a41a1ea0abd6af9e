#pragma once
// FhGoogleOAuth: the Google sign-in of one Street View dock. Runs the
// authorization-code flow (with PKCE) in the system browser with a loopback
// redirect that its FhOAuthServerHandler receives on the built-in server,
// exchanges, refreshes and revokes the tokens, reads the profile and builds
// the authorised requests of the Street View client. It owns the service
// client through which the Street View and Places clients send. The handler
// belongs to this object: it joins the current server at each grant and
// leaves the chain when the object goes. GUI thread only, except the
// handler, which runs on connection threads and reaches this object only
// through the lock below.

#include "fhprogress.h"
#include "fhserviceclient.h"

#include <QDateTime>
#include <QImage>
#include <QMutex>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QUrl>

#include <functional>
#include <memory>

#include "fhhttpserver.h"
class FhOAuthServerHandler;
struct FhOAuthHandlerLink;

class FhGoogleOAuth : public QObject
{
    Q_OBJECT
public:
    explicit FhGoogleOAuth(FhHttpServer *server, QObject *parent = nullptr);
    ~FhGoogleOAuth() override;

    // The server whose port forms the redirect address; the handler joins
    // its chain (once: a restarted server takes the chain over).
    void setServer(FhHttpServer *server);
    FhHttpServer *server() const { return m_server; }
    // Asked at each grant for the server that is current then.
    void setServerProvider(std::function<FhHttpServer *()> provider) { m_serverProvider = std::move(provider); }

    void setScope(const QString &v) { m_scope = v; }
    void setClientId(const QString &v) { m_clientId = v; }
    void setClientSecret(const QString &v) { m_clientSecret = v; }
    // Tests move time along; the real clock otherwise.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    FhAsyncProgressSPtr refreshIfExpiring(int minSeconds, bool silent);

    // A request of the Street View client: the token goes only to the
    // configured Google hosts, read at each sending; a 401 renews it once.
    FhServiceRequest apiRequest(FhServiceRequest::Method method, const QUrl &url) const;
    // The head apiRequest sends for a GET.
    QNetworkRequest authorizedRequest(const QUrl &url) const;
    FhServiceReply *get(const QUrl &url);
    FhServiceReply *post(const QUrl &url, const QByteArray &data);
    FhServiceReply *deleteResource(const QUrl &url);
    FhServiceReply *send(const FhServiceRequest &request);

    QDateTime expiry() const { return m_expiry; }
    QString userId() const { return m_userId; }
    QString email() const { return m_email; }
    QString displayName() const { return m_displayName; }
    QString pictureUrl() const { return m_pictureUrl; }
    QImage photo() const { return m_photo; }
    static QString userAgent() { return QStringLiteral("Halvora"); }
    QString refreshToken() const { return m_refreshToken; }
    void setRefreshToken(const QString &v) { m_refreshToken = v; }
    void setAccessToken(const QString &v);
    QString scrambledRefreshToken() const;
    void setScrambledRefreshToken(const QString &handle);
    FhServiceClient *client() const { return m_client; }

    // The redirect address for the server's current port.
    QString redirectUri() const;
    // How long a grant's state is accepted on the loopback.
    qint64 stateLifetimeMs = 10 * 60 * 1000;
    // A text as it may be logged or shown: URL queries and fragments cut,
    // token, code and secret values replaced by "***".
    QString redact(const QString &text) const;
    // Used by the handler, on a connection thread.
    enum class Callback { Accepted, Refused, NotMine };
    Callback acceptCallback(const QString &code, const QString &state);

signals:
    void authenticated();
    void refreshed();
    void revoked();
    void requestError(QNetworkReply::NetworkError code, QString message, QString details);
    void profileUpdated(QString id, QString displayName);
    void profilePhotoUpdated(QImage img);

public slots:
    void grant();
    FhAsyncProgressSPtr refreshAccessToken(bool silent);
    FhAsyncProgressSPtr refreshAccessToken() { return refreshAccessToken(false); }
    void revoke();
    void updateProfileInformation();

private slots:
    void getTokens();

private:
    QDateTime now() const;
    // A form POST of the sign-in; its body holds secrets.
    FhServiceRequest tokenRequest(const QUrl &url, const QString &form) const;
    // Debug lines of a failed reply (headers, body) and a critical line, redacted.
    void diagnostics(FhServiceReply *reply, const QByteArray &body, bool critical) const;
    // The redacted body and the request form with its secret values blank.
    QString requestDetails(const QByteArray &body, const QString &form) const;
    // Why a token answer taken without error gave no tokens.
    QString noTokensText(const QByteArray &body) const;
    // The subject of this service's failure sentences.
    static QString signInService();
    void photoReply(FhServiceReply *reply);
    void clearProfile();

    QPointer<FhHttpServer> m_server;
    // Every server whose chain the handler joined.
    QList<QPointer<FhHttpServer>> m_joined;
    std::function<FhHttpServer *()> m_serverProvider;
    FhServiceClient *m_client = nullptr;
    // The renewal that requests answered 401 share.
    FhAsyncProgressSPtr m_renewal;
    QUrl m_authorizationEndpoint;
    QUrl m_tokenEndpoint;
    QUrl m_revocationEndpoint;
    QString m_accessToken;
    mutable QMutex m_lock;
    QString m_refreshToken;
    QString m_authorizationCode;
    QString m_codeVerifier; // of the accepted grant, under the lock
    QDateTime m_expiry;
    QString m_userId;
    QString m_email;
    QString m_displayName;
    QString m_pictureUrl;
    QImage m_photo;
    QString m_state;
    QDateTime m_stateIssued;   // when m_state was issued, under the lock
    QString m_pendingVerifier; // of the grant whose state is pending
    QByteArray m_scrambleKey;
    QString m_scope;
    QString m_clientSecret;
    QString m_clientId;
    std::function<QDateTime()> m_clock;
    FhOAuthServerHandler *m_handler = nullptr;
    std::shared_ptr<FhOAuthHandlerLink> m_link;
};
