/*
 * Gets and keeps two sets of tokens, one for the maker site and one for the cloud API, and sends
 * the REST requests that need them. A browser sign-in runs startOAuthLogin, acceptCode and
 * requestTokens in that order; exchangeMakerToken then presents the maker token to the cloud and
 * leaves the cloud tokens in its handle's result. Requests return a handle at once and finish it
 * from the reply's signal. tokenMutex guards the tokens, the issued states and the API pointer.
 * redact() locks it too, so failure texts are built outside the lock and before the tokens they
 * hide are cleared.
 */
#include "fhcloudauth.h"

#include "fhbuildinfo.h"
#include "fhcloudapi.h"
#include "fhcloudauthserverhandler.h"
#include "fhhttpserver.h"
#include "fhserviceclient.h"
#include "fhoauthpkce.h"
#include "fhservicefailure.h"

#include <QDesktopServices>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaMethod>
#include <QMutexLocker>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTimer>
#include <QUrlQuery>

namespace {

// Broken JSON, an empty body and a top-level array all give an empty object, so callers can look
// up members without a check of their own: a missing member reads as an empty string.
QJsonObject objectOf(const QByteArray &body)
{
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    return doc.isObject() ? doc.object() : QJsonObject();
}

// invalid_grant is the OAuth code for a refresh token or code that is expired, revoked or
// otherwise refused. It tells a sign-in that has ended from a failure that may pass, such as a
// lost connection.
bool isInvalidGrant(const QByteArray &body)
{
    return objectOf(body).value(QLatin1String("error")).toString() == QLatin1String("invalid_grant");
}

// A JSON string literal, quotes included.
QByteArray jsonString(const QString &text)
{
    // QJsonDocument takes an array or object at the top, not a bare string, so the text is wrapped
    // in an array and the brackets are cut off: abc becomes ["abc"], 7 bytes, and mid(1, 5) leaves
    // "abc" with its quotes. Quotes and backslashes in the text come out escaped.
    QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

} // namespace

// The base addresses go through baseAddress() before paths beginning with "/" are appended to
// them. The run key is made anew for each object: 20 random bytes give 27 characters of URL-safe
// Base64 without padding, fit to stand in a path.
FhcloudAuth::FhcloudAuth(FhHttpServer *server, const FhcloudConfig &config)
    : QObject(nullptr)
    , scrambleKey(config.scrambleKey)
    , clientSecret(config.clientSecret)
    , clientId(config.clientId)
    , makerSiteUrl(FhcloudConfig::baseAddress(config.makerSiteUrl))
    , apiBaseUrl(FhcloudConfig::baseAddress(config.apiBaseUrl))
    , dashboardUrl(FhcloudConfig::baseAddress(config.dashboardUrl))
    , server(server)
    , m_runKey(QString::fromLatin1(secureRandomBytes(20).toBase64(QByteArray::Base64UrlEncoding
                                                                  | QByteArray::OmitTrailingEquals)))
{
    authorizeUrl = QUrl(makerSiteUrl + QLatin1String("/oauth/authorize"));
    tokenUrl = QUrl(makerSiteUrl + QLatin1String("/oauth/token"));
    revokeUrl = QUrl(makerSiteUrl + QLatin1String("/oauth/revoke"));
    client = new FhServiceClient(tr("The cloud service"), this);
    client->setUserAgent(userAgent().toUtf8());
    // The client's texts pass through this object's redact(), so tokens and passwords known here
    // are hidden in the failures it words as well.
    client->setRedact([this](const QString &text) { return redact(text); });
    // An expired cloud token is renewed once, shared by every request that
    // meets it; a renewal that fails is said as the first request's failure.
    client->setRenewal([this]() -> FhAsyncProgressSPtr {
        // Without a cloud refresh token there is nothing to renew with. A null handle says so at
        // once, where refreshCloudToken() would give one that has already failed.
        if (refreshToken(true).isEmpty())
            return FhAsyncProgressSPtr();
        // A renewal still under way is handed out again, so ten requests meeting the expired token
        // together cause one refresh. Once it is finished, the next expiry starts a new one. It
        // runs quietly because the waiting request reports the failure.
        if (!m_cloudRenewal || m_cloudRenewal->isFinished())
            m_cloudRenewal = refreshCloudToken(true);
        return m_cloudRenewal;
    });
    m_handler = new FhcloudAuthServerHandler(this);
    // Every road of a cloud sign-in (and a renewal) ends with this signal.
    connect(this, &FhcloudAuth::fhcloudAuthenticated, this, [this] { m_signInFailureSaid = false; });
    if (server)
        server->addHandler(m_handler);
}

FhcloudAuth::~FhcloudAuth()
{
    // The handler list outlives a restarted server: take the handler out of
    // whichever server holds the list now, waiting for requests inside it.
    // The current server may hold another chain than the one the handler
    // joined, so the first server is asked too; a chain neither holds keeps
    // the handler until that chain ends.
    if (FhHttpServer *current = currentServer())
        current->removeHandler(m_handler);
    // Here server is the one given to the constructor, which may differ from what the locator
    // returns now.
    if (server)
        server->removeHandler(m_handler);
    m_handler->release();
}

QString FhcloudAuth::userAgent()
{
    return QStringLiteral("%1 pro %2").arg(QLatin1String(FhBuildInfo::applicationName),
                                           QLatin1String(FhBuildInfo::version));
}

// The returned function locks tokenMutex whenever it is called, so it must not be called with that
// mutex held. It also keeps a pointer to this object and must not outlive it.
std::function<QByteArray()> FhcloudAuth::bearer(bool cloud)
{
    // Read at each sending, so that a renewed token goes with a request sent again.
    return [this, cloud] {
        QMutexLocker lock(&tokenMutex);
        return QByteArray("Bearer ") + (cloud ? cloudAccessToken : makerAccessToken).toUtf8();
    };
}

FhServiceRequest FhcloudAuth::jsonRequest(FhServiceRequest::Method method, const QUrl &url, bool cloud)
{
    FhServiceRequest request;
    request.method = method;
    request.url = url;
    request.contentType = "application/json";
    request.authorization = bearer(cloud);
    return request;
}

// For requests sent outside the client. The authorization function is called here, so the token is
// fixed when the request is built; a request kept past a renewal still carries the old one.
QNetworkRequest FhcloudAuth::prepareRequest(const QUrl &url, bool cloud)
{
    // The head the client sends for a JSON request of the cloud.
    const FhServiceRequest described = jsonRequest(FhServiceRequest::Method::Get, url, cloud);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent());
    request.setRawHeader("Content-Type", described.contentType);
    request.setRawHeader("Authorization", described.authorization());
    return request;
}

