// The cloud sign-in object's request layer and token operations against a
// stand-in of the maker's sign-in service and the cloud API on 127.0.0.1.
// After every case the log and the error signals are searched for the
// tokens, codes, secrets and passwords the case used.

#include "cloudstandin.h"
#include "fhcloudapi.h"
#include "fhcloudauth.h"
#include "fhnetworktimeout.h"

#include <QtTest>

using namespace CloudTest;

namespace {
// The values all differ and none contains another, so a failed comparison names the token that was
// wrongly used, and a hit in the log search points to one source.
const QString kMakerAccess = QStringLiteral("MAKERACCESS-7f3a9c");
// The "+", "/" and "=" are deliberate: each has a meaning of its own in a form body, where a bare
// "+" decodes to a space, so a token sent without percent-encoding would arrive changed.
const QString kMakerRefresh = QStringLiteral("MAKERREFRESH+/7f3a9c==");
const QString kCloudAccess = QStringLiteral("CLOUDACCESS-51e0bb");
const QString kCloudRefresh = QStringLiteral("CLOUDREFRESH-51e0bb");
const QString kNewMakerAccess = QStringLiteral("NEWMAKERACCESS-d00d");
const QString kNewMakerRefresh = QStringLiteral("NEWMAKERREFRESH-d00d");
const QString kNewCloudAccess = QStringLiteral("NEWCLOUDACCESS-beef");
const QString kNewCloudRefresh = QStringLiteral("NEWCLOUDREFRESH-beef");
const QString kPassword = QStringLiteral("pa55w0rd-Secret!");

// Builds the answer of the maker's token endpoint. An empty access string is still written as an
// empty "access_token" member, while an empty refresh string leaves its member out. The default of
// 3600 seconds is what parseTokens() reckons with when it checks the expiry.
QByteArray tokenAnswer(const QString &type, const QString &access, const QString &refresh, int expires = 3600)
{
    QJsonObject o{{"token_type", type}, {"access_token", access}, {"expires_in", expires}};
    // Leaving the member out lets a case show that the old refresh token is kept, which an empty
    // member would not show.
    if (!refresh.isEmpty())
        o.insert("refresh_token", refresh);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}
} // namespace

