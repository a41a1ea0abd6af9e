#include "fhgoogleoauth.h"

#include "fhgoogleconfig.h"
#include "fhgoogleoauthreply.h"
#include "fhhttpserver.h"
#include "fhoauthpkce.h"
#include "fhoauthserverhandler.h"
#include "fhservicefailure.h"

#include <QDebug>
#include <QDesktopServices>
#include <QMetaObject>
#include <QRegularExpression>
#include <QSet>
#include <QUrlQuery>

namespace {

// States of every sign-in of the process that wait for their callback, so
// that a handler can tell another window's state from a stale or forged one.
QMutex statesLock;
QSet<QString> &liveStates()
{
    static QSet<QString> states;
    return states;
}

const QStringList secretItems{QStringLiteral("client_secret"), QStringLiteral("code"),
                              QStringLiteral("refresh_token"), QStringLiteral("token"),
                              QStringLiteral("code_verifier")};


// QUrlQuery leaves '+' as is, which a form reader takes for a space.
QString encodedForm(const QUrlQuery &form)
{
    return form.toString(QUrl::FullyEncoded).replace(QLatin1Char('+'), QLatin1String("%2B"));
}

} // namespace

FhGoogleOAuth::FhGoogleOAuth(FhHttpServer *server, QObject *parent)
    : QObject(parent)
    , m_client(new FhServiceClient(tr("Street View"), this))
    , m_link(std::make_shared<FhOAuthHandlerLink>())
{
    m_client->setUserAgent(userAgent().toUtf8());
    m_client->setRedact([this](const QString &text) { return redact(text); });
    m_client->setRenewal([this]() -> FhAsyncProgressSPtr {
        if (m_refreshToken.isEmpty())
            return FhAsyncProgressSPtr();
        if (!m_renewal || m_renewal->isFinished())
            m_renewal = refreshAccessToken(true);
        return m_renewal;
    });
    const QUrl account = FhGoogleConfig::accountBase();
    m_authorizationEndpoint = FhGoogleConfig::endpoint(account, QStringLiteral("/o/oauth2/v2/auth"));
    m_tokenEndpoint = FhGoogleConfig::endpoint(account, QStringLiteral("/o/oauth2/token"));
    m_revocationEndpoint = FhGoogleConfig::endpoint(account, QStringLiteral("/o/oauth2/revoke"));
    m_scrambleKey = FhGoogleConfig::scrambleKey();
    m_clientId = FhGoogleConfig::clientId();
    m_clientSecret = FhGoogleConfig::clientSecret();
    m_scope = FhGoogleConfig::scope();
    m_link->owner = this;
    m_handler = new FhOAuthServerHandler(m_link);
    setServer(server);
}

FhGoogleOAuth::~FhGoogleOAuth()
{
    {
        QMutexLocker link(&m_link->lock);
        m_link->owner = nullptr;
    }
    {
        QMutexLocker states(&statesLock);
        liveStates().remove(m_state);
    }
    for (const QPointer<FhHttpServer> &server : std::as_const(m_joined)) {
        if (server)
            server->removeHandler(m_handler);
    }
    // A server that is gone may have handed its chain to a successor this
    // object never saw; the handler then stays there, declining everything
    // through its empty link, until that chain ends.
    m_handler->release();
}

void FhGoogleOAuth::setServer(FhHttpServer *server)
{
    if (!server)
        return;
    if (!server->handlers().contains(m_handler))
        server->addHandler(m_handler);
    bool known = false;
    for (const QPointer<FhHttpServer> &joined : std::as_const(m_joined))
        known = known || joined == server;
    if (!known)
        m_joined.append(server);
    m_server = server;
}

QDateTime FhGoogleOAuth::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

void FhGoogleOAuth::setAccessToken(const QString &v)
{
    QMutexLocker lock(&m_lock);
    m_accessToken = v;
}

