// Every request the Street View client sends (sign-in, token refresh,
// listing, upload, the photo's creation, pose, delete) against every fault
// the stand-in plays
// (500 with a reason, 401 "jwt expired", an answer cut in the middle, a
// dropped connection, no answer): each failure is said once, its text is
// the service's sentence or what happened to the connection, the network
// layer's words are only in the details, no token shows, and the state left
// is the one the row names (a failed listing ends as a listing does).

#include "eventwait.h"
#include "servicedeadlines.h"
#include "servicesentence.h"
#include "streetviewfixture.h"
#include "uitestsupport.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

using namespace StandIn;

namespace {
constexpr int kTimeoutMs = 600;

// Each request of the client and the path its answer comes from; "create"
// is the upload's last request, the photo's creation.
QList<QPair<QString, QString>> requestRows()
{
    return {
        {"sign-in", "/o/oauth2/token"}, {"refresh", "/o/oauth2/token"},      {"listing", "/v1/photos"},
        {"upload", "/v1/photo:startUpload"}, {"create", "/v1/photo"}, {"pose", "/v1/photo/P1"},
        {"delete", "/v1/photo/P1"},
    };
}

// Starts the row's request (the upload's for "upload" and "create"); the
// sign-in has no handle.
void startRequest(const QString &request, Client &client, FhTest::LinkSink &links, QFile &file,
                  FhAsyncProgressSPtr *handle)
{
    if (request == "sign-in") {
        client.oauth->grant();
        const QString state = QUrlQuery(links.opened.value(0)).queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
        QVERIFY(!state.isEmpty());
        QCOMPARE(client.oauth->acceptCallback(QStringLiteral("CODE-secret-1"), state), FhGoogleOAuth::Callback::Accepted);
        return;
    }
    if (request == "refresh") {
        *handle = client.oauth->refreshAccessToken(false);
    } else if (request == "listing") {
        *handle = client.api->requestPhotoPage(QString());
    } else if (request == "upload" || request == "create") {
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(1024, 'j'));
        file.close();
        *handle = client.api->uploadPhoto(FhStreetViewPhotoSPtr(new FhStreetViewPhoto(client.api.get())), &file);
    } else if (request == "pose") {
        *handle = client.api->updatePhoto(QStringLiteral("P1"), QStringLiteral("pose"));
    } else {
        *handle = client.api->deletePhoto(QStringLiteral("P1"));
    }
    QVERIFY(*handle);
}

// A row's request run to its end, with what it reported: the sign-in's and
// the service's errors and the sign-ins; a late second report shows too.
struct RowRun
{
    explicit RowRun(Client &client)
        : client(client)
        , oauthErrors(client.oauth.get(), &FhGoogleOAuth::requestError)
        , apiErrors(client.api.get(), &FhGoogleStreetViewApi::requestError)
        , authenticated(client.oauth.get(), &FhGoogleOAuth::authenticated)
    {
    }
    void toItsEnd(const QString &request, FhTest::LinkSink &links, QFile &file)
    {
        startRequest(request, client, links, file, &handle);
        if (QTest::currentTestFailed())
            return;
        if (handle)
            QVERIFY(waitFor([&] { return handle->isFinished(); }));
        else
            QVERIFY(waitFor([&] { return oauthErrors.size() + apiErrors.size() + authenticated.size() > 0; }));
        FhTest::waitOutLateReports();
    }
    Client &client;
    QSignalSpy oauthErrors;
    QSignalSpy apiErrors;
    QSignalSpy authenticated;
    FhAsyncProgressSPtr handle;
};

bool hasNetworkWords(const QString &text)
{
    return text.contains(QLatin1String("Error transferring")) || text.contains(QLatin1String("server replied"))
           || text.contains(QLatin1String("Connection closed")) || text.contains(QLatin1String("closed by remote"))
           || text.contains(QLatin1String("Operation canceled")) || text.contains(QLatin1String("/v1/"));
}
} // namespace