class tst_FhcloudAuth : public QObject, public CloudCase
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(startCase(QStringLiteral("tst_fhcloudauth"))); }

    void cleanupTestCase() { m_log.reset(); } // while the runner's handler still exists

    // Qt Test calls this before each data row too, so no token, route or recorded request carries
    // over from one row to the next.
    void init()
    {
        m_standin.clear();
        m_auth.reset(new FhcloudAuth(nullptr));
        // The spy is attached before the case can call anything, so an error emitted directly
        // inside a call is counted as well.
        m_errors.reset(new QSignalSpy(m_auth.data(), &FhcloudAuth::requestError));
        // Comes last, so that lines logged while the object was being built are not counted as the
        // case's own.
        m_log->clear();
    }

    // Runs after failed cases too. A failed check in here returns before the two resets at the
    // end; init() then replaces both objects for the next row.
    void cleanup()
    {
        // A secret that is not in this list is not searched for, so a new token or password
        // constant has to be added here. The last entry is the client secret that the maker
        // requests carry. The user name is left out on purpose: passwordGrant() expects to find it
        // in the error details.
        const QStringList secrets = {kMakerAccess, kMakerRefresh, kCloudAccess, kCloudRefresh, kNewMakerAccess,
                                     kNewMakerRefresh, kNewCloudAccess, kNewCloudRefresh, kPassword,
                                     QStringLiteral("clsgqr-tltfhn-R0os3dR5mk5lU4le1fH4gw4t")};
        // Taken while the spy still exists, and once for all the secrets, as the recorded signals
        // no longer change.
        const QString signalled = spyText(*m_errors);
        for (const QString &secret : secrets) {
            for (const QString &line : m_log->lines())
                QVERIFY2(!line.contains(secret), qPrintable(QStringLiteral("log line holds a secret: ") + line));
            QVERIFY2(!signalled.contains(secret), qPrintable(QStringLiteral("requestError holds a secret: ") + signalled));
        }
        // The spy goes before the object it watches.
        m_errors.reset();
        m_auth.reset();
    }

    // No call is made first: the addresses and the key must be in place as soon as the object is
    // constructed. The maker addresses share the "/maker" prefix and the API has "/cloud", which
    // is how the routes in the other cases tell the two services apart on one host.
    void configurationFromSettings()
    {
        QCOMPARE(m_auth->makerSiteUrl, m_standin.baseUrl() + "/maker");
        QCOMPARE(m_auth->tokenUrl.toString(), m_standin.baseUrl() + "/maker/oauth/token");
        QCOMPARE(m_auth->authorizeUrl.toString(), m_standin.baseUrl() + "/maker/oauth/authorize");
        QCOMPARE(m_auth->revokeUrl.toString(), m_standin.baseUrl() + "/maker/oauth/revoke");
        QCOMPARE(m_auth->apiBaseUrl, m_standin.baseUrl() + "/cloud");
        // scrambling() repeats the key with i % 45, so a key of another length would break that
        // case too.
        QCOMPARE(m_auth->scrambleKey.size(), 45);
    }

    // The "cloud" column is the flag given to prepareRequest(), and "authorization" is the exact
    // header expected for it.
    void requestHeaders_data()
    {
        QTest::addColumn<QString>("cloudToken");
        QTest::addColumn<QString>("makerToken");
        QTest::addColumn<bool>("cloud");
        QTest::addColumn<QByteArray>("authorization");
        // The maker token is set in this row, yet the header must be "Bearer " with nothing after
        // the space: a missing cloud token is not replaced by the maker's.
        QTest::newRow("no-token-bearer-and-nothing-after") << QString() << kMakerAccess << true << QByteArray("Bearer ");
        QTest::newRow("cloud-flag-takes-cloud-token") << kCloudAccess << kMakerAccess << true << ("Bearer " + kCloudAccess.toUtf8());
        QTest::newRow("maker-flag-takes-maker-token") << kCloudAccess << kMakerAccess << false << ("Bearer " + kMakerAccess.toUtf8());
    }

    void requestHeaders()
    {
        QFETCH(QString, cloudToken);
        QFETCH(QString, makerToken);
        QFETCH(bool, cloud);
        QFETCH(QByteArray, authorization);
        // The second argument picks the slot: true for the cloud token, false for the maker's.
        // Both are filled so that a mix-up of the two shows in the header.
        m_auth->setAccessToken(cloudToken, true);
        m_auth->setAccessToken(makerToken, false);
        const QNetworkRequest request = m_auth->prepareRequest(QUrl("http://127.0.0.1/x"), cloud);
        QCOMPARE(request.rawHeader("Authorization"), authorization);
        QCOMPARE(request.header(QNetworkRequest::UserAgentHeader).toString(), QStringLiteral("Halvora pro 7.0.7"));
        QCOMPARE(request.header(QNetworkRequest::ContentTypeHeader).toString(), QStringLiteral("application/json"));
    }

    // The path is joined to apiBaseUrl without any change, so the caller supplies the leading
    // slash: "/cloud" and "/api/account/list" give "/cloud/api/account/list".
    void apiPathIsAppendedAsIs()
    {
        m_auth->setAccessToken(kCloudAccess, true);
        m_standin.route("GET /cloud/api/account/list", Answer::json(200, "[]"));
        FhAsyncProgressSPtr handle = m_auth->apiGet("/api/account/list");
        QVERIFY(waitFor(handle));
        QVERIFY(handle->result.toByteArray() == "[]");
        // One call gives exactly one request, with no token refresh or repeat beside it.
        QCOMPARE(m_standin.requests.size(), 1);
        const Request &r = m_standin.requests.first();
        QCOMPARE(r.rawPath, QByteArray("/cloud/api/account/list"));
        QCOMPARE(r.header("authorization"), "Bearer " + kCloudAccess.toUtf8());
        QCOMPARE(r.header("user-agent"), QByteArray("Halvora pro 7.0.7"));
    }

    // "errors" is the number of requestError signals expected. "callerHandles" becomes
    // callerHandlesClientErrors on the handle, which silences the 4xx answers in these rows but
    // neither a 500 nor a lost connection.
    void apiReplies_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<int>("fault"); // 0 answer, 1 drop
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("callerHandles");
        QTest::addColumn<bool>("success");
        QTest::addColumn<int>("errors");
        QTest::newRow("200-result-is-body") << QByteArray("GET") << 0 << 200 << false << true << 0;
        QTest::newRow("404-caller-handles-no-signal") << QByteArray("POST") << 0 << 404 << true << false << 0;
        QTest::newRow("400-caller-handles-no-signal") << QByteArray("PUT") << 0 << 400 << true << false << 0;
        // The flag is set and the signal still comes, since a 5xx answer is not a client error.
        QTest::newRow("500-caller-handles-still-signals") << QByteArray("POST") << 0 << 500 << true << false << 1;
        QTest::newRow("401-signals") << QByteArray("GET") << 0 << 401 << false << false << 1;
        QTest::newRow("403-signals") << QByteArray("DELETE") << 0 << 403 << false << false << 1;
        QTest::newRow("410-signals") << QByteArray("GET") << 0 << 410 << false << false << 1;
        // No answer means no HTTP status, so the handle must report 0. The flag is set here as
        // well and must not silence the signal.
        QTest::newRow("dropped-connection-signals") << QByteArray("GET") << 1 << 0 << true << false << 1;
    }

    // Runs one request through the method of the row and checks the handle, the signal and the log
    // against the same row.
    void apiReplies()
    {
        QFETCH(QByteArray, method);
        QFETCH(int, fault);
        QFETCH(int, status);
        QFETCH(bool, callerHandles);
        QFETCH(bool, success);
        QFETCH(int, errors);
        const QByteArray body = status == 200 ? QByteArray("{\"ok\":1}") : QByteArray("{\"error\":\"nope\"}");
        // In the drop row the status of 0 is only the expected value; no answer is built from it.
        m_standin.route(method + " /cloud/api/thing", fault ? Answer::drop() : Answer::json(status, body));
        FhAsyncProgressSPtr handle;
        if (method == "GET")
            handle = m_auth->apiGet("/api/thing");
        else if (method == "POST")
            handle = m_auth->apiPost("/api/thing", "{\"a\":1}");
        else if (method == "PUT")
            handle = m_auth->apiPut("/api/thing", "{\"a\":1}");
        else
            handle = m_auth->apiDelete("/api/thing");
        // Setting the flag after the call is early enough: the reply is handled from the event
        // loop, which does not run again until waitFor().
        handle->callerHandlesClientErrors = callerHandles;
        QSignalSpy finished(handle.data(), &FhAsyncProgress::finished);
        QVERIFY(waitFor(handle));
        // The handle must end once only; a second finished() would run a caller's follow-up twice.
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toBool(), success);
        QCOMPARE(handle->httpStatus, status);
        QCOMPARE(m_errors->count(), errors);
        // A good body goes to the result and stays out of the log, where API answers may carry
        // account data or tokens.
        if (success) {
            QCOMPARE(handle->result.toByteArray(), body);
            QVERIFY(!m_log->contains("\"ok\""));
        } else if (!fault) {
            // A refused request keeps its body on the handle in raw form and as JSON, so a caller
            // that handles the error itself can read the reason. The log line is expected in the
            // rows without a signal too. A dropped connection has no body, so it skips this
            // branch.
            QCOMPARE(handle->replyData, body);
            QCOMPARE(handle->dataJson().object().value("error").toString(), QStringLiteral("nope"));
            QVERIFY(m_log->contains("FH error:"));
        }
        if (errors) {
            // The service's words are the text; the answer comes first under
            // details, the network layer's words after it.
            const QString message = m_errors->first().at(1).toString();
            // The signal's argument 1 is the text for the user and argument 2 the details that go
            // with it.
            const QString details = m_errors->first().at(2).toString();
            if (fault) {
                QCOMPARE(message, QStringLiteral("The cloud service dropped the connection before it answered."));
                QVERIFY(!details.isEmpty());
            } else {
                QCOMPARE(message, QStringLiteral("nope"));
                QVERIFY2(details.startsWith(QString::fromUtf8(body) + "\n\n"), qPrintable(details));
                QVERIFY2(details.contains(QStringLiteral("HTTP status %1").arg(status)), qPrintable(details));
            }
        }
        // The caller's JSON must reach the service byte for byte.
        if (method == "POST" || method == "PUT")
            QCOMPARE(m_standin.requests.first().body, QByteArray("{\"a\":1}"));
    }

    // "access" and "refresh" are what the object must hold afterwards. It starts with kMakerAccess
    // and kMakerRefresh, so a row that expects those says that nothing was replaced.
    void parseTokens_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("access");
        QTest::addColumn<QString>("refresh");
        QTest::newRow("bearer-takes-both") << tokenAnswer("Bearer", kNewMakerAccess, kNewMakerRefresh) << true
                                           << kNewMakerAccess << kNewMakerRefresh;
        QTest::newRow("no-refresh-member-keeps-old") << tokenAnswer("Bearer", kNewMakerAccess, QString()) << true
                                                     << kNewMakerAccess << kMakerRefresh;
        // The member is present but empty here. The new refresh token in the same answer must not
        // be stored either: an answer is taken whole or not at all.
        QTest::newRow("no-access-token-refused") << tokenAnswer("Bearer", QString(), kNewMakerRefresh) << false
                                                 << kMakerAccess << kMakerRefresh;
        // The type is compared with its case, so "bearer" is refused although both tokens are
        // there.
        QTest::newRow("lower-case-bearer-refused") << tokenAnswer("bearer", kNewMakerAccess, kNewMakerRefresh) << false
                                                   << kMakerAccess << kMakerRefresh;
        QTest::newRow("not-json-refused") << QByteArray("token_type=Bearer") << false << kMakerAccess << kMakerRefresh;
        // This is valid JSON, but the top level is an array and not an object.
        QTest::newRow("array-refused") << QByteArray("[{\"token_type\":\"Bearer\"}]") << false << kMakerAccess
                                       << kMakerRefresh;
    }

    // Calls the parser directly, with no request, so the only changes seen are those the answer
    // itself makes.
    void parseTokens()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, accepted);
        QFETCH(QString, access);
        QFETCH(QString, refresh);
        m_auth->setAccessToken(kMakerAccess, false);
        m_auth->setRefreshToken(kMakerRefresh, false);
        // Read before the call, since the expiry is worked out from the clock during it. With 3600
        // seconds and a start at 12:00:00, an expiry up to 13:00:02 passes.
        const QDateTime before = QDateTime::currentDateTime();
        QCOMPARE(m_auth->parseTokens(body), accepted);
        QCOMPARE(m_auth->makerAccessToken, access);
        QCOMPARE(m_auth->refreshToken(false), refresh);
        // An answer from the maker must not fill the cloud slot.
        QCOMPARE(m_auth->hasAccessToken(true), false);
        if (accepted)
            QVERIFY(qAbs(before.addSecs(3600).secsTo(m_auth->makerTokenExpiry)) <= 2);
        else
            QVERIFY(!m_auth->makerTokenExpiry.isValid());
    }

    // Without a refresh token both calls return a handle that has already finished, so a caller
    // has to look at isFinished() before it waits for the signal.
    void refreshWithoutTokenFailsAtOnce()
    {
        FhAsyncProgressSPtr maker = m_auth->refreshMakerToken(false);
        FhAsyncProgressSPtr cloud = m_auth->refreshCloudToken();
        QVERIFY(maker->isFinished());
        QVERIFY(cloud->isFinished());
        // Lets the event loop run, so that a request or a delayed signal would have time to show
        // up before the checks for none.
        QTest::qWait(50);
        QVERIFY(m_standin.requests.isEmpty());
        QCOMPARE(m_errors->count(), 0);
    }

    // "signalsSeen" lists the signals in the order they are emitted. The rows separate two kinds
    // of failure: an HTTP error drops the maker tokens, while a 200 answer that parseTokens()
    // refuses leaves them as they were.
    void makerRefresh_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("silent");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QStringList>("signalsSeen");
        QTest::addColumn<QString>("access");
        QTest::addColumn<QString>("refresh");
        QTest::newRow("success-refreshed-then-authenticated")
            << 200 << tokenAnswer("Bearer", kNewMakerAccess, kNewMakerRefresh) << true << true
            << QStringList{"refreshed", "fernhollowAuthenticated"} << kNewMakerAccess << kNewMakerRefresh;
        // "silent" is false here, yet no requestError comes: the end of the sign-in is told by
        // revoked alone, so the user does not get two messages for one event.
        QTest::newRow("invalid-grant-revoked-only")
            << 400 << QByteArray("{\"error\":\"invalid_grant\"}") << false << false << QStringList{"revoked"}
            << QString() << QString();
        // "silent" suppresses the message, not the effect: the tokens are dropped just as in the
        // loud row below.
        QTest::newRow("other-error-silent-says-nothing")
            << 500 << QByteArray("{\"error\":\"server_error\"}") << true << false << QStringList{} << QString()
            << QString();
        QTest::newRow("other-error-loud-request-error")
            << 401 << QByteArray("{\"error\":\"invalid_client\"}") << false << false << QStringList{"requestError"}
            << QString() << QString();
        // The handle fails, but the old tokens stay and no signal is emitted, even with "silent"
        // off.
        QTest::newRow("lower-case-type-fails-quietly")
            << 200 << tokenAnswer("bearer", kNewMakerAccess, kNewMakerRefresh) << false << false << QStringList{}
            << kMakerAccess << kMakerRefresh;
    }

    void makerRefresh()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, silent);
        QFETCH(bool, success);
        QFETCH(QStringList, signalsSeen);
        QFETCH(QString, access);
        QFETCH(QString, refresh);
        m_auth->setAccessToken(kMakerAccess, false);
        m_auth->setRefreshToken(kMakerRefresh, false);
        // The cloud token is set only to show that no outcome of a maker refresh changes it.
        m_auth->setAccessToken(kCloudAccess, true);
        // The connections must exist before the refresh starts, or its first signals would be
        // missed.
        QStringList seen = recordSignals();
        m_standin.route("POST /maker/oauth/token", Answer::json(status, body));
        FhAsyncProgressSPtr handle = m_auth->refreshMakerToken(silent);
        // Made after the call, which works because this handle ends from the event loop. On a
        // handle that had already finished, the spy would stay empty.
        QSignalSpy finished(handle.data(), &FhAsyncProgress::finished);
        QVERIFY(waitFor(handle));
        QCOMPARE(finished.first().first().toBool(), success);
        QCOMPARE(m_seen, signalsSeen);
        QCOMPARE(m_auth->makerAccessToken, access);
        QCOMPARE(m_auth->refreshToken(false), refresh);
        QCOMPARE(m_auth->cloudAccessToken, kCloudAccess);
        // value(0) gives an empty request when none arrived, so the comparisons below fail with a
        // message instead of reading past the end of the list.
        const Request r = m_standin.requestsTo("/maker/oauth/token").value(0);
        QCOMPARE(r.header("content-type"), QByteArray("application/x-www-form-urlencoded"));
        // Counts the fields on the raw body, where only separators are bare "&" characters:
        // client_id first, then the three looked up below.
        QCOMPARE(r.body.split('&').size(), 4);
        QVERIFY(r.body.startsWith("client_id="));
        QCOMPARE(r.form().value("refresh_token"), kMakerRefresh); // "+" and "/" survive the form
        QCOMPARE(r.form().value("grant_type"), QStringLiteral("refresh_token"));
        QCOMPARE(r.form().value("client_secret"), QStringLiteral("clsgqr-tltfhn-R0os3dR5mk5lU4le1fH4gw4t"));
        // The details repeat the form with the secret values taken out. An "&" right after the "="
        // proves that the value is empty, and the check needs both fields to stand before another
        // one in the form.
        if (signalsSeen.contains("requestError")) {
            const QString details = m_errors->first().at(2).toString();
            QVERIFY(details.contains("\n\nRequest:\n"));
            QVERIFY(details.contains("grant_type=refresh_token"));
            QVERIFY(details.contains("refresh_token=&"));
            QVERIFY(details.contains("client_secret=&"));
        }
        Q_UNUSED(seen);
    }

    // The cloud service names its members "token" and "refreshToken" and sends no token type, so
    // these answers cannot come from tokenAnswer().
    void cloudRefresh_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QStringList>("signalsSeen");
        QTest::addColumn<QString>("access");
        QTest::addColumn<QString>("refresh");
        QTest::newRow("renews-both-refreshed-first")
            << 200 << QJsonDocument(QJsonObject{{"token", kNewCloudAccess}, {"refreshToken", kNewCloudRefresh}}).toJson()
            << true << QStringList{"fhcloudRefreshed", "fhcloudAuthenticated"} << kNewCloudAccess << kNewCloudRefresh;
        // As with the maker, a missing refresh member means that the old refresh token stays in
        // use.
        QTest::newRow("without-refresh-member-keeps-old")
            << 200 << QJsonDocument(QJsonObject{{"token", kNewCloudAccess}}).toJson() << true
            << QStringList{"fhcloudRefreshed", "fhcloudAuthenticated"} << kNewCloudAccess << kCloudRefresh;
        // The refresh token in this answer is valid but must not be stored, or it would be paired
        // with an access token from another answer.
        QTest::newRow("empty-token-fails-quietly")
            << 200 << QJsonDocument(QJsonObject{{"token", ""}, {"refreshToken", kNewCloudRefresh}}).toJson() << false
            << QStringList{} << kCloudAccess << kCloudRefresh;
        // Unlike a maker refresh that fails with invalid_grant, this one keeps the stored tokens
        // and only emits fhcloudRevoked.
        QTest::newRow("invalid-grant-ends-cloud-sign-in-only")
            << 401 << QByteArray("{\"error\":\"invalid_grant\"}") << false << QStringList{"fhcloudRevoked"}
            << kCloudAccess << kCloudRefresh;
        QTest::newRow("server-error-reported-tokens-kept")
            << 500 << QByteArray("{\"error\":\"boom\"}") << false << QStringList{"requestError"} << kCloudAccess
            << kCloudRefresh;
    }

    // Both pairs of tokens are filled first, so a refresh that wrote to the wrong slot would be
    // noticed.
    void cloudRefresh()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, success);
        QFETCH(QStringList, signalsSeen);
        QFETCH(QString, access);
        QFETCH(QString, refresh);
        m_auth->setAccessToken(kCloudAccess, true);
        m_auth->setRefreshToken(kCloudRefresh, true);
        m_auth->setAccessToken(kMakerAccess, false);
        m_auth->setRefreshToken(kMakerRefresh, false);
        recordSignals();
        m_standin.route("POST /cloud/api/auth/refreshtoken", Answer::json(status, body));
        FhAsyncProgressSPtr handle = m_auth->refreshCloudToken();
        QSignalSpy finished(handle.data(), &FhAsyncProgress::finished);
        QVERIFY(waitFor(handle));
        QCOMPARE(finished.first().first().toBool(), success);
        QCOMPARE(m_seen, signalsSeen);
        QCOMPARE(m_auth->cloudAccessToken, access);
        QCOMPARE(m_auth->refreshToken(true), refresh);
        // The maker sign-in is never touched by the cloud refresh.
        QCOMPARE(m_auth->makerAccessToken, kMakerAccess);
        QCOMPARE(m_auth->refreshToken(false), kMakerRefresh);
        const Request r = m_standin.requestsTo("/cloud/api/auth/refreshtoken").value(0);
        // The refresh token travels as the bearer token in place of the access token, and the body
        // is an empty JSON object.
        QCOMPARE(r.header("authorization"), "Bearer " + kCloudRefresh.toUtf8());
        QCOMPARE(r.body, QByteArray("{}"));
        if (signalsSeen.contains("requestError")) {
            const QString details = m_errors->first().at(2).toString();
            QVERIFY2(details.startsWith(QString::fromUtf8(body) + "\n\n"), qPrintable(details));
            // The request section has its heading but nothing under it, although "{}" was sent.
            QVERIFY2(details.endsWith("\n\nRequest:\n"), qPrintable(details));
        }
    }

    // The refused row stands for a maker token that the cloud service no longer accepts.
    void exchangeMakerToken_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("success");
        QTest::newRow("answer-is-the-result") << 200 << true;
        QTest::newRow("refused-reported") << 401 << false;
    }

    // The exchange hands the maker's access token to the cloud service and gets cloud tokens back
    // in the handle's result.
    void exchangeMakerToken()
    {
        QFETCH(int, status);
        QFETCH(bool, success);
        // Both access tokens are set because the address belongs to the cloud API while the header
        // must carry the maker token.
        m_auth->setAccessToken(kMakerAccess, false);
        m_auth->setAccessToken(kCloudAccess, true);
        const QByteArray body = success ? QJsonDocument(QJsonObject{{"token", kNewCloudAccess},
                                                                    {"refreshToken", kNewCloudRefresh}}).toJson()
                                        : QByteArray("{\"error\":\"expired\"}");
        m_standin.route("POST /cloud/api/auth/fernhollow", Answer::json(status, body));
        FhAsyncProgressSPtr handle = m_auth->exchangeMakerToken();
        QVERIFY(waitFor(handle));
        QCOMPARE(m_errors->count(), success ? 0 : 1);
        if (success)
            QCOMPARE(handle->resultJson().object().value("token").toString(), kNewCloudAccess);
        const Request r = m_standin.requestsTo("/cloud/api/auth/fernhollow").value(0);
        QCOMPARE(r.header("authorization"), "Bearer " + kMakerAccess.toUtf8());
        // The token is sent in the header only; the POST has no body.
        QVERIFY(r.body.isEmpty());
        // Storing the cloud tokens is the caller's step.
        QCOMPARE(m_auth->cloudAccessToken, kCloudAccess);
    }

    // Having an access token alone is not enough to revoke: the call returns without a request or
    // a signal, and the access token stays.
    void revokeWithoutRefreshTokenSendsNothing()
    {
        m_auth->setAccessToken(kMakerAccess, false);
        recordSignals();
        m_auth->revoke();
        QTest::qWait(50);
        QVERIFY(m_standin.requests.isEmpty());
        QVERIFY(m_seen.isEmpty());
        QCOMPARE(m_auth->makerAccessToken, kMakerAccess);
    }

    // Both rows end with the maker tokens gone. Only the signal differs, so a refusal by the
    // service does not keep the user signed in here.
    void revoke_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("signalsSeen");
        QTest::newRow("accepted-revoked") << 200 << QStringList{"revoked"};
        // The stand-in's error repeats the token: it must not come through.
        QTest::newRow("refused-reported-tokens-still-dropped") << 400 << QStringList{"requestError"};
    }

    // revoke() gives back no handle, so the case waits for the first recorded signal instead.
    void revoke()
    {
        QFETCH(int, status);
        QFETCH(QStringList, signalsSeen);
        m_auth->setAccessToken(kMakerAccess, false);
        m_auth->setRefreshToken(kMakerRefresh, false);
        // The setters leave the expiry unset. Parsing an answer sets it, and without this step the
        // later check that it was cleared would pass on a field that had never held a value.
        m_auth->parseTokens(tokenAnswer("Bearer", kMakerAccess, kMakerRefresh));
        recordSignals();
        // The refusal repeats the refresh token, which cleanup() then looks for in the log and in
        // the signal.
        const QByteArray body = status == 200 ? QByteArray("{}")
                                              : QJsonDocument(QJsonObject{{"error", "invalid_request"},
                                                                          {"token", kMakerRefresh}}).toJson();
        m_standin.route("POST /maker/oauth/revoke", Answer::json(status, body));
        m_auth->revoke();
        QVERIFY(FhTest::waitUntil([&] { return !m_seen.isEmpty(); }, 10000));
        QCOMPARE(m_seen, signalsSeen);
        QVERIFY(m_auth->makerAccessToken.isEmpty());
        QVERIFY(m_auth->refreshToken(false).isEmpty());
        QVERIFY(!m_auth->makerTokenExpiry.isValid());
        const Request r = m_standin.requestsTo("/maker/oauth/revoke").value(0);
        // In the body only: a query would end up in every proxy's and server's log.
        QVERIFY2(r.query.isEmpty(), qPrintable(r.query.toString()));
        // This endpoint is sent JSON, whereas the token endpoint is sent a form.
        QCOMPARE(QJsonDocument::fromJson(r.body).object().value("token").toString(), kMakerRefresh);
        QVERIFY(r.header("authorization").isEmpty());
        if (status != 200) {
            // The service's words are the text; the address, without a
            // query, is among the network layer's words under details.
            const QString message = m_errors->first().at(1).toString();
            QCOMPARE(message, QStringLiteral("invalid_request"));
            const QString details = m_errors->first().at(2).toString();
            QVERIFY2(details.contains("/maker/oauth/revoke"), qPrintable(details));
            QVERIFY2(!details.contains("revoke?"), qPrintable(details));
            // The request ends the details, and its token field shows the name with no value.
            QVERIFY(details.endsWith("\n\nRequest:\ntoken="));
        }
    }

    // The "error" column is checked twice, against handle->error() and against the handle's
    // result, so the sign-in window gets the same text from either.
    void passwordGrant_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QStringList>("signalsSeen");
        QTest::addColumn<QString>("error");
        // A password sign-in emits only fernhollowAuthenticated; refreshed belongs to the renewal
        // of a sign-in that already exists.
        QTest::newRow("accepted-authenticated") << 200 << tokenAnswer("Bearer", kNewMakerAccess, kNewMakerRefresh)
                                                << true << QStringList{"fernhollowAuthenticated"} << QString();
        // An answer that signs nobody in is no success: the window says so
        // rather than waiting for a sign-in that never comes.
        QTest::newRow("not-bearer-said-by-the-window") << 200 << QByteArray("{\"token_type\":\"mac\"}") << false
                                                       << QStringList{} << "The answer holds no tokens.";
        QTest::newRow("no-access-token-said-by-the-window")
            << 200 << QByteArray("{\"token_type\":\"Bearer\",\"expires_in\":3600}") << false << QStringList{}
            << "The answer holds no tokens.";
        // Said once, by the sign-in window from the handle: no second box.
        QTest::newRow("wrong-password-said-by-the-window")
            << 400 << QByteArray("{\"error\":\"invalid_grant\",\"password\":\"pa55w0rd-Secret!\"}") << false
            << QStringList{} << "invalid_grant";
    }

    // Failures are read from the handle and not from requestError: each failing row expects an
    // empty signal list.
    void passwordGrant()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, success);
        QFETCH(QStringList, signalsSeen);
        recordSignals();
        m_standin.route("POST /maker/oauth/token", Answer::json(status, body));
        FhAsyncProgressSPtr handle = m_auth->loginWithPassword(QStringLiteral("ann@example.org"), kPassword);
        QSignalSpy finished(handle.data(), &FhAsyncProgress::finished);
        QVERIFY(waitFor(handle));
        QCOMPARE(finished.first().first().toBool(), success);
        QCOMPARE(m_seen, signalsSeen);
        if (!success) {
            // QTEST compares the value with the named column of the current row.
            QTEST(handle->error(), "error");
            QVERIFY(!handle->errorDetails.contains(kPassword));
        }
        const Request r = m_standin.requestsTo("/maker/oauth/token").value(0);
        // The client id and secret go into a Basic header, joined by a colon and encoded as
        // Base64. The maker refresh sends them as form fields instead.
        QCOMPARE(r.header("authorization"),
                 "Basic " + QByteArray("client-id-0123456789abcdef0123456789abcd:clsgqr-tltfhn-R0os3dR5mk5lU4le1fH4gw4t").toBase64());
        QCOMPARE(r.form().value("username"), QStringLiteral("ann@example.org"));
        QCOMPARE(r.form().value("password"), kPassword);
        QCOMPARE(r.form().value("grant_type"), QStringLiteral("password"));
        if (success && signalsSeen.size())
            QCOMPARE(m_auth->makerAccessToken, kNewMakerAccess);
        if (!success) {
            // The window's box folds out the request, its secrets blank.
            const QString details = handle->errorDetails;
            // The details show the form as it was encoded, so the "@" appears as %40.
            QVERIFY(details.contains("username=ann%40example.org"));
            QVERIFY(details.contains("grant_type=password"));
            // This can only match the password field: in "grant_type=password" no "=" follows the
            // word.
            QVERIFY(details.contains("password=&"));
            // The service's own reason is what the sign-in window shows.
            QTEST(handle->result.toString(), "error");
        }
    }

    // A service that takes the request and never answers (or a half-open
    // connection) ends every kind of request after the transfer time-out,
    // with a text that says so.
    void silentServiceTimesOut_data()
    {
        // "route" is the end of the path that must stall. The four API kinds share one path and
        // differ only in the method.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("route");
        for (const char *kind : {"api-get", "api-post", "api-put", "api-delete"})
            QTest::newRow(kind) << QString::fromLatin1(kind) << QByteArray("/cloud/api/thing");
        QTest::newRow("upload") << "upload" << QByteArray("/upload/a.js");
        QTest::newRow("maker-refresh") << "maker-refresh" << QByteArray("/maker/oauth/token");
        QTest::newRow("cloud-refresh") << "cloud-refresh" << QByteArray("/cloud/api/auth/refreshtoken");
        QTest::newRow("token-exchange") << "token-exchange" << QByteArray("/cloud/api/auth/fernhollow");
        QTest::newRow("password-sign-in") << "password-sign-in" << QByteArray("/maker/oauth/token");
    }

    // Starts one request of the row's kind, lets the service stay silent and checks that the
    // time-out ends it once, with the right sentence.
    void silentServiceTimesOut()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, route);
        // All four tokens are set so that each kind gets as far as sending. Without its refresh
        // token, for one, a refresh would finish at once and meet no time-out.
        m_auth->setAccessToken(kCloudAccess, true);
        m_auth->setAccessToken(kMakerAccess, false);
        m_auth->setRefreshToken(kMakerRefresh, false);
        m_auth->setRefreshToken(kCloudRefresh, true);
        Answer silent = Answer::json(200, "{}");
        // Two minutes is far beyond the 20 seconds the case waits, so the answer itself cannot be
        // what ends the request.
        silent.delayMs = 120000;
        m_standin.dynamic = [route, silent](const Request &r) -> std::optional<Answer> {
            if (r.path.toUtf8().endsWith(route))
                return silent;
            return std::nullopt;
        };
        // The row's one request meets the stall: as short as a request
        // needs to reach the stand-in on a loaded machine.
        QScopedPointer<ShortDeadlines> deadlines(new ShortDeadlines(300));
        QTemporaryDir folder;
        const QString file = folder.filePath("a.js");
        {
            // The inner block closes the file, so its content is on disk before uploadFile() opens
            // it.
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write("var a;");
        }
        FhcloudApi api;
        // api lives on this function's stack while m_auth lives until cleanup(), so the link has
        // to be undone before the function returns.
        m_auth->setCloudApi(&api);
        HlvPanoramaProjectSPtr project(new HlvPanoramaProject);
        QElapsedTimer clock;
        clock.start();
        FhAsyncProgressSPtr handle;
        if (kind == "api-get")
            handle = m_auth->apiGet("/api/thing");
        else if (kind == "api-post")
            handle = m_auth->apiPost("/api/thing", "{}");
        else if (kind == "api-put")
            handle = m_auth->apiPut("/api/thing", "{}");
        else if (kind == "api-delete")
            handle = m_auth->apiDelete("/api/thing");
        else if (kind == "upload")
            handle = api.uploadFile(file, "a.js", project);
        else if (kind == "maker-refresh")
            handle = m_auth->refreshMakerToken(false);
        else if (kind == "cloud-refresh")
            handle = m_auth->refreshCloudToken();
        else if (kind == "token-exchange")
            handle = m_auth->exchangeMakerToken();
        else
            handle = m_auth->loginWithPassword(QStringLiteral("ann@example.org"), kPassword);
        QSignalSpy finished(handle.data(), &FhAsyncProgress::finished);
        // The outcome is stored and not checked yet: a failed QVERIFY returns at once and would
        // skip the two lines that restore the deadlines and detach api.
        const bool ended = waitFor(handle, 20000);
        deadlines.reset();
        m_auth->setCloudApi(nullptr);
        QVERIFY(ended);
        QCOMPARE(finished.first().first().toBool(), false);
        // The upper bound shows that the short deadline took effect and not the wait's own limit.
        QVERIFY(clock.elapsed() < 15000);
        // Exactly one request may reach the stalled path, so a time-out must not lead to a silent
        // repeat. Requests to other paths are not counted.
        int asked = 0;
        for (const Request &r : m_standin.requests)
            asked += r.path.toUtf8().endsWith(route) ? 1 : 0;
        QCOMPARE(asked, 1);
        // The password sign-in's window shows the handle's sentence.
        const QString said = kind == "upload" || kind == "password-sign-in" ? handle->error() : spyText(*m_errors);
        // The sentence follows the service that was asked: cloud-refresh and token-exchange deal
        // with tokens too, but they go to the cloud API and get the cloud sentence.
        const bool signIn = kind == "maker-refresh" || kind == "password-sign-in";
        const QString expected = signIn ? QStringLiteral("The sign-in service did not answer in time.")
                                        : QStringLiteral("The cloud service did not answer in time.");
        QVERIFY2(said.contains(expected), qPrintable(said));
    }

    // A cancelled handle must end as failed, and soon, without waiting for the service.
    void cancelAbortsRequest()
    {
        m_auth->setAccessToken(kCloudAccess, true);
        Answer silent = Answer::json(200, "{}");
        silent.delayMs = 120000;
        m_standin.route("GET /cloud/api/thing", silent);
        FhAsyncProgressSPtr handle = m_auth->apiGet("/api/thing");
        // Waits until the request has arrived, so the cancel hits a transfer in progress and not
        // one still to be sent.
        QVERIFY(FhTest::waitUntil([&] { return !m_standin.requests.isEmpty(); }, 10000));
        // The spy has to be in place before setCanceled(), which may finish the handle within the
        // call.
        QSignalSpy finished(handle.data(), &FhAsyncProgress::finished);
        handle->setCanceled(true);
        // The answer is held back for 120 seconds, so an end within 3 can only come from the
        // cancel.
        QVERIFY(FhTest::waitUntil([&] { return handle->isFinished(); }, 3000));
        QCOMPARE(finished.first().first().toBool(), false);
        // The user's own cancel is no error to report.
        QCOMPARE(m_errors->count(), 0);
    }

    void scrambling_data()
    {
        QTest::addColumn<QByteArray>("token");
        QTest::newRow("short") << QByteArray("abc");
        // One byte longer than the key: index 45 gives 45 % 45 = 0, so the last byte meets the
        // first key byte again.
        QTest::newRow("46-bytes-wraps-to-key-byte-0") << QByteArray(46, 'x');
        QTest::newRow("empty") << QByteArray();
    }

    // Checks the stored form of a refresh token both ways: each byte is combined with the
    // repeating key by XOR, and the result is written as Base64. Doing the same XOR again gives
    // the token back, so one key serves for storing and reading.
    void scrambling()
    {
        QFETCH(QByteArray, token);
        const QByteArray key = m_auth->scrambleKey;
        const QByteArray scrambled = FhcloudAuth::scrambleStoredToken(token, key);
        QCOMPARE(scrambled.size(), token.size());
        // XOR works on int in C++, so the result is cast back to char before it is compared with
        // the stored byte.
        for (int i = 0; i < token.size(); ++i)
            QCOMPARE(scrambled.at(i), char(token.at(i) ^ key.at(i % 45)));
        if (token.size() == 46)
            QCOMPARE(scrambled.at(45), char('x' ^ key.at(0)));
        m_auth->setRefreshToken(QString::fromLatin1(token), true);
        const QString stored = m_auth->scrambledRefreshToken(true);
        QCOMPARE(stored, QString::fromLatin1(scrambled.toBase64()));
        // Clears the slot first, so the token read at the end must come from the stored text and
        // not from the earlier call.
        m_auth->setRefreshToken(QString(), true);
        m_auth->setScrambledRefreshToken(stored, true);
        QCOMPARE(m_auth->refreshToken(true), QString::fromLatin1(token));
    }