QString FhGoogleOAuth::redact(const QString &text) const
{
    static const QRegularExpression urlQuery(
        QStringLiteral("([A-Za-z][A-Za-z0-9+.\\-]*://[^\\s?#'\"<>]*)[?#][^\\s'\"<>]*"));
    QString out = text;
    out.replace(urlQuery, QStringLiteral("\\1"));
    out = FhServiceFailure::hideTokenFields(out);
    QStringList secrets{m_refreshToken, m_clientSecret};
    {
        QMutexLocker lock(&m_lock);
        secrets << m_accessToken << m_authorizationCode << m_codeVerifier << m_pendingVerifier << m_state;
    }
    for (const QString &secret : std::as_const(secrets)) {
        // A very short value would blank out ordinary words.
        if (secret.size() >= 4)
            out.replace(secret, QStringLiteral("***"));
    }
    return out;
}

QString FhGoogleOAuth::requestDetails(const QByteArray &body, const QString &form) const
{
    return redact(QString::fromUtf8(body)) + QLatin1String("\n\nRequest:\n")
         + FhGoogleConfig::blankedForm(form, secretItems);
}

QString FhGoogleOAuth::signInService()
{
    return tr("The Google sign-in service");
}

QString FhGoogleOAuth::noTokensText(const QByteArray &body) const
{
    if (FhServiceFailure::isCutJson(body))
        return FhServiceFailure::incompleteAnswer(signInService());
    return tr("The Google sign-in service's answer holds no tokens.");
}

QString FhGoogleOAuth::redirectUri() const
{
    return QStringLiteral("http://127.0.0.1:%1/oa").arg(m_server ? m_server->serverPort() : 0);
}

void FhGoogleOAuth::grant()
{
    if (m_serverProvider)
        setServer(m_serverProvider());
    const QString redirect = redirectUri();
    // 20 random bytes in the long-standing form: "fh" and 28 base64 characters.
    const QString state = QStringLiteral("fh") + QString::fromLatin1(secureRandomBytes(20).toBase64());
    const FhPkcePair pkce = newPkcePair();
    const QString verifier = QString::fromLatin1(pkce.verifier);
    const QString challenge = QString::fromLatin1(pkce.challenge);
    {
        QMutexLocker lock(&m_lock);
        QMutexLocker states(&statesLock);
        liveStates().remove(m_state);
        m_state = state;
        m_stateIssued = now();
        m_pendingVerifier = verifier;
        liveStates().insert(state);
    }
    QUrl url = m_authorizationEndpoint;
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("client_id"), m_clientId);
    query.addQueryItem(QStringLiteral("redirect_uri"), redirect);
    query.addQueryItem(QStringLiteral("response_type"), QStringLiteral("code"));
    query.addQueryItem(QStringLiteral("scope"), m_scope);
    query.addQueryItem(QStringLiteral("state"), state);
    query.addQueryItem(QStringLiteral("code_challenge"), challenge);
    query.addQueryItem(QStringLiteral("code_challenge_method"), QStringLiteral("S256"));
    // Values such as the redirect address must reach Google fully encoded.
    url.setQuery(query.toString(QUrl::FullyEncoded).replace(QLatin1Char('+'), QLatin1String("%2B")), QUrl::StrictMode);
    QDesktopServices::openUrl(url);
}

FhGoogleOAuth::Callback FhGoogleOAuth::acceptCallback(const QString &code, const QString &state)
{
    QMutexLocker lock(&m_lock);
    if (!state.isEmpty() && state != m_state) {
        QMutexLocker states(&statesLock);
        if (liveStates().contains(state))
            return Callback::NotMine;
    }
    if (!m_state.isEmpty() && m_stateIssued.msecsTo(now()) > stateLifetimeMs) {
        // An old grant's callback is refused like a forged one.
        QMutexLocker states(&statesLock);
        liveStates().remove(m_state);
        m_state.clear();
        m_pendingVerifier.clear();
    }
    if (code.isEmpty() || m_state.isEmpty() || state != m_state)
        return Callback::Refused;
    m_authorizationCode = code;
    m_codeVerifier = m_pendingVerifier;
    // Single use: a replayed callback finds no state.
    {
        QMutexLocker states(&statesLock);
        liveStates().remove(m_state);
    }
    m_state.clear();
    m_pendingVerifier.clear();
    QMetaObject::invokeMethod(this, &FhGoogleOAuth::getTokens, Qt::QueuedConnection);
    return Callback::Accepted;
}