FhAsyncProgressSPtr FhcloudAuth::apiGet(const QString &path, const Answer &answer)
{
    return apiRequest(Method::Get, path, QByteArray(), answer);
}

FhAsyncProgressSPtr FhcloudAuth::apiPost(const QString &path, const QByteArray &body, const Answer &answer)
{
    return apiRequest(Method::Post, path, body, answer);
}

FhAsyncProgressSPtr FhcloudAuth::apiPut(const QString &path, const QByteArray &body, const Answer &answer)
{
    return apiRequest(Method::Put, path, body, answer);
}

FhAsyncProgressSPtr FhcloudAuth::apiDelete(const QString &path, const Answer &answer)
{
    return apiRequest(Method::Delete, path, QByteArray(), answer);
}

// The four verbs meet here. The path is appended to apiBaseUrl as it stands, so it must begin with
// "/" and be encoded already. The request is marked renewable, which lets the client use the
// renewal set in the constructor, and answer says what a usable reply has to hold.
FhAsyncProgressSPtr FhcloudAuth::apiRequest(Method method, const QString &path, const QByteArray &body,
                                            const Answer &answer)
{
    FhServiceRequest request = jsonRequest(method, QUrl(apiBaseUrl + path), true);
    request.body = body;
    request.renewable = true;
    request.expect = answer.expect;
    request.fields = answer.fields;
    FhAsyncProgressSPtr handle(new FhAsyncProgress);
    sendApiRequest(request, handle);
    return handle;
}


void FhcloudAuth::sendApiRequest(const FhServiceRequest &request, const FhAsyncProgressSPtr &handle)
{
    FhServiceReply *reply = client->send(request);
    // The lambda holds a shared pointer to the handle, so the handle lives until the reply is done
    // even if the caller drops its own.
    connect(reply, &FhServiceReply::finished, this, [this, reply, handle] { handleApiReply(reply, handle); });
    // A canceled handle ends the reply, on the next turn of the event loop
    // rather than inside the caller's setCanceled; also while it waits.
    connect(handle.data(), &FhAsyncProgress::canceled, reply, &FhServiceReply::abort, Qt::QueuedConnection);
    // The wait a busy service asks for is shown where the request is.
    connect(reply, &FhServiceReply::waiting, handle.data(), &FhAsyncProgress::setLabel);
    // Counted in units of 1024 bytes, since the handle takes int and a large upload in bytes would
    // overflow it: 5242880 bytes show as 5120. A total of zero or less means the size is not
    // known, and the progress is left as it was. The raw pointer avoids a handle that keeps itself
    // alive through its own connection.
    connect(reply, &FhServiceReply::uploadProgress, handle.data(), [raw = handle.data()](qint64 sent, qint64 total) {
        if (total > 0)
            raw->setProgress(int(sent / 1024), int(total / 1024));
    });
}