class tst_StreetViewRequestFailures : public QObject
{
    Q_OBJECT
    Environment m_env;
    QTemporaryDir m_dir;
    QScopedPointer<ShortServiceDeadlines> m_deadlines;
    QSslCertificate m_otherNameCertificate;
    QSslKey m_otherNameKey;

private slots:
    void initTestCase() { m_deadlines.reset(new ShortServiceDeadlines(kTimeoutMs)); }
    void cleanupTestCase() { m_deadlines.reset(); }
    void eachRequestEachFault_data();
    void eachRequestEachFault();
    void eachRequestEachRule_data();
    void eachRequestEachRule();
    void cutSuccessAsTheConnectionIsMade_data();
    void cutSuccessAsTheConnectionIsMade();
    void downloadDeadlineAllowsForItsSize_data();
    void downloadDeadlineAllowsForItsSize();
};

void tst_StreetViewRequestFailures::eachRequestEachFault_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("text");
    for (const auto &row : requestRows()) {
        const bool signIn = row.second.startsWith(QLatin1String("/o/"));
        const QString service = signIn ? QStringLiteral("The Google sign-in service") : QStringLiteral("Street View");
        const QList<QPair<QString, QString>> faults = {
            {"500-reason", "Backend unavailable."},
            {"401-jwt-expired", "jwt expired"},
            {"cut-answer", service + " sent an incomplete answer: the connection broke."},
            {"dropped", service + " dropped the connection before it answered."},
            {"no-answer", service + " did not answer in time."},
        };
        for (const auto &fault : faults)
            QTest::addRow("%s/%s", qPrintable(row.first), qPrintable(fault.first))
                << row.first << row.second << fault.first << fault.second;
    }
}

void tst_StreetViewRequestFailures::eachRequestEachFault()
{
    QFETCH(QString, request);
    QFETCH(QString, path);
    QFETCH(QString, fault);
    QFETCH(QString, text);

    m_env.clear();
    Server google;
    Environment::pointAt(google);
    Client client;
    client.oauth->setRefreshToken(QStringLiteral("RT-secret-refresh"));
    FhTest::LinkSink links({"http", "https"});
    if (request == "pose" || request == "delete")
        QVERIFY(client.list(google, {photoJson(QStringLiteral("P1"), 1, 2)}));

    Reply failed;
    if (fault == "500-reason")
        failed = Reply::json(QByteArray(R"({"error":{"code":500,"message":"Backend unavailable.","status":"INTERNAL"}})"), 500);
    else if (fault == "401-jwt-expired")
        failed = Reply::json(QByteArray(R"({"error":{"code":401,"message":"jwt expired"}})"), 401);
    else if (fault == "cut-answer")
        failed = Reply::json(QByteArray(R"({"photos": [{"photoId": {"id": "P1"}, "captureTime": "2024-05-17T10:00:00Z"}]})"));
    else if (fault == "dropped")
        failed = Reply::drop();
    if (fault == "cut-answer")
        failed.fault = Reply::CutAnswer;
    else if (fault == "no-answer")
        failed.fault = Reply::Silent;
    google.route = [path, failed, &google](const Request &r) {
        if (r.path == path)
            return failed;
        // The upload's first request names where its bytes go.
        if (r.path == QLatin1String("/v1/photo:startUpload"))
            return Reply::json(QJsonObject{{"uploadUrl", google.base() + "/media/up1"}});
        return Reply::json(QByteArray("{}"));
    };

    QSignalSpy oauthErrors(client.oauth.get(), &FhGoogleOAuth::requestError);
    QSignalSpy apiErrors(client.api.get(), &FhGoogleStreetViewApi::requestError);
    QSignalSpy listingEnded(client.api.get(), &FhGoogleStreetViewApi::requestPhotosComplete);

    QFile file(m_dir.filePath(QStringLiteral("upload.jpg")));
    // A service that says nothing is given up on after the stall: shorter
    // in these rows, whose last request meets it, than in the others.
    std::optional<ShortServiceDeadlines> silentStall;
    if (fault == "no-answer")
        silentStall.emplace(kTimeoutMs / 2);
    FhAsyncProgressSPtr handle;
    startRequest(request, client, links, file, &handle);
    if (QTest::currentTestFailed())
        return;
    if (handle)
        QVERIFY(waitFor([&] { return handle->isFinished(); }));
    QVERIFY(waitFor([&] { return oauthErrors.size() + apiErrors.size() > 0; }));
    FhTest::waitOutLateReports(); // a late second report would show here

    // Said once.
    QCOMPARE(oauthErrors.size() + apiErrors.size(), 1);
    const QList<QVariant> said = oauthErrors.isEmpty() ? apiErrors.first() : oauthErrors.first();
    QCOMPARE(said.at(1).toString(), text);
    QVERIFY2(!hasNetworkWords(said.at(1).toString()), qPrintable(said.at(1).toString()));
    // A refused sign-in offers to sign in again.
    QCOMPARE(said.at(0).value<QNetworkReply::NetworkError>() == QNetworkReply::AuthenticationRequiredError,
             fault == "401-jwt-expired");
    // The network layer's words are under details.
    if (fault != "500-reason" && fault != "401-jwt-expired")
        QVERIFY2(!said.at(2).toString().isEmpty(), qPrintable(request));
    const QString shown = said.at(1).toString() + said.at(2).toString();
    for (const char *secret : {"AT-live", "RT-secret-refresh", "CODE-secret-1", "s3cr3t-value"})
        QVERIFY2(!shown.contains(QLatin1String(secret)), secret);

    // The state left.
    if (handle)
        QVERIFY(handle->isFinished());
    if (request == "listing") {
        // Ended as a listing ends: the browser's spinner stops, its buttons come back.
        QCOMPARE(listingEnded.size(), 1);
        const FhAsyncProgressSPtr again = client.api->requestPhotoPage(QString());
        QVERIFY(again && again != handle); // a new listing may start
    } else if (request == "pose" || request == "delete") {
        // A failed write forgets nothing.
        QVERIFY(client.api->photoById(QStringLiteral("P1")));
    }
}