FhServiceRequest FhGoogleOAuth::tokenRequest(const QUrl &url, const QString &form) const
{
    FhServiceRequest request;
    request.method = FhServiceRequest::Method::Post;
    request.url = url;
    request.contentType = "application/x-www-form-urlencoded";
    request.body = form.toUtf8();
    request.carriesSecret = true;
    request.service = signInService();
    return request;
}

FhServiceRequest FhGoogleOAuth::apiRequest(FhServiceRequest::Method method, const QUrl &url) const
{
    FhServiceRequest request;
    request.method = method;
    request.url = url;
    // The token goes to the configured Google hosts only, never to an
    // address a reply named elsewhere.
    if (FhGoogleConfig::isTrustedUrl(url)) {
        request.authorization = [this] {
            QMutexLocker lock(&m_lock);
            return QByteArray("Bearer ") + m_accessToken.toUtf8();
        };
        request.renewable = true;
    }
    return request;
}

QNetworkRequest FhGoogleOAuth::authorizedRequest(const QUrl &url) const
{
    const FhServiceRequest described = apiRequest(FhServiceRequest::Method::Get, url);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent());
    if (described.authorization)
        request.setRawHeader("Authorization", described.authorization());
    return request;
}

FhServiceReply *FhGoogleOAuth::send(const FhServiceRequest &request)
{
    return m_client->send(request);
}

FhServiceReply *FhGoogleOAuth::get(const QUrl &url)
{
    return send(apiRequest(FhServiceRequest::Method::Get, url));
}

FhServiceReply *FhGoogleOAuth::post(const QUrl &url, const QByteArray &data)
{
    FhServiceRequest request = apiRequest(FhServiceRequest::Method::Post, url);
    request.body = data;
    return send(request);
}

FhServiceReply *FhGoogleOAuth::deleteResource(const QUrl &url)
{
    return send(apiRequest(FhServiceRequest::Method::Delete, url));
}

void FhGoogleOAuth::diagnostics(FhServiceReply *reply, const QByteArray &body, bool critical) const
{
    for (const auto &pair : reply->rawHeaderPairs())
        qDebug().noquote() << redact(QString::fromLatin1(pair.first) + QLatin1String(": ")
                                     + QString::fromLatin1(pair.second));
    qDebug().noquote() << redact(QString::fromUtf8(body));
    if (critical)
        qCritical().noquote() << "SV error:" << FhGoogleConfig::redactedError(reply);
}