// Ends a request in one of three ways: the body as the result, a quiet end after a cancel, or a
// failure passed to failApiRequest(). The status fields are copied first, because whoever waits
// for finish() may read them at once.
void FhcloudAuth::handleApiReply(FhServiceReply *reply, FhAsyncProgressSPtr handle)
{
    // This runs inside the reply's own signal, so the reply may not be deleted directly; it stays
    // readable until control returns to the event loop.
    reply->deleteLater();
    const QByteArray body = reply->body();
    handle->httpStatus = reply->httpStatus();
    handle->networkError = reply->error();
    handle->mayRetry = reply->mayRetry();
    if (reply->ok()) {
        // Not logged: bodies such as the cloud password sign-in's carry tokens.
        handle->result = body;
        handle->finish(true);
        return;
    }
    // Both tests are needed: a reply can fail for another reason just after the user canceled, and
    // a reply can be aborted without the handle having been canceled.
    if (handle->isCanceled() || reply->error() == QNetworkReply::OperationCanceledError) {
        // The user stopped it: nothing to report.
        qDebug().noquote() << "Fhcloud request canceled:" << redact(reply->url().toString());
        handle->finish(false);
        return;
    }
    const FhServiceFailure failure = reply->failure();
    logFailure(FhcloudTexts::logPrefixRequest, reply, failure.text);
    failApiRequest(handle, reply->error(), failure, body);
}

// Fills the handle and decides whether the failure is also announced through requestError.
// finish() comes last, so that its listeners find the error, details and reply body in place.
void FhcloudAuth::failApiRequest(const FhAsyncProgressSPtr &handle, QNetworkReply::NetworkError code,
                                 const FhServiceFailure &failure, const QByteArray &body)
{
    // A caller may take over the reporting of every error or just of the 4xx range. With
    // callerHandlesClientErrors alone, a 404 stays with the caller, while a 500 or a lost
    // connection, which has no 4xx status, is still announced here.
    const bool callerReports =
        handle->callerReportsErrors
        || (handle->callerHandlesClientErrors && handle->httpStatus >= 400 && handle->httpStatus <= 499);
    handle->setError(failure.text);
    handle->errorDetails = failure.details;
    // A refused sign-in is one failure however many requests meet it: said
    // once, until a new sign-in gives new tokens.
    const bool signInRefused = handle->httpStatus == 401;
    // The flag silences repeated 401 answers only; other failures are announced each time. It is
    // set when a 401 is really announced, so one kept by its caller does not silence the next.
    if (!callerReports && !(signInRefused && m_signInFailureSaid)) {
        emit requestError(code, failure.text, failure.details);
        if (signInRefused)
            m_signInFailureSaid = true;
    }
    handle->replyData = body;
    handle->finish(false);
}

// True means a token is stored, not that the service would still accept it: no expiry is looked
// at.
bool FhcloudAuth::hasAccessToken(bool cloud)
{
    QMutexLocker lock(&tokenMutex);
    return !(cloud ? cloudAccessToken : makerAccessToken).isEmpty();
}

QString FhcloudAuth::refreshToken(bool cloud)
{
    QMutexLocker lock(&tokenMutex);
    return cloud ? cloudRefreshToken : makerRefreshToken;
}

void FhcloudAuth::setAccessToken(const QString &token, bool cloud)
{
    // The conditional picks the member itself, not a copy, so the assignment writes the chosen
    // token.
    QMutexLocker lock(&tokenMutex);
    (cloud ? cloudAccessToken : makerAccessToken) = token;
}

void FhcloudAuth::setRefreshToken(const QString &token, bool cloud)
{
    QMutexLocker lock(&tokenMutex);
    (cloud ? cloudRefreshToken : makerRefreshToken) = token;
}

// Takes the maker tokens from a token answer. The checks come before the first write, so a false
// return leaves the stored tokens and expiry as they were.
bool FhcloudAuth::parseTokens(const QByteArray &body)
{
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (!doc.isObject())
        return false;
    const QJsonObject object = doc.object();
    if (object.value(QLatin1String("token_type")).toString() != QLatin1String("Bearer"))
        return false;
    // An answer without the token is no sign-in, whatever else it holds.
    if (object.value(QLatin1String("access_token")).toString().isEmpty())
        return false;
    {
        QMutexLocker lock(&tokenMutex);
        makerAccessToken = object.value(QLatin1String("access_token")).toString();
        // A service may leave out the refresh token when the old one stays valid. Clearing it in
        // that case would end the sign-in at the next refresh, so the stored one is kept.
        if (object.contains(QLatin1String("refresh_token")))
            makerRefreshToken = object.value(QLatin1String("refresh_token")).toString();
    }
    // toVariant() lets expires_in be a number or a numeric string, so 3600 and "3600" both give
    // one hour from now. A missing value counts as 0, and the expiry is then the present moment.
    makerTokenExpiry =
        QDateTime::currentDateTime().addSecs(object.value(QLatin1String("expires_in")).toVariant().toLongLong());
    return true;
}

