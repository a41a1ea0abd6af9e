#pragma once
// FhcloudAuth: the one sign-in object of the cloud hosting service. It holds
// the maker-account tokens (the maker's OAuth sign-in service) and the cloud
// tokens (the cloud REST API), the OAuth client configuration and its own
// service client, through which every request of the cloud client leaves.
// Every API request returns an FhAsyncProgressSPtr that finishes once with
// the reply. The loopback handler it registers with the built-in server runs
// on connection threads: what it shares with the GUI thread (access tokens,
// cloud refresh token, code, states, dashboard state, the API object's
// current account) is read and written under tokenMutex only.
// Secrets never reach the log, an error signal or a handle's error text.
// Lives on the GUI thread for the life of the process.

#include "fhcloudconfig.h"
#include "fhprogress.h"
#include "fhserviceclient.h"
#include "fhservicefailure.h"

#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>

class FhcloudApi;
class FhcloudAuthServerHandler;
class FhHttpServer;

// What the answer of a cloud API request must be.
struct FhcloudAnswer {
    FhServiceRequest::Expect expect = FhServiceRequest::Expect::Any;
    QStringList fields;
};

class FhcloudAuth : public QObject
{
    Q_OBJECT
public:
    // server: the plain built-in server that carries the loopback handler.
    explicit FhcloudAuth(FhHttpServer *server, const FhcloudConfig &config = FhcloudConfig::current());
    ~FhcloudAuth() override;

    // "Halvora pro 7.0.7": the User-Agent of the cloud requests.
    static QString userAgent();

    // The head of a JSON request of the cloud (cloud) or maker token.
    QNetworkRequest prepareRequest(const QUrl &url, bool cloud);
    // A JSON request with the cloud (cloud) or maker access token, read at
    // each sending.
    FhServiceRequest jsonRequest(FhServiceRequest::Method method, const QUrl &url, bool cloud);
    std::function<QByteArray()> bearer(bool cloud);

    using Answer = FhcloudAnswer;
    FhAsyncProgressSPtr apiGet(const QString &path, const Answer &answer = Answer());
    FhAsyncProgressSPtr apiPost(const QString &path, const QByteArray &body, const Answer &answer = Answer());
    FhAsyncProgressSPtr apiPut(const QString &path, const QByteArray &body, const Answer &answer = Answer());
    FhAsyncProgressSPtr apiDelete(const QString &path, const Answer &answer = Answer());

    bool hasAccessToken(bool cloud);
    QString refreshToken(bool cloud);
    void setAccessToken(const QString &token, bool cloud);
    void setRefreshToken(const QString &token, bool cloud);

    bool parseTokens(const QByteArray &body);
    FhAsyncProgressSPtr refreshMakerToken(bool silent);
    // quiet: a failure is only the handle's (the renewal an expired
    // request waits for says it as that request's failure).
    FhAsyncProgressSPtr refreshCloudToken(bool quiet = false);
    FhAsyncProgressSPtr exchangeMakerToken();
    void revoke();

    // Legacy stored form of a refresh token: Latin-1 bytes XOR the repeating
    // scrambleKey, then Base64. Read only to move old settings.
    static QByteArray scrambleStoredToken(const QByteArray &bytes, const QByteArray &key);
    QString scrambledRefreshToken(bool cloud);
    void setScrambledRefreshToken(const QString &text, bool cloud);

    // Sign-in flows and the dashboard hand-over.
    void startOAuthLogin();
    FhAsyncProgressSPtr loginWithPassword(const QString &user, const QString &password);
    void openDashboard();

    // "http://127.0.0.1:<port>/fhoa" with the current plain server's port.
    QString redirectUri() const;
    // Port of the current plain server (0 without one).
    quint16 serverPort() const;
    // Where the current plain server is found after the web server window
    // restarted it; without a locator the server given at construction is used.
    void setServerLocator(std::function<FhHttpServer *()> locator);
    FhHttpServer *currentServer() const;

    // A subscription route ("/fhcloud/buysub", "/fhcloud/updatesub") with
    // this run's key: the loopback takes the routes only with it, so that
    // other pages open in the browser cannot trigger them.
    QString subscriptionPath(const char *route) const;

    // The API object the loopback routes of the subscription use.
    void setCloudApi(FhcloudApi *api);
    FhcloudApi *cloudApi() const;