void FhGoogleOAuth::getTokens()
{
    QString code;
    QString verifier;
    {
        QMutexLocker lock(&m_lock);
        code = m_authorizationCode;
        verifier = m_codeVerifier;
    }
    QUrlQuery form;
    form.addQueryItem(QStringLiteral("client_id"), m_clientId);
    form.addQueryItem(QStringLiteral("code"), code);
    form.addQueryItem(QStringLiteral("client_secret"), m_clientSecret);
    form.addQueryItem(QStringLiteral("redirect_uri"), redirectUri());
    form.addQueryItem(QStringLiteral("grant_type"), QStringLiteral("authorization_code"));
    form.addQueryItem(QStringLiteral("code_verifier"), verifier);
    const QString formText = encodedForm(form);
    // An answer without tokens is judged below: it fails quietly.
    FhServiceRequest request = tokenRequest(m_tokenEndpoint, formText);
    FhServiceReply *reply = send(request);
    connect(reply, &FhServiceReply::finished, this, [this, reply, formText]() {
        reply->deleteLater();
        const QByteArray body = reply->body();
        if (reply->error() != QNetworkReply::NoError) {
            diagnostics(reply, body, true);
            emit requestError(reply->error(), FhGoogleConfig::failureText(reply),
                              FhGoogleConfig::failureDetails(reply, requestDetails(body, formText)));
            return;
        }
        const FhGoogleTokenReply tokens = FhGoogleTokenReply::parse(body);
        // An answer without the token signs nobody in, whatever else it holds.
        if (!tokens.isObject || tokens.accessToken.isEmpty()) {
            emit requestError(QNetworkReply::ProtocolFailure, noTokensText(body), redact(QString::fromUtf8(body)));
            return;
        }
        {
            QMutexLocker lock(&m_lock);
            m_accessToken = tokens.accessToken;
            m_authorizationCode.clear();
            m_codeVerifier.clear();
        }
        m_refreshToken = tokens.refreshToken;
        m_expiry = tokens.expiry(now());
        emit authenticated();
    });
}

FhAsyncProgressSPtr FhGoogleOAuth::refreshAccessToken(bool silent)
{
    FhAsyncProgressSPtr handle(new FhAsyncProgress);
    if (m_refreshToken.isEmpty()) {
        handle->finish(false);
        return handle;
    }
    QUrlQuery form;
    form.addQueryItem(QStringLiteral("client_id"), m_clientId);
    form.addQueryItem(QStringLiteral("refresh_token"), m_refreshToken);
    form.addQueryItem(QStringLiteral("client_secret"), m_clientSecret);
    form.addQueryItem(QStringLiteral("grant_type"), QStringLiteral("refresh_token"));
    const QString formText = encodedForm(form);
    // An answer without tokens is judged below: it fails quietly.
    FhServiceRequest request = tokenRequest(m_tokenEndpoint, formText);
    FhServiceReply *reply = send(request);
    connect(reply, &FhServiceReply::finished, this, [this, reply, handle, silent, formText]() {
        reply->deleteLater();
        const QByteArray body = reply->body();
        const FhGoogleTokenReply tokens = FhGoogleTokenReply::parse(body);
        if (reply->error() != QNetworkReply::NoError) {
            diagnostics(reply, body, true);
            if (tokens.error == QLatin1String("invalid_grant"))
                emit revoked();
            else if (!silent)
                emit requestError(reply->error(), FhGoogleConfig::failureText(reply),
                                  FhGoogleConfig::failureDetails(reply, requestDetails(body, formText)));
            handle->finish(false);
            return;
        }
        if (!tokens.isObject || tokens.accessToken.isEmpty()) {
            handle->setError(noTokensText(body));
            handle->finish(false);
            return;
        }
        setAccessToken(tokens.accessToken);
        m_expiry = tokens.expiry(now());
        emit refreshed();
        handle->finish(true);
    });
    return handle;
}

FhAsyncProgressSPtr FhGoogleOAuth::refreshIfExpiring(int minSeconds, bool silent)
{
    const qint64 left = now().msecsTo(m_expiry) / 1000;
    if (!m_expiry.isValid() || left < minSeconds)
        return refreshAccessToken(silent);
    FhAsyncProgressSPtr handle(new FhAsyncProgress);
    handle->finish(true);
    return handle;
}

void FhGoogleOAuth::revoke()
{
    QString token;
    {
        QMutexLocker lock(&m_lock);
        token = m_accessToken;
    }
    if (token.isEmpty())
        return;
    // The token travels in the body, so no proxy or server log keeps it.
    QUrlQuery form;
    form.addQueryItem(QStringLiteral("token"), token);
    const QString formText = encodedForm(form);
    FhServiceReply *reply = send(tokenRequest(m_revocationEndpoint, formText));
    connect(reply, &FhServiceReply::finished, this, [this, reply, formText]() {
        reply->deleteLater();
        const QByteArray body = reply->body();
        if (reply->error() != QNetworkReply::NoError) {
            diagnostics(reply, body, true);
            emit requestError(reply->error(), FhGoogleConfig::failureText(reply),
                              FhGoogleConfig::failureDetails(reply, requestDetails(body, formText)));
            return;
        }
        setAccessToken(QString());
        m_refreshToken.clear();
        m_expiry = QDateTime();
        clearProfile();
        emit revoked();
        emit profileUpdated(m_userId, m_displayName);
        emit profilePhotoUpdated(m_photo);
    });
}