QByteArray FhcloudAuth::formBody(const QList<QPair<QString, QString>> &form)
{
    // Every reserved character is escaped, "+" included, which a form
    // decoder would otherwise read as a blank (Base64 tokens hold "+").
    QByteArray body;
    for (const auto &field : form) {
        if (!body.isEmpty())
            body += '&';
        // Names and values are escaped before they are joined, so "&" and "=" inside a value
        // cannot split a field: a = x+y and b = 1 2 give a=x%2By&b=1%202.
        body += QUrl::toPercentEncoding(field.first) + '=' + QUrl::toPercentEncoding(field.second);
    }
    return body;
}

// Describes a sent form for the error details. Secret fields keep their names and lose their
// values, as in username=ann&password=&grant_type=password. The list goes by field name, so a new
// secret field in a form has to be added to it.
QString FhcloudAuth::requestDescription(const QList<QPair<QString, QString>> &form)
{
    static const QStringList secretFields = {
        QStringLiteral("password"), QStringLiteral("client_secret"), QStringLiteral("refresh_token"),
        QStringLiteral("code"),     QStringLiteral("token"),         QStringLiteral("code_verifier"),
    };
    QList<QPair<QString, QString>> shown;
    for (const auto &field : form)
        shown.append({field.first, secretFields.contains(field.first) ? QString() : field.second});
    return QLatin1String(FhcloudTexts::requestHeading) + QString::fromUtf8(formBody(shown));
}

FhServiceRequest FhcloudAuth::formPost(const QUrl &url, const QList<QPair<QString, QString>> &form)
{
    FhServiceRequest request;
    request.method = FhServiceRequest::Method::Post;
    request.url = url;
    request.contentType = "application/x-www-form-urlencoded";
    request.body = formBody(form);
    request.carriesSecret = true;
    request.service = tr("The sign-in service");
    request.expect = FhServiceRequest::Expect::JsonObject;
    return request;
}

QString FhcloudAuth::serviceReason(const QByteArray &body)
{
    return FhServiceFailure::serviceReason(body);
}

// Tells an answer that broke off on the way from a complete one without usable tokens. Neither
// text quotes the body, which may hold tokens.
QString FhcloudAuth::noTokensText(const QByteArray &body, bool signIn) const
{
    const QString service = signIn ? tr("The sign-in service") : tr("The cloud service");
    if (FhServiceFailure::isCutJson(body))
        return FhServiceFailure::incompleteAnswer(service);
    return tr("The answer holds no tokens.");
}

// Makes a text fit to show or log in three passes: queries and fragments are cut from addresses,
// token members are hidden by name, and the secrets known here become ***. It locks tokenMutex, so
// the caller must not hold it.
QString FhcloudAuth::redact(const QString &text)
{
    static const QRegularExpression urlQuery(
        QStringLiteral("([A-Za-z][A-Za-z0-9+.\\-]*://[^\\s?#'\"<>]*)[?#][^\\s'\"<>]*"));
    QString out = text;
    out.replace(urlQuery, QStringLiteral("\\1"));
    // Tokens this object does not know yet (an answer that broke before it
    // was taken) are hidden by their members' names.
    out = FhServiceFailure::hideTokenFields(out);
    QStringList secrets;
    {
        // The values are copied under the lock and the replacing is done after it, so other
        // threads do not wait for the text work.
        QMutexLocker lock(&tokenMutex);
        secrets << makerRefreshToken << cloudRefreshToken << makerAccessToken << cloudAccessToken
                << authorizationCode << QString::fromLatin1(m_codeVerifier) << dashboardState;
    }
    secrets << clientSecret << m_runKey;
    for (const QString &password : m_passwordsInFlight) {
        // A very short password would blank out ordinary words.
        if (password.size() >= 4)
            secrets << password;
    }
    for (const QString &secret : secrets) {
        // Signed out, many of these members are empty, and replacing an empty string would put ***
        // between all the characters. The length test prevents that and spares short fragments of
        // ordinary words.
        if (secret.size() >= 4)
            out.replace(secret, QStringLiteral("***"));
    }
    return out;
}

// Must run while the tokens are still stored, since redact() finds them by value; the callers
// clear them afterwards. Headers and body go to the debug output, the one-line summary to the
// critical one.
void FhcloudAuth::logFailure(const char *prefix, FhServiceReply *reply, const QString &what)
{
    const QByteArray body = reply->body();
    QStringList headers;
    for (const auto &pair : reply->rawHeaderPairs())
        headers << QString::fromLatin1(pair.first) + QLatin1String(": ") + QString::fromLatin1(pair.second);
    qDebug().noquote() << redact(headers.join(QLatin1Char('\n')));
    qDebug().noquote() << redact(QString::fromUtf8(body));
    qCritical().noquote() << prefix << what;
}

