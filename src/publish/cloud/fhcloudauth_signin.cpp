// The sign-in flows of FhcloudAuth: browser sign-in with the authorisation
// code grant (with PKCE), password grant, and the dashboard hand-over.

#include "fhcloudauth.h"

#include "fhoauthpkce.h"

#include <QDesktopServices>
#include <QMetaMethod>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QRandomGenerator>
#include <QTimer>
#include <QUrlQuery>

void FhcloudAuth::dropExpiredStatesLocked(qint64 nowMs)
{
    for (auto it = m_issuedStates.begin(); it != m_issuedStates.end();) {
        if (nowMs - it->issuedMs > stateLifetimeMs) {
            oauthStates.removeAll(it.key());
            it = m_issuedStates.erase(it);
        } else {
            ++it;
        }
    }
}

void FhcloudAuth::startOAuthLogin()
{
    // The state is 20 bytes of the system's secure generator in the form
    // the service knows ("fh" + URL-safe Base64, padding kept, 30
    // characters); a state derived from the clock could be guessed.
    const QString state = QLatin1String("fh")
                          + QString::fromLatin1(secureRandomBytes(20).toBase64(QByteArray::Base64UrlEncoding));
    const FhPkcePair pkce = newPkcePair();
    const QByteArray &verifier = pkce.verifier;
    const QByteArray &challenge = pkce.challenge;

    QUrl url = authorizeUrl;
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("client_id"), clientId);
    query.addQueryItem(QStringLiteral("redirect_uri"), redirectUri());
    query.addQueryItem(QStringLiteral("response_type"), QStringLiteral("code"));
    query.addQueryItem(QStringLiteral("scope"), QStringLiteral("email"));
    query.addQueryItem(QStringLiteral("state"), QString::fromLatin1(QUrl::toPercentEncoding(state)));
    query.addQueryItem(QStringLiteral("code_challenge"), QString::fromLatin1(challenge));
    query.addQueryItem(QStringLiteral("code_challenge_method"), QStringLiteral("S256"));
    url.setQuery(query);
    {
        QMutexLocker lock(&tokenMutex);
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        dropExpiredStatesLocked(now);
        oauthStates.append(state);
        m_issuedStates.insert(state, IssuedState{now, verifier});
    }
    QDesktopServices::openUrl(url);
}

bool FhcloudAuth::acceptCode(const QString &code, const QString &state)
{
    QMutexLocker lock(&tokenMutex);
    dropExpiredStatesLocked(QDateTime::currentMSecsSinceEpoch());
    const auto it = m_issuedStates.constFind(state);
    if (code.isEmpty() || it == m_issuedStates.constEnd())
        return false;
    // Each state works once: a replayed or copied callback finds none.
    m_codeVerifier = it->verifier;
    m_issuedStates.erase(it);
    oauthStates.removeAll(state);
    authorizationCode = code;
    return true;
}

void FhcloudAuth::requestTokens()
{
    QString code;
    QByteArray verifier;
    {
        QMutexLocker lock(&tokenMutex);
        code = authorizationCode;
        verifier = m_codeVerifier;
    }
    if (code.isEmpty())
        return;
    QList<QPair<QString, QString>> form = {
        {QStringLiteral("client_id"), clientId},
        {QStringLiteral("code"), code},
        {QStringLiteral("client_secret"), clientSecret},
        {QStringLiteral("redirect_uri"), redirectUri()},
        {QStringLiteral("grant_type"), QStringLiteral("authorization_code")},
    };
    if (!verifier.isEmpty())
        form.append({QStringLiteral("code_verifier"), QString::fromLatin1(verifier)});
    QNetworkReply *reply = networkManager->post(formRequest(tokenUrl), formBody(form));
    connect(reply, &QNetworkReply::finished, this, [this, reply, form] {
        reply->deleteLater();
        const QByteArray body = reply->readAll();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Said once: in the sign-in window that waits for this exchange, or
        // in a box when no window waits.
        const bool windowWaits = isSignalConnected(QMetaMethod::fromSignal(&FhcloudAuth::browserSignInFailed));
        if (reply->error() != QNetworkReply::NoError) {
            const FhServiceFailure failure = failureOf(reply, body, true);
            logFailure(FhcloudTexts::logPrefixTokens, reply, body, failure.text);
            if (windowWaits)
                emit browserSignInFailed(reply->error(), status, failure.text);
            else
                emit requestError(reply->error(), failure.text, failure.details + redact(requestDescription(form)));
        } else if (parseTokens(body)) {
            emit fernhollowAuthenticated();
        } else if (windowWaits) {
            emit browserSignInFailed(QNetworkReply::NoError, status, noTokensText(body, true));
        } else {
            emit requestError(QNetworkReply::ProtocolFailure, noTokensText(body, true), QString());
        }
        // A code and its verifier serve one exchange.
        QMutexLocker lock(&tokenMutex);
        m_codeVerifier.clear();
    });
}

FhAsyncProgressSPtr FhcloudAuth::loginWithPassword(const QString &user, const QString &password)
{
    FhAsyncProgressSPtr handle(new FhAsyncProgress);
    QNetworkRequest request = formRequest(tokenUrl);
    request.setRawHeader("Authorization", "Basic " + (clientId.toLatin1() + ':' + clientSecret.toLatin1()).toBase64());
    const QList<QPair<QString, QString>> form = {
        {QStringLiteral("username"), user},
        {QStringLiteral("password"), password},
        {QStringLiteral("grant_type"), QStringLiteral("password")},
    };
    m_passwordsInFlight.append(password);
    QNetworkReply *reply = networkManager->post(request, formBody(form));
    connect(reply, &QNetworkReply::finished, this, [this, reply, handle, form, password] {
        reply->deleteLater();
        const QByteArray body = reply->readAll();
        handle->httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError) {
            // The service's own words ("wrong password") are the text of the
            // one box, which the sign-in window shows; the network layer's
            // ("Host requires authentication") go under its details.
            const FhServiceFailure failure = failureOf(reply, body, true);
            logFailure(FhcloudTexts::logPrefixRequest, reply, body, failure.text);
            handle->setError(failure.text);
            handle->errorDetails = failure.details + redact(requestDescription(form));
            m_passwordsInFlight.removeOne(password);
            handle->result = failure.text;
            handle->finish(false);
            return;
        }
        m_passwordsInFlight.removeOne(password);
        if (parseTokens(body))
            emit fernhollowAuthenticated();
        handle->finish(true);
    });
    return handle;
}

void FhcloudAuth::openDashboard()
{
    // The locator makes sure the web server window (and so the server) exists.
    const quint16 port = serverPort();
    // The state is what lets the dashboard hand a token to this program, so it
    // comes from the system's secure generator, not a seeded one.
    QRandomGenerator *generator = QRandomGenerator::system();
    const QString state = QStringLiteral("%1_%2_%3")
                              .arg(QString::number(generator->generate(), 36), QString::number(generator->generate(), 36),
                                   QString::number(generator->generate(), 36));
    {
        QMutexLocker lock(&tokenMutex);
        dashboardState = state;
    }
    QDesktopServices::openUrl(
        QUrl(QStringLiteral("http://localhost:%1%2%3").arg(port).arg(QLatin1String(FhcloudTexts::setTokenPath), state)));
}