private:
    // Empties m_seen and then appends the name of each signal as it is emitted, which keeps the
    // order across different signals; separate spies could not show that. Call it once in a case,
    // before the operation: a second call would connect again and enter each name twice. The
    // connections end with m_auth, so they do not pile up from row to row.
    QStringList recordSignals()
    {
        m_seen.clear();
        FhcloudAuth *a = m_auth.data();
        connect(a, &FhcloudAuth::fernhollowAuthenticated, this, [this] { m_seen << "fernhollowAuthenticated"; });
        connect(a, &FhcloudAuth::fhcloudAuthenticated, this, [this] { m_seen << "fhcloudAuthenticated"; });
        connect(a, &FhcloudAuth::refreshed, this, [this] { m_seen << "refreshed"; });
        connect(a, &FhcloudAuth::fhcloudRefreshed, this, [this] { m_seen << "fhcloudRefreshed"; });
        connect(a, &FhcloudAuth::revoked, this, [this] { m_seen << "revoked"; });
        connect(a, &FhcloudAuth::fhcloudRevoked, this, [this] { m_seen << "fhcloudRevoked"; });
        connect(a, &FhcloudAuth::requestError, this, [this] { m_seen << "requestError"; });
        // A copy of the list as it is now, still empty. Later signals show up in m_seen only.
        return m_seen;
    }

    // Declared before the spy, so that on destruction, which runs in reverse order, the spy goes
    // first.
    QScopedPointer<FhcloudAuth> m_auth;
    QScopedPointer<QSignalSpy> m_errors;
    // Filled only after recordSignals() has run in the case; until then it still holds the names
    // from an earlier one.
    QStringList m_seen;
};

// Runs the cases under a QCoreApplication, which gives the event loop that sockets and timers need
// without asking for a display.
QTEST_GUILESS_MAIN(tst_FhcloudAuth)
#include "tst_fhcloudauth.moc"