// Trades the maker refresh token for a new access token. silent holds back requestError, but a
// refused refresh token still emits revoked(), because the sign-in is then over whoever asked.
FhAsyncProgressSPtr FhcloudAuth::refreshMakerToken(bool silent)
{
    FhAsyncProgressSPtr handle(new FhAsyncProgress);
    const QString refresh = refreshToken(false);
    // The handle is finished before the caller receives it, so a caller that only waits for a
    // signal would wait forever; it has to look at isFinished() as well.
    if (refresh.isEmpty()) {
        handle->finish(false);
        return handle;
    }
    const QList<QPair<QString, QString>> form = {
        {QStringLiteral("client_id"), clientId},
        {QStringLiteral("refresh_token"), refresh},
        {QStringLiteral("client_secret"), clientSecret},
        {QStringLiteral("grant_type"), QStringLiteral("refresh_token")},
    };
    FhServiceReply *reply = client->send(formPost(tokenUrl, form));
    connect(reply, &FhServiceReply::waiting, handle.data(), &FhAsyncProgress::setLabel);
    connect(handle.data(), &FhAsyncProgress::canceled, reply, &FhServiceReply::abort, Qt::QueuedConnection);
    // The form is captured for the failure details. It holds the refresh token and the client
    // secret, so it is shown only through requestDescription(), which blanks them.
    connect(reply, &FhServiceReply::finished, this, [this, reply, handle, form, silent] {
        reply->deleteLater();
        const QByteArray body = reply->body();
        handle->mayRetry = reply->mayRetry();
        if (!reply->ok()) {
            // Texts are made safe before the tokens they must hide are dropped.
            const FhServiceFailure failure = reply->failure();
            const QString message = failure.text;
            const QString details = failure.details + redact(requestDescription(form));
            logFailure(FhcloudTexts::logPrefixRefresh, reply, message);
            handle->setError(message);
            handle->errorDetails = details;
            {
                QMutexLocker lock(&tokenMutex);
                makerAccessToken.clear();
                makerRefreshToken.clear();
            }
            makerTokenExpiry = QDateTime();
            if (isInvalidGrant(body))
                emit revoked();
            else if (!silent)
                emit requestError(reply->error(), message, details);
            handle->finish(false);
            return;
        }
        // The tokens are stored before the signals go out, and the handle finishes last, so
        // listeners of either can already send requests with the new token.
        if (QJsonDocument::fromJson(body).isObject() && parseTokens(body)) {
            emit refreshed();
            emit fernhollowAuthenticated();
            handle->finish(true);
            return;
        }
        // An answer without usable tokens fails quietly: it may hold tokens
        // of a kind this program does not know, which no text may show.
        handle->setError(noTokensText(body, true));
        handle->finish(false);
    });
    return handle;
}

// Renews the cloud access token with the cloud refresh token. quiet works as silent does for the
// maker token. Unlike refreshMakerToken(), a failure leaves the stored tokens in place.
FhAsyncProgressSPtr FhcloudAuth::refreshCloudToken(bool quiet)
{
    FhAsyncProgressSPtr handle(new FhAsyncProgress);
    const QString refresh = refreshToken(true);
    if (refresh.isEmpty()) {
        handle->finish(false);
        return handle;
    }
    FhServiceRequest request =
        jsonRequest(FhServiceRequest::Method::Post, QUrl(apiBaseUrl + QLatin1String("/api/auth/refreshtoken")), true);
    // Replaces the bearer set by jsonRequest(): this route is asked with the refresh token, not
    // the expired access token. It is captured by value, so a change of the member meanwhile does
    // not alter this request.
    request.authorization = [refresh] { return QByteArray("Bearer ") + refresh.toUtf8(); };
    request.body = QByteArrayLiteral("{}");
    request.expect = FhServiceRequest::Expect::JsonObject;
    FhServiceReply *reply = client->send(request);
    connect(reply, &FhServiceReply::waiting, handle.data(), &FhAsyncProgress::setLabel);
    connect(handle.data(), &FhAsyncProgress::canceled, reply, &FhServiceReply::abort, Qt::QueuedConnection);
    connect(reply, &FhServiceReply::finished, this, [this, reply, handle, quiet] {
        reply->deleteLater();
        const QByteArray body = reply->body();
        handle->mayRetry = reply->mayRetry();
        if (!reply->ok()) {
            const FhServiceFailure failure = reply->failure();
            logFailure(FhcloudTexts::logPrefixRefresh, reply, failure.text);
            handle->setError(failure.text);
            handle->errorDetails = failure.details;
            // A refused cloud refresh token ends the cloud sign-in only:
            // revoked() would make the application drop the maker token.
            if (isInvalidGrant(body))
                emit fhcloudRevoked();
            else if (!quiet)
                emit requestError(reply->error(), failure.text,
                                  failure.details + QLatin1String(FhcloudTexts::requestHeading));
            handle->finish(false);
            return;
        }
        const QJsonObject object = objectOf(body);
        const QString token = object.value(QLatin1String("token")).toString();
        // An empty token must not be stored, as it would overwrite the old one and look like a
        // sign-out. The refresh token below is replaced only if the answer brings one.
        if (token.isEmpty()) {
            handle->setError(noTokensText(body, false));
            handle->finish(false);
            return;
        }
        {
            QMutexLocker lock(&tokenMutex);
            cloudAccessToken = token;
            if (object.contains(QLatin1String("refreshToken")))
                cloudRefreshToken = object.value(QLatin1String("refreshToken")).toString();
        }
        emit fhcloudRefreshed();
        // Besides telling listeners, this clears m_signInFailureSaid through the connection in the
        // constructor, so a later refusal is announced again.
        emit fhcloudAuthenticated();
        handle->finish(true);
    });
    return handle;
}