// The rules of the one client, for every Street View request: a redirect
// to another origin or on the same one (every request here carries a
// token, a code or a secret, so neither is followed), a certificate for
// another name, an answer that drips, a token that expired, a busy service
// with and without Retry-After, a refused size and a proxy's HTML page.
// Each cell asserts what is said (or
// that the request went through), what reached which server, and that
// nothing reached the second origin.
void tst_StreetViewRequestFailures::eachRequestEachRule_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("rule");
    for (const auto &row : requestRows()) {
        for (const char *rule : {"redirect-other-origin", "redirect-same-origin", "tls-name-mismatch", "drip",
                                 "expired-token", "busy-retry-after", "busy-bare", "too-large", "html-page",
                                 "declared-length-far-past-body", "cut-200", "long-sentence", "answer-without-id"})
            QTest::addRow("%s/%s", qPrintable(row.first), rule) << row.first << row.second << QString::fromLatin1(rule);
    }
}

void tst_StreetViewRequestFailures::eachRequestEachRule()
{
    QFETCH(QString, request);
    QFETCH(QString, path);
    QFETCH(QString, rule);

    // An asked second of Retry-After lasts a millisecond: only whether the
    // request is sent again is read. A drip of one byte in 100 ms never
    // stalls, but outlasts the answer's deadline: the rows whose last
    // request that deadline ends have a shorter one; in the others every
    // request must be answered within it.
    const bool endedByTheDeadline = rule == "drip" || rule == "declared-length-far-past-body";
    ShortServiceDeadlines deadlines(kTimeoutMs, endedByTheDeadline ? 300 : 700, 1);
    m_env.clear();
    Server plain;
    Server elsewhere;
    // The services over TLS with a certificate for another name, trusted
    // otherwise, so that only the name is wrong.
    const bool overTls = rule == "tls-name-mismatch";
    // One certificate for the program: its key is the slowest thing a row makes.
    if (overTls && m_otherNameCertificate.isNull())
        QVERIFY2(makeCertificate(m_dir.path(), QStringLiteral("DNS:other.example"), &m_otherNameCertificate,
                                 &m_otherNameKey),
                 "openssl made no certificate");
    const QSslCertificate certificate = overTls ? m_otherNameCertificate : QSslCertificate();
    const QSslKey key = overTls ? m_otherNameKey : QSslKey();
    Server tls(certificate, key);
    Server &google = overTls ? tls : plain;
    // The sign-in takes its endpoints when it is made, the Street View
    // client at each request (after a listing of the plain one for pose and
    // delete).
    const bool signIn = path.startsWith(QLatin1String("/o/"));
    Environment::pointAt(signIn ? google : plain);
    Client client;
    client.oauth->setRefreshToken(QStringLiteral("RT-secret-refresh"));
    FhTest::LinkSink links({"http", "https"});
    if (request == "pose" || request == "delete")
        QVERIFY(client.list(plain, {photoJson(QStringLiteral("P1"), 1, 2)}));
    const QSslConfiguration usual = QSslConfiguration::defaultConfiguration();
    if (overTls) {
        Environment::pointAt(tls);
        QSslConfiguration trusting = usual;
        trusting.addCaCertificate(certificate);
        QSslConfiguration::setDefaultConfiguration(trusting);
    }

    const bool renewable = !signIn;
    const QString subject = signIn ? QStringLiteral("The Google sign-in service") : QStringLiteral("Street View");
    const QByteArray method = request == "pose"      ? "PUT"
                              : request == "delete"  ? "DELETE"
                              : request == "listing" ? "GET"
                                                     : "POST";
    // What each request takes as a success.
    const auto success = [&](const Request &r) -> Reply {
        if (r.path == QLatin1String("/o/oauth2/token"))
            return Reply::json(QByteArray(R"({"access_token":"AT-new","expires_in":3600,"token_type":"Bearer"})"));
        if (r.path == QLatin1String("/v1/photos"))
            return Reply::json(QByteArray(R"({"photos":[]})"));
        if (r.path == QLatin1String("/v1/photo:startUpload"))
            return Reply::json(QJsonObject{{"uploadUrl", google.base() + "/media/up1"}});
        if (r.path == QLatin1String("/v1/photo") || r.path == QLatin1String("/v1/photo/P1"))
            return Reply::json(photoJson(QStringLiteral("P1"), 1, 2));
        return Reply::json(QByteArray("{}"));
    };
    const auto redirectTo = [](const QString &target) {
        Reply r = Reply::json(QByteArray("{}"), 307);
        r.headers.append(qMakePair(QByteArray("Location"), target.toUtf8()));
        return r;
    };
    const auto isRow = [&](const Request &r) { return r.path == path && r.method == method; };
    QString expected; // empty: the request goes through
    bool quiet = false; // the failure is its handle's alone
    int sendings = 1;
    const QString address = google.base() + path;
    if (rule == "redirect-other-origin" || rule == "redirect-same-origin") {
        const QString target = (rule == "redirect-other-origin" ? elsewhere.base() : google.base()) + path;
        google.route = [&, target](const Request &r) { return isRow(r) ? redirectTo(target) : success(r); };
        expected = subject + " answered the request to " + address + " with a redirect to " + target
                   + ", which is not followed.";
    } else if (rule == "tls-name-mismatch") {
        google.route = success;
        expected = "The identity of " + (signIn ? QStringLiteral("the Google sign-in service") : subject)
                   + " could not be verified; nothing was sent.";
        sendings = 0;
    } else if (rule == "drip") {
        google.route = [&](const Request &r) {
            Reply reply = success(r);
            if (isRow(r)) {
                reply.body += QByteArray(60, ' ');
                reply.fault = Reply::Trickle;
                reply.firstBytes = 1;
                reply.delayMs = 100;
            }
            return reply;
        };
        expected = subject + " did not answer in time.";
    } else if (rule == "expired-token") {
        google.route = [&](const Request &r) {
            if (isRow(r) && r.header("authorization") != "Bearer AT-new")
                return Reply::json(QByteArray(R"({"error":{"code":401,"message":"jwt expired"}})"), 401);
            return success(r);
        };
        if (renewable)
            sendings = 2;
        else
            expected = QStringLiteral("jwt expired");
    } else if (rule == "busy-retry-after") {
        google.route = [&](const Request &r) {
            if (isRow(r) && google.requestsTo(path).size() == 1) { // this one is recorded
                Reply busy = Reply::json(QByteArray(), 429);
                busy.contentType = "text/plain";
                busy.headers.append(qMakePair(QByteArray("Retry-After"), QByteArray("30")));
                return busy;
            }
            return success(r);
        };
        sendings = 2;
    } else if (rule == "busy-bare") {
        google.route = [&](const Request &r) {
            Reply busy = Reply::json(QByteArray(), 429);
            busy.contentType = "text/plain";
            return isRow(r) ? busy : success(r);
        };
        expected = subject + " is busy; try again later.";
    } else if (rule == "too-large") {
        google.route = [&](const Request &r) { return isRow(r) ? Reply::json(QByteArray(), 413) : success(r); };
        expected = subject + " refused the request as too large.";
    } else if (rule == "html-page") {
        google.route = [&](const Request &r) {
            Reply page = Reply::json(QByteArray("<html><body><h1>502 Bad Gateway</h1></body></html>"));
            page.contentType = "text/html";
            return isRow(r) ? page : success(r);
        };
        if (signIn)
            expected = QStringLiteral("The Google sign-in service's answer holds no tokens.");
        else if (request != "delete")
            expected = subject + " sent an answer that is not JSON.";
        quiet = request == "refresh";
    } else if (rule == "declared-length-far-past-body" || rule == "cut-200") {
        // 100 MB declared; the whole success as it reads, then a blank now
        // and then (never stalled, never more time), or the connection
        // breaks.
        const Reply::Fault fault = rule == "cut-200" ? Reply::CutAfterBody : Reply::Overlong;
        google.route = [&, fault](const Request &r) {
            Reply reply = success(r);
            if (isRow(r))
                reply.fault = fault;
            return reply;
        };
        expected = rule == "cut-200" ? subject + " sent an incomplete answer: the connection broke."
                                     : subject + " did not answer in time.";
    } else if (rule == "long-sentence") {
        const QJsonObject refused{{"error", QJsonObject{{"code", 400}, {"message", FhTest::longServiceSentence()}}}};
        google.route = [&, refused](const Request &r) { return isRow(r) ? Reply::json(refused, 400) : success(r); };
        expected = FhTest::longServiceSentence();
    } else if (rule == "answer-without-id") {
        // The answer without the member the request is for.
        QByteArray without = "{}";
        if (signIn) {
            without = R"({"expires_in":3600,"token_type":"Bearer"})";
            expected = QStringLiteral("The Google sign-in service's answer holds no tokens.");
            quiet = request == "refresh";
        } else if (request == "listing") {
            without = R"({"photos":[{"captureTime":"2024-05-17T10:00:00Z"}]})";
        } else if (request == "upload") {
            expected = QStringLiteral("Street View sent an answer that is not the one asked for: it has no "
                                      "\u201cuploadUrl\u201d.");
        } else if (request == "create") {
            without = R"({"shareLink":"https://www.google.com/maps/@?photo=P1"})";
            expected = QStringLiteral("Street View sent an answer that is not the one asked for: it has no "
                                      "\u201cphotoId\u201d.");
        }
        google.route = [&, without](const Request &r) { return isRow(r) ? Reply::json(without) : success(r); };
    }

    RowRun run(client);
    QFile file(m_dir.filePath(QStringLiteral("upload.jpg")));
    run.toItsEnd(request, links, file);
    if (QTest::currentTestFailed())
        return;
    QSslConfiguration::setDefaultConfiguration(usual);

    // Nothing ever reaches the second origin.
    QVERIFY(elsewhere.requests.isEmpty());
    int rowSendings = 0;
    for (const Request &r : google.requests)
        rowSendings += r.path == path && r.method == method ? 1 : 0;
    QCOMPARE(rowSendings, sendings);
    const QString said = run.oauthErrors.size() + run.apiErrors.size() == 1
                             ? (run.oauthErrors.isEmpty() ? run.apiErrors : run.oauthErrors).first().at(1).toString()
                             : QString();
    if (expected.isEmpty()) {
        QCOMPARE(run.oauthErrors.size() + run.apiErrors.size(), 0);
        if (run.handle) {
            QVERIFY2(run.handle->succeeded(), qPrintable(run.handle->error()));
        } else {
            QCOMPARE(run.authenticated.size(), 1);
        }
        if (rule == "expired-token")
            QCOMPARE(google.requestsTo(QStringLiteral("/o/oauth2/token")).size(), 1);
    } else if (quiet) {
        // An answer without tokens fails the renewal quietly, in its handle.
        QCOMPARE(run.oauthErrors.size() + run.apiErrors.size(), 0);
        QCOMPARE(run.handle->error(), expected);
    } else {
        QCOMPARE(run.oauthErrors.size() + run.apiErrors.size(), 1);
        QCOMPARE(said, expected);
        if (run.handle)
            QVERIFY(run.handle->isFinished() && !run.handle->succeeded());
    }
    // A failed write forgets nothing.
    if (request == "pose" || request == "delete")
        QCOMPARE(bool(client.api->photoById(QStringLiteral("P1"))), !(request == "delete" && expected.isEmpty()));
    for (const QList<QVariant> &args : run.oauthErrors + run.apiErrors) {
        const QString shown = args.at(1).toString() + args.at(2).toString();
        for (const char *secret : {"AT-live", "AT-new", "RT-secret-refresh", "CODE-secret-1", "s3cr3t-value"})
            QVERIFY2(!shown.contains(QLatin1String(secret)), secret);
    }
}