void FhGoogleOAuth::clearProfile()
{
    m_displayName.clear();
    m_userId.clear();
    m_photo = QImage();
    m_pictureUrl.clear();
}

void FhGoogleOAuth::updateProfileInformation()
{
    QUrl url = FhGoogleConfig::endpoint(FhGoogleConfig::apiBase(), QStringLiteral("/oauth2/v1/userinfo"));
    url.setQuery(QStringLiteral("alt=json"));
    FhServiceRequest profileRequest = apiRequest(FhServiceRequest::Method::Get, url);
    profileRequest.expect = FhServiceRequest::Expect::JsonObject;
    profileRequest.service = signInService();
    FhServiceReply *reply = send(profileRequest);
    connect(reply, &FhServiceReply::finished, this, [this, reply]() {
        reply->deleteLater();
        const QByteArray body = reply->body();
        if (reply->error() != QNetworkReply::NoError) {
            diagnostics(reply, body, true);
            clearProfile();
            emit requestError(reply->error(), FhGoogleConfig::failureText(reply),
                              FhGoogleConfig::failureDetails(reply, redact(QString::fromUtf8(body))));
            emit profileUpdated(m_userId, m_displayName);
            emit profilePhotoUpdated(m_photo);
            return;
        }
        const FhGoogleProfileReply profile = FhGoogleProfileReply::parse(body);
        if (!profile.isObject)
            return;
        m_displayName = profile.name;
        m_userId = profile.id;
        m_email = profile.email;
        m_pictureUrl = profile.picture;
        emit profileUpdated(m_userId, m_displayName);
        if (!m_pictureUrl.isEmpty()) {
            // A plain GET: the picture is public, no token goes with it.
            FhServiceRequest pictureRequest;
            pictureRequest.url = QUrl(m_pictureUrl);
            pictureRequest.expect = FhServiceRequest::Expect::Image;
            pictureRequest.service = signInService();
            FhServiceReply *picture = send(pictureRequest);
            connect(picture, &FhServiceReply::finished, this, [this, picture]() { photoReply(picture); });
        }
    });
}

void FhGoogleOAuth::photoReply(FhServiceReply *reply)
{
    reply->deleteLater();
    const QByteArray body = reply->body();
    if (reply->error() != QNetworkReply::NoError) {
        diagnostics(reply, body, false);
        m_photo = QImage();
        emit requestError(reply->error(), FhGoogleConfig::failureText(reply),
                          FhGoogleConfig::failureDetails(reply, QString::fromUtf8(body)));
    } else {
        m_photo = QImage::fromData(body);
        if (m_photo.width() > 256)
            m_photo = m_photo.scaled(256, 256, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    emit profilePhotoUpdated(m_photo);
}

QString FhGoogleOAuth::scrambledRefreshToken() const
{
    QByteArray bytes = m_refreshToken.toLatin1();
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(bytes.at(i) ^ m_scrambleKey.at(i % m_scrambleKey.size()));
    return QString::fromLatin1(bytes.toBase64());
}

void FhGoogleOAuth::setScrambledRefreshToken(const QString &handle)
{
    QByteArray bytes = QByteArray::fromBase64(handle.toLatin1());
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(bytes.at(i) ^ m_scrambleKey.at(i % m_scrambleKey.size()));
    m_refreshToken = QString::fromLatin1(bytes);
}