// Asks the cloud to accept the maker access token, which goes in the Authorization header with no
// body. It stores nothing: the caller takes the cloud tokens from the handle's result.
FhAsyncProgressSPtr FhcloudAuth::exchangeMakerToken()
{
    FhAsyncProgressSPtr handle(new FhAsyncProgress);
    FhServiceRequest request =
        jsonRequest(FhServiceRequest::Method::Post, QUrl(apiBaseUrl + QLatin1String("/api/auth/fernhollow")), false);
    request.expect = FhServiceRequest::Expect::JsonObject;
    // Without the cloud token the exchange signed nobody in.
    request.fields = {QStringLiteral("token")};
    FhServiceReply *reply = client->send(request);
    connect(reply, &FhServiceReply::waiting, handle.data(), &FhAsyncProgress::setLabel);
    connect(handle.data(), &FhAsyncProgress::canceled, reply, &FhServiceReply::abort, Qt::QueuedConnection);
    connect(reply, &FhServiceReply::finished, this, [this, reply, handle] {
        reply->deleteLater();
        const QByteArray body = reply->body();
        handle->httpStatus = reply->httpStatus();
        handle->mayRetry = reply->mayRetry();
        if (!reply->ok()) {
            const FhServiceFailure failure = reply->failure();
            logFailure(FhcloudTexts::logPrefixRequest, reply, failure.text);
            handle->setError(failure.text);
            handle->errorDetails = failure.details;
            emit requestError(reply->error(), failure.text, failure.details);
            handle->replyData = body;
            handle->finish(false);
            return;
        }
        // A reply can count as successful and still carry JSON that broke off. It is treated as a
        // failure here, so the caller does not try to read tokens from half an answer.
        if (FhServiceFailure::isCutJson(body)) {
            handle->setError(FhServiceFailure::incompleteAnswer(tr("The cloud service")));
            emit requestError(QNetworkReply::ProtocolFailure, handle->error(), QString());
            handle->finish(false);
            return;
        }
        handle->result = body; // carries the cloud tokens: never logged
        handle->finish(true);
    });
    return handle;
}

// Asks the sign-in service to withdraw the maker refresh token and then forgets both maker tokens
// here, whether or not the service agreed. Only success emits revoked(). The cloud tokens are not
// touched, and without a refresh token nothing is sent or emitted.
void FhcloudAuth::revoke()
{
    const QString refresh = refreshToken(false);
    if (refresh.isEmpty())
        return;
    // The token travels in the body only, so no proxy or server log keeps it.
    FhServiceRequest request;
    request.method = FhServiceRequest::Method::Post;
    request.url = revokeUrl;
    request.contentType = "application/json";
    request.body = "{ \"token\":" + jsonString(refresh) + " }";
    request.carriesSecret = true;
    request.service = tr("The sign-in service");
    FhServiceReply *reply = client->send(request);
    connect(reply, &FhServiceReply::finished, this, [this, reply] {
        reply->deleteLater();
        const bool failed = !reply->ok();
        // Text and details are taken before the tokens are cleared below, as redact() can hide
        // only what is still stored.
        const FhServiceFailure failure = failed ? reply->failure() : FhServiceFailure();
        const QString message = failure.text;
        const QString details = failure.details;
        if (failed)
            logFailure(FhcloudTexts::logPrefixRevoke, reply, message);
        {
            QMutexLocker lock(&tokenMutex);
            makerAccessToken.clear();
            makerRefreshToken.clear();
        }
        makerTokenExpiry = QDateTime();
        if (failed)
            emit requestError(reply->error(), message,
                              details + QLatin1String(FhcloudTexts::requestHeading) + QLatin1String("token="));
        else
            emit revoked();
    });
}