// A success cut short (its head declares far more than comes, or its
// chunked body lacks the last chunk), written as the connection is made,
// before the request is read, then the connection closes: the network layer
// meets the close before it has read an answer. The request is answered
// once, as cut, and sent once. (The upload's creation comes after two
// answered requests: the rules' table holds its cut success.)
void tst_StreetViewRequestFailures::cutSuccessAsTheConnectionIsMade_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("chunked");
    const QList<QPair<QString, QString>> rows = {
        {"sign-in", "/o/oauth2/token"}, {"refresh", "/o/oauth2/token"}, {"listing", "/v1/photos"},
        {"upload", "/v1/photo:startUpload"}, {"pose", "/v1/photo/P1"}, {"delete", "/v1/photo/P1"},
    };
    for (const auto &row : rows) {
        QTest::addRow("%s/declared-past-body", qPrintable(row.first)) << row.first << row.second << false;
        QTest::addRow("%s/chunk-unended", qPrintable(row.first)) << row.first << row.second << true;
    }
}

void tst_StreetViewRequestFailures::cutSuccessAsTheConnectionIsMade()
{
    QFETCH(QString, request);
    QFETCH(QString, path);
    QFETCH(bool, chunked);

    ShortServiceDeadlines deadlines(kTimeoutMs, 700, 1);
    m_env.clear();
    Server google;
    Environment::pointAt(google);
    Client client;
    client.oauth->setRefreshToken(QStringLiteral("RT-secret-refresh"));
    FhTest::LinkSink links({"http", "https"});
    if (request == "pose" || request == "delete")
        QVERIFY(client.list(google, {photoJson(QStringLiteral("P1"), 1, 2)}));
    const bool signIn = path.startsWith(QLatin1String("/o/"));
    Reply cut = signIn ? Reply::json(QByteArray(R"({"access_token":"AT-new","expires_in":3600,"token_type":"Bearer"})"))
                : request == "listing" ? Reply::json(QByteArray(R"({"photos":[]})"))
                : request == "upload"  ? Reply::json(QJsonObject{{"uploadUrl", google.base() + "/media/up1"}})
                                       : Reply::json(photoJson(QStringLiteral("P1"), 1, 2));
    cut.fault = chunked ? Reply::ChunkUnended : Reply::CutAfterBody;
    google.onConnect = cut;
    google.connections = 0;

    RowRun run(client);
    QFile file(m_dir.filePath(QStringLiteral("upload.jpg")));
    run.toItsEnd(request, links, file);
    if (QTest::currentTestFailed())
        return;

    const QString subject = signIn ? QStringLiteral("The Google sign-in service") : QStringLiteral("Street View");
    QCOMPARE(run.authenticated.size(), 0);
    QCOMPARE(run.oauthErrors.size() + run.apiErrors.size(), 1);
    const QList<QVariant> said = run.oauthErrors.isEmpty() ? run.apiErrors.first() : run.oauthErrors.first();
    QCOMPARE(said.at(1).toString(), subject + " sent an incomplete answer: the connection broke.");
    if (run.handle)
        QVERIFY(run.handle->isFinished() && !run.handle->succeeded());
    QCOMPARE(google.connections, 1);
    // Nothing of the cut answer is taken.
    if (request == "delete")
        QVERIFY(client.api->photoById(QStringLiteral("P1")));
}