    // A text as it may be shown or logged: URL queries and fragments are cut
    // (the network layer's error texts repeat the URL, revoke's with the
    // token) and every token, code, secret and password this object knows
    // is replaced by "***".
    QString redact(const QString &text);

    // The service's own words in a failed answer ("error_description",
    // "message", "error" as text or as an object's "message"), or nothing.
    static QString serviceReason(const QByteArray &body);

    // Locks of the API object share this mutex (see the header comment).
    QMutex *mutex() { return &tokenMutex; }

    // How long an issued OAuth state is accepted on the loopback.
    qint64 stateLifetimeMs = 10 * 60 * 1000;

    // Members in the order the sign-in object keeps them. Tokens, the code,
    // the states and the dashboard state are accessed under tokenMutex.
    QString makerRefreshToken;
    QString cloudRefreshToken;
    QByteArray scrambleKey;
    QString makerAccessToken;
    QString cloudAccessToken;
    QString authorizationCode;
    QStringList oauthStates;
    QDateTime makerTokenExpiry;
    QMutex tokenMutex;
    QString clientSecret;
    QString clientId;
    QUrl authorizeUrl;
    QUrl tokenUrl;
    QUrl revokeUrl;
    QString makerSiteUrl;
    QString apiBaseUrl;
    QString dashboardUrl;
    QPointer<FhHttpServer> server;
    FhServiceClient *client = nullptr;
    QString dashboardState;

signals:
    void fernhollowAuthenticated();
    void fhcloudAuthenticated();
    void refreshed();
    void fhcloudRefreshed();
    void revoked();
    void fhcloudRevoked();
    void requestError(QNetworkReply::NetworkError code, QString message, QString details = QString());
    // The code of a browser sign-in could not be traded for tokens: the
    // reply's error, its HTTP status (0 without an answer) and why, safe
    // to show.
    void browserSignInFailed(QNetworkReply::NetworkError code, int httpStatus, QString reason);

public slots:
    // Trades authorizationCode at tokenUrl; scheduled by the loopback handler.
    void requestTokens();

private:
    friend class FhcloudAuthServerHandler;
    friend class FhcloudApi;

    using Method = FhServiceRequest::Method;
    FhAsyncProgressSPtr apiRequest(Method method, const QString &path, const QByteArray &body, const Answer &answer);
    void sendApiRequest(const FhServiceRequest &request, const FhAsyncProgressSPtr &handle);
    void handleApiReply(FhServiceReply *reply, FhAsyncProgressSPtr handle);
    // The one end of a failed API request: its handle says why, and so does
    // requestError unless the caller reports it or the refused sign-in was
    // said already.
    void failApiRequest(const FhAsyncProgressSPtr &handle, QNetworkReply::NetworkError code,
                        const FhServiceFailure &failure, const QByteArray &body);
    // A form POST to the sign-in service; its body holds secrets.
    FhServiceRequest formPost(const QUrl &url, const QList<QPair<QString, QString>> &form);

    // Debug lines of a failed reply: headers, body, then a critical line.
    void logFailure(const char *prefix, FhServiceReply *reply, const QString &what);
    // "\n\nRequest:\n" and the form as query text with secret values empty.
    static QString requestDescription(const QList<QPair<QString, QString>> &form);
    static QByteArray formBody(const QList<QPair<QString, QString>> &form);
    // Why a token answer taken without error gave no tokens.
    QString noTokensText(const QByteArray &body, bool signIn) const;

    // Under tokenMutex: issued states not yet used, with their PKCE verifier.
    struct IssuedState {
        qint64 issuedMs = 0;
        QByteArray verifier;
    };
    void dropExpiredStatesLocked(qint64 nowMs);
    // Loopback: takes a code when its state was issued, is unused and fresh.
    bool acceptCode(const QString &code, const QString &state);
    QHash<QString, IssuedState> m_issuedStates;
    QByteArray m_codeVerifier;

    std::function<FhHttpServer *()> m_serverLocator;
    const QString m_runKey; // random, of this run; never stored
    FhcloudAuthServerHandler *m_handler = nullptr;
    FhcloudApi *m_api = nullptr; // under tokenMutex
    // The cloud token renewal that requests answered 401 wait for.
    FhAsyncProgressSPtr m_cloudRenewal;
    // A 401 was said since the last cloud sign-in: later ones are not.
    bool m_signInFailureSaid = false;
    // Passwords of sign-ins in flight, so that redact() can hide them.
    QStringList m_passwordsInFlight;
};