// XOR with a repeating key, which is its own inverse, so the same call scrambles and restores:
// 0x41 with key byte 0x0F gives 0x4E, and 0x4E with 0x0F gives 0x41 again. With a 3-byte key, the
// byte at index 4 meets the key byte at index 1. An empty key leaves the bytes unchanged.
QByteArray FhcloudAuth::scrambleStoredToken(const QByteArray &bytes, const QByteArray &key)
{
    if (key.isEmpty())
        return bytes;
    QByteArray out(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = char(bytes.at(i) ^ key.at(i % key.size()));
    return out;
}

// Base64 makes the scrambled bytes, which may have any value, fit for a text setting. The
// conversion assumes a token of Latin-1 characters.
QString FhcloudAuth::scrambledRefreshToken(bool cloud)
{
    return QString::fromLatin1(scrambleStoredToken(refreshToken(cloud).toLatin1(), scrambleKey).toBase64());
}

// The steps of scrambledRefreshToken() in reverse. It needs the same scrambleKey: text stored
// under another key decodes to a different string without any error.
void FhcloudAuth::setScrambledRefreshToken(const QString &text, bool cloud)
{
    const QByteArray bytes = QByteArray::fromBase64(text.toLatin1());
    setRefreshToken(QString::fromLatin1(scrambleStoredToken(bytes, scrambleKey)), cloud);
}

void FhcloudAuth::setServerLocator(std::function<FhHttpServer *()> locator)
{
    m_serverLocator = std::move(locator);
}

// A locator, once set, decides alone: if it returns null there is no server, and the constructor's
// one is not used instead.
FhHttpServer *FhcloudAuth::currentServer() const
{
    if (m_serverLocator)
        return m_serverLocator();
    return server.data();
}

// 0 stands for no server, since no listener has that port number.
quint16 FhcloudAuth::serverPort() const
{
    FhHttpServer *current = currentServer();
    return current ? current->serverPort() : 0;
}

QString FhcloudAuth::subscriptionPath(const char *route) const
{
    return QLatin1String(route) + QLatin1Char('/') + m_runKey;
}

// Used twice in one sign-in, for the browser and for the token exchange. OAuth requires both
// values to match, so the server must keep its port in between or the service refuses the code.
QString FhcloudAuth::redirectUri() const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(QLatin1String(FhcloudTexts::redirectPath));
}

void FhcloudAuth::setCloudApi(FhcloudApi *api)
{
    {
        // The lock ends before setAuth(), so no foreign code runs while tokenMutex is held.
        QMutexLocker lock(&tokenMutex);
        m_api = api;
    }
    if (api)
        api->setAuth(this);
}

FhcloudApi *FhcloudAuth::cloudApi() const
{
    // The cast is there because locking changes the mutex and this method is const.
    QMutexLocker lock(const_cast<QMutex *>(&tokenMutex));
    return m_api;
}

// ---------------------------------------------------------------------------
// The sign-in flows of FhcloudAuth: browser sign-in with the authorisation
// code grant (with PKCE), password grant, and the dashboard hand-over.

void FhcloudAuth::dropExpiredStatesLocked(qint64 nowMs)
{
    // The caller must hold tokenMutex. A state leaves both oauthStates and m_issuedStates, which
    // have to name the same states. erase() returns the next entry, so the iterator advances by
    // hand only when nothing was removed; a state exactly stateLifetimeMs old is still kept.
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
    // The challenge travels through the browser, while the verifier stays here until
    // requestTokens() sends it. Somebody who sees only the browser's addresses therefore cannot
    // redeem the code.
    const FhPkcePair pkce = newPkcePair();
    const QByteArray &verifier = pkce.verifier;
    const QByteArray &challenge = pkce.challenge;

    QUrl url = authorizeUrl;
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("client_id"), clientId);
    query.addQueryItem(QStringLiteral("redirect_uri"), redirectUri());
    query.addQueryItem(QStringLiteral("response_type"), QStringLiteral("code"));
    query.addQueryItem(QStringLiteral("scope"), QStringLiteral("email"));
    // 20 bytes end in one "=" of padding, which is sent as %3D. QUrlQuery takes a percent sequence
    // as already encoded and does not escape it a second time.
    query.addQueryItem(QStringLiteral("state"), QString::fromLatin1(QUrl::toPercentEncoding(state)));
    query.addQueryItem(QStringLiteral("code_challenge"), QString::fromLatin1(challenge));
    query.addQueryItem(QStringLiteral("code_challenge_method"), QStringLiteral("S256"));
    url.setQuery(query);
    {
        // The state is recorded before the browser opens, because a user already signed in there
        // may be sent back at once, and acceptCode() would not know the state. Several sign-ins
        // can be open together, each with its own verifier.
        QMutexLocker lock(&tokenMutex);
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        dropExpiredStatesLocked(now);
        oauthStates.append(state);
        m_issuedStates.insert(state, IssuedState{now, verifier});
    }
    QDesktopServices::openUrl(url);
}

// Takes the code from the browser's callback if its state was issued here and has not expired. On
// false nothing is stored, and a callback with an empty code does not use up its state. On true,
// requestTokens() can follow.
bool FhcloudAuth::acceptCode(const QString &code, const QString &state)
{
    QMutexLocker lock(&tokenMutex);
    dropExpiredStatesLocked(QDateTime::currentMSecsSinceEpoch());
    const auto it = m_issuedStates.constFind(state);
    if (code.isEmpty() || it == m_issuedStates.constEnd())
        return false;
    // Each state works once: a replayed or copied callback finds none.
    m_codeVerifier = it->verifier;
    // Comes after the verifier is copied, because erasing makes the iterator invalid.
    m_issuedStates.erase(it);
    oauthStates.removeAll(state);
    authorizationCode = code;
    return true;
}