// A photo's download is allowed the time the largest photo needs at the
// slowest rate, up to the cap; an ordinary request only its own time.
// Short times stand in for the program's: a rate of 2000 bytes a second,
// 300 ms for an answer, a cap of 1.5 s.
void tst_StreetViewRequestFailures::downloadDeadlineAllowsForItsSize_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<int>("answerAfterMs");
    QTest::addColumn<bool>("answered");
    QTest::newRow("photo-download-within-its-time") << "download" << 900 << true;
    QTest::newRow("photo-download-past-the-cap") << "download" << 2600 << false;
    QTest::newRow("listing-past-its-time") << "listing" << 900 << false;
}

void tst_StreetViewRequestFailures::downloadDeadlineAllowsForItsSize()
{
    QFETCH(QString, request);
    QFETCH(int, answerAfterMs);
    QFETCH(bool, answered);
    ShortServiceDeadlines deadlines(60000, 300, 10);
    FhServiceClientSettings settings = FhServiceClientSettings::current();
    settings.slowestBytesPerSecond = 2000;
    settings.downloadCapMs = 1500;
    FhServiceClientSettings::setCurrent(settings);
    m_env.clear();
    Server google;
    Environment::pointAt(google);
    Client client;
    QJsonObject photo = photoJson(QStringLiteral("P1"), 1, 2);
    photo.insert("downloadUrl", google.base() + "/download/P1");
    QVERIFY(client.list(google, {photo}));
    google.route = [answerAfterMs](const Request &r) {
        Reply reply = r.path == QLatin1String("/download/P1") ? Reply::json(QByteArray(4000, 'j'))
                                                             : Reply::json(QByteArray(R"({"photos":[]})"));
        reply.fault = Reply::Slow;
        reply.delayMs = answerAfterMs;
        return reply;
    };
    QSignalSpy errors(client.api.get(), &FhGoogleStreetViewApi::requestError);
    QBuffer image;
    const FhAsyncProgressSPtr handle = request == "download" ? client.api->downloadPhoto(QStringLiteral("P1"), &image)
                                                             : client.api->requestPhotoPage(QString());
    QVERIFY(handle);
    QVERIFY(waitFor([&] { return handle->isFinished(); }));
    QCOMPARE(handle->succeeded(), answered);
    if (answered) {
        QCOMPARE(image.data(), QByteArray(4000, 'j'));
        QCOMPARE(errors.size(), 0);
    } else {
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.first().at(1).toString(), QStringLiteral("Street View did not answer in time."));
    }
}

QTEST_MAIN(tst_StreetViewRequestFailures)
#include "tst_streetviewrequestfailures.moc"