// Second half of the browser sign-in: trades the code stored by acceptCode() for maker tokens.
// Without a code it returns silently. It has no handle; the outcome arrives by signal.
void FhcloudAuth::requestTokens()
{
    QString code;
    QByteArray verifier;
    {
        // Code and verifier are read under one lock, so they belong to the same callback even if
        // another is accepted meanwhile.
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
    FhServiceReply *reply = client->send(formPost(tokenUrl, form));
    connect(reply, &FhServiceReply::finished, this, [this, reply, form] {
        reply->deleteLater();
        const QByteArray body = reply->body();
        const int status = reply->httpStatus();
        // Said once: in the sign-in window that waits for this exchange, or
        // in a box when no window waits.
        const bool windowWaits = isSignalConnected(QMetaMethod::fromSignal(&FhcloudAuth::browserSignInFailed));
        if (!reply->ok()) {
            const FhServiceFailure failure = reply->failure();
            logFailure(FhcloudTexts::logPrefixTokens, reply, failure.text);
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
        // Locked only now, after the branches above: redact() and parseTokens() lock the same
        // mutex, and redact() needs the verifier still stored to hide it.
        m_codeVerifier.clear();
    });
}

// Signs in to the maker site with user name and password. Failures go to the handle alone, with
// the text in both error and result and no requestError, so the caller has to show them.
FhAsyncProgressSPtr FhcloudAuth::loginWithPassword(const QString &user, const QString &password)
{
    FhAsyncProgressSPtr handle(new FhAsyncProgress);
    const QList<QPair<QString, QString>> form = {
        {QStringLiteral("username"), user},
        {QStringLiteral("password"), password},
        {QStringLiteral("grant_type"), QStringLiteral("password")},
    };
    FhServiceRequest request = formPost(tokenUrl, form);
    // HTTP Basic authentication: the Base64 of "id:secret" goes in the header, so this form
    // carries neither the client id nor the client secret.
    const QByteArray basic = "Basic " + (clientId.toLatin1() + ':' + clientSecret.toLatin1()).toBase64();
    request.authorization = [basic] { return basic; };
    // Registered before sending, so redact() hides the password in whatever is logged meanwhile.
    // The failure branch takes it out only after its texts are made.
    m_passwordsInFlight.append(password);
    FhServiceReply *reply = client->send(request);
    connect(reply, &FhServiceReply::waiting, handle.data(), &FhAsyncProgress::setLabel);
    connect(handle.data(), &FhAsyncProgress::canceled, reply, &FhServiceReply::abort, Qt::QueuedConnection);
    connect(reply, &FhServiceReply::finished, this, [this, reply, handle, form, password] {
        reply->deleteLater();
        const QByteArray body = reply->body();
        handle->httpStatus = reply->httpStatus();
        handle->networkError = reply->error();
        handle->mayRetry = reply->mayRetry();
        if (!reply->ok()) {
            // The service's own words ("wrong password") are the text of the
            // one box, which the sign-in window shows; the network layer's
            // ("Host requires authentication") go under its details.
            const FhServiceFailure failure = reply->failure();
            logFailure(FhcloudTexts::logPrefixRequest, reply, failure.text);
            handle->setError(failure.text);
            handle->errorDetails = failure.details + redact(requestDescription(form));
            m_passwordsInFlight.removeOne(password);
            handle->result = failure.text;
            handle->finish(false);
            return;
        }
        // removeOne() drops a single entry, so a second attempt still running with the same
        // password keeps its own and stays hidden.
        m_passwordsInFlight.removeOne(password);
        if (!parseTokens(body)) {
            // Not signed in: said by the caller, as a refusal is. The answer
            // may hold tokens of a kind unknown here: it is not shown.
            handle->setError(noTokensText(body, true));
            handle->errorDetails = redact(requestDescription(form));
            handle->result = handle->error();
            handle->finish(false);
            return;
        }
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
    // Three 32-bit random numbers in base 36, up to 7 characters each, joined by underscores.
    // Letters, digits and underscores need no escaping in the address below.
    const QString state = QStringLiteral("%1_%2_%3")
                              .arg(QString::number(generator->generate(), 36), QString::number(generator->generate(), 36),
                                   QString::number(generator->generate(), 36));
    {
        // Stored before the browser opens, so it is there when the dashboard answers. There is one
        // member for it, so opening the dashboard again replaces the earlier state.
        QMutexLocker lock(&tokenMutex);
        dashboardState = state;
    }
    QDesktopServices::openUrl(
        QUrl(QStringLiteral("http://localhost:%1%2%3").arg(port).arg(QLatin1String(FhcloudTexts::setTokenPath), state)));
}
