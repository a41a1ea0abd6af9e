// Every request the cloud client sends, against every fault the stand-in
// plays (500 with a reason, 401 "jwt expired", an answer cut in the middle,
// a dropped connection, no answer): each failure is said once, through one
// channel (the request layer's error signal, the sign-in window's signal, or
// the handle whose caller shows it), its text is the service's sentence or
// what happened to the connection, the network layer's words are only in
// the details, no secret shows, and the state left is the one the row names.

#include "cloudstandin.h"
#include "fhcloudapi.h"
#include "fhcloudauth.h"
#include "hlvpanoramaproject.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QtTest>

using namespace CloudTest;

namespace {
const QString kCloudAccess = QStringLiteral("CLOUDACCESS-51e0bb");
const QString kCloudRefresh = QStringLiteral("CLOUDREFRESH-51e0bb");
const QString kMakerAccess = QStringLiteral("MAKERACCESS-7f3a9c");
const QString kMakerRefresh = QStringLiteral("MAKERREFRESH-7f3a9c");
const QString kPassword = QStringLiteral("pa55w0rd-Secret!");
const QString kCode = QStringLiteral("CODE-0a1b2c3d");
constexpr int kTimeoutMs = 600;

// The network layer's own phrasing, which a box's text never starts with.
bool hasNetworkWords(const QString &text)
{
    return text.contains(QLatin1String("Error transferring")) || text.contains(QLatin1String("server replied"))
           || text.contains(QLatin1String("Connection closed")) || text.contains(QLatin1String("closed by remote"))
           || text.contains(QLatin1String("Operation canceled")) || text.contains(QLatin1String("/api/"));
}
} // namespace

class tst_CloudRequestFailures : public QObject, public CloudCase
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(startCase(QStringLiteral("tst_cloudrequestfailures")));
        m_deadlines.reset(new ShortDeadlines(kTimeoutMs));
        QVERIFY(m_files.isValid());
    }
    void cleanupTestCase()
    {
        m_deadlines.reset();
        m_log.reset();
    }

    void eachRequestEachFault_data();
    void eachRequestEachFault();
    void expiredTokenRenewedOnce_data();
    void expiredTokenRenewedOnce();
    void refusedSignInSaidOnceUntilSignIn_data();
    void refusedSignInSaidOnceUntilSignIn();
    void failedThumbnailAskedAgainAfterListing();

private:
    QTemporaryDir m_files;
    QScopedPointer<ShortDeadlines> m_deadlines;
};

void tst_CloudRequestFailures::eachRequestEachFault_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<QByteArray>("route");
    QTest::addColumn<bool>("signIn");  // said as the sign-in service's failure
    QTest::addColumn<QString>("channel"); // where the one report goes
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("text");

    struct Row {
        const char *request;
        const char *route;
        bool signIn;
        const char *channel;
    };
    // channel: "signal" (a box of the window that listens, the cloud
    // browser's), "window" (the sign-in window's status), "caller" (the
    // handle's caller shows it: the sign-in window's box, the publish run's
    // summary), "none" (a thumbnail: no box, tried again by the next listing).
    const Row rows[] = {
        {"sign-in", "POST /maker/oauth/token", true, "caller"},
        {"browser-code", "POST /maker/oauth/token", true, "window"},
        {"refresh", "POST /maker/oauth/token", true, "signal"},
        {"cloud-refresh", "POST /cloud/api/auth/refreshtoken", false, "signal"},
        {"token-exchange", "POST /cloud/api/auth/fernhollow", false, "signal"},
        {"user", "GET /cloud/api/user/me", false, "signal"},
        {"account-list", "GET /cloud/api/account/list", false, "signal"},
        {"project-add", "POST /cloud/api/account/acc1/addproject", false, "signal"},
        {"project-update", "PUT /cloud/api/project/p1/update", false, "signal"},
        {"file-info", "POST /cloud/api/project/p1/fileinfo", false, "signal"},
        {"upload", "POST /cloud/api/project/p1/upload/index.html", false, "caller"},
        {"delete", "DELETE /cloud/api/project/p1/delete", false, "signal"},
        {"listing", "GET /cloud/api/account/acc1/projects", false, "signal"},
        {"preview", "GET /tours/p1/preview.jpg", false, "none"},
    };
    for (const Row &row : rows) {
        const QString service = row.signIn ? QStringLiteral("The sign-in service") : QStringLiteral("The cloud service");
        const QList<QPair<QString, QString>> faults = {
            {"500-reason", "File index unavailable."},
            {"401-jwt-expired", "jwt expired"},
            {"cut-answer", service + " sent an incomplete answer: the connection broke."},
            {"dropped", service + " dropped the connection before it answered."},
            {"no-answer", service + " did not answer in time."},
        };
        for (const auto &fault : faults) {
            QTest::addRow("%s/%s", row.request, qPrintable(fault.first))
                << QString::fromLatin1(row.request) << QByteArray(row.route) << row.signIn
                << QString::fromLatin1(row.channel) << fault.first << fault.second;
        }
    }
}

void tst_CloudRequestFailures::eachRequestEachFault()
{
    QFETCH(QString, request);
    QFETCH(QByteArray, route);
    QFETCH(QString, channel);
    QFETCH(QString, fault);
    QFETCH(QString, text);

    m_standin.clear();
    m_log->clear();
    Answer answer;
    if (fault == "500-reason")
        answer = Answer::json(500, R"({"message":"File index unavailable."})");
    else if (fault == "401-jwt-expired")
        answer = Answer::json(401, R"({"message":"jwt expired"})");
    else if (fault == "cut-answer")
        answer = Answer::withFault(Answer::CutAnswer, 200,
                                   R"({"_id": "p001", "name": "Rules", "fileCount": 12, "token": "x"})");
    else if (fault == "dropped")
        answer = Answer::drop();
    else
        answer = Answer::withFault(Answer::Silent);
    m_standin.route(route, answer);

    FhcloudAuth auth(nullptr);
    FhcloudApi api;
    auth.setCloudApi(&api);
    auth.setAccessToken(kCloudAccess, true);
    auth.setRefreshToken(kCloudRefresh, true);
    auth.setAccessToken(kMakerAccess, false);
    auth.setRefreshToken(kMakerRefresh, false);
    FhcloudAccountSPtr account(new FhcloudAccount);
    account->id = QStringLiteral("acc1");
    api.accounts << account;
    api.setCurrentAccount(account);
    FhcloudProjectSPtr listed(new FhcloudProject);
    listed->id = QStringLiteral("p1");
    listed->publicUrl = m_standin.baseUrl() + QStringLiteral("/tours/p1/");
    api.projects.insert(listed->id, listed);
    HlvPanoramaProjectSPtr tour(new HlvPanoramaProject);
    QCOMPARE(tour->open(HlvPanoramaProject::newProjectTemplatePath(), FhProgressSPtr(), QStringLiteral("*")), 0);
    tour->setFhcloudId(QStringLiteral("p1"), QStringLiteral("acc1"));

    QSignalSpy errors(&auth, &FhcloudAuth::requestError);
    QSignalSpy window(&auth, &FhcloudAuth::browserSignInFailed);
    QSignalSpy projectsUpdated(&api, &FhcloudApi::projectsUpdated);
    QSignalSpy accountsUpdated(&api, &FhcloudApi::accountsUpdated);

    FhAsyncProgressSPtr handle;
    if (request == "sign-in") {
        handle = auth.loginWithPassword(QStringLiteral("ann"), kPassword);
    } else if (request == "browser-code") {
        auth.authorizationCode = kCode;
        auth.requestTokens();
    } else if (request == "refresh") {
        handle = auth.refreshMakerToken(false);
    } else if (request == "cloud-refresh") {
        handle = auth.refreshCloudToken();
    } else if (request == "token-exchange") {
        handle = auth.exchangeMakerToken();
    } else if (request == "user") {
        handle = api.loadUserInfo();
    } else if (request == "account-list") {
        handle = api.requestAccountList();
    } else if (request == "project-add") {
        handle = api.addProject(account, tour, QString());
    } else if (request == "project-update") {
        handle = api.updateProject(tour);
    } else if (request == "file-info") {
        handle = api.requestFileInfo(QStringLiteral("p1"), {QStringLiteral("index.html")});
    } else if (request == "upload") {
        const QString file = m_files.filePath(QStringLiteral("index.html"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("<html></html>");
        out.close();
        handle = api.uploadFile(file, QStringLiteral("index.html"), tour);
    } else if (request == "delete") {
        handle = api.deleteProject(QStringLiteral("p1"));
    } else if (request == "listing") {
        handle = api.requestProjectList();
    } else if (request == "preview") {
        handle = api.requestPreviewImage(QStringLiteral("p1"));
    }

    if (handle) {
        QVERIFY(waitFor(handle, 10000));
    } else {
        QVERIFY(QTest::qWaitFor([&] { return window.size() + errors.size() > 0; }, 10000));
    }
    // Late second reports would show here.
    QTest::qWait(50);

    QString said;
    QString details;
    if (channel == "signal") {
        QCOMPARE(errors.size(), 1);
        QCOMPARE(window.size(), 0);
        said = errors.first().at(1).toString();
        details = errors.first().at(2).toString();
        if (handle) {
            // The handle carries the same sentence for a caller that looks.
            QCOMPARE(handle->error(), said);
        }
        // A refused sign-in offers to sign in again.
        const bool grant = errors.first().at(0).value<QNetworkReply::NetworkError>()
                           == QNetworkReply::AuthenticationRequiredError;
        QCOMPARE(grant, fault == "401-jwt-expired");
    } else if (channel == "window") {
        QCOMPARE(errors.size(), 0);
        QCOMPARE(window.size(), 1);
        said = window.first().at(2).toString();
    } else {
        // The caller's one box: nothing else is said.
        QCOMPARE(errors.size(), 0);
        QCOMPARE(window.size(), 0);
        QVERIFY(handle);
        said = handle->error();
        details = handle->errorDetails;
    }
    if (handle)
        QVERIFY(handle->isFinished());
    const QString expected = request == "upload" ? QStringLiteral("index.html could not be sent: ") + text : text;
    QCOMPARE(said, expected);
    QVERIFY2(!hasNetworkWords(said), qPrintable(said));
    // The network layer's words are there, under details.
    if (channel != "window" && (fault == "dropped" || fault == "cut-answer"))
        QVERIFY2(!details.isEmpty(), qPrintable(request));

    // The state each request leaves.
    if (request == "listing") {
        QVERIFY(projectsUpdated.size() >= 1); // the browser's spinner stops
        QVERIFY(api.projects.isEmpty());
    } else if (request == "account-list") {
        QVERIFY(accountsUpdated.size() >= 1);
    } else if (request == "preview") {
        QVERIFY(!listed->previewRequested);
        QVERIFY(listed->previewFailed);
        QVERIFY(listed->previewData.isEmpty());
    } else if (request == "project-update" || request == "project-add" || request == "delete") {
        // A failed request never unlinks the tour.
        QCOMPARE(tour->fhcloudId(), QStringLiteral("p1"));
    }

    // No secret in any text the user or the log sees.
    const QStringList secrets = {kCloudAccess, kCloudRefresh, kMakerAccess, kMakerRefresh, kPassword, kCode,
                                 QStringLiteral("client-secret-S3cr3tS3cr3tS3cr3tS3cr3t")};
    const QString shown = said + details + spyText(errors) + spyText(window) + m_log->lines().join('\n');
    for (const QString &secret : secrets)
        QVERIFY2(!shown.contains(secret), qPrintable(secret));
}

// Requests that meet an expired cloud token share one renewal and are sent
// again with the new token, unseen; a renewal the service refuses is said
// once, in the requests' own words, not once per request.
void tst_CloudRequestFailures::expiredTokenRenewedOnce_data()
{
    QTest::addColumn<int>("renewalStatus");
    QTest::addColumn<int>("boxes");
    QTest::addColumn<bool>("succeeded");
    QTest::newRow("renewed") << 200 << 0 << true;
    QTest::newRow("renewal-fails") << 500 << 1 << false;
}

void tst_CloudRequestFailures::expiredTokenRenewedOnce()
{
    QFETCH(int, renewalStatus);
    QFETCH(int, boxes);
    QFETCH(bool, succeeded);
    m_standin.clear();
    m_standin.dynamic = [](const Request &r) -> std::optional<Answer> {
        if (r.path != QLatin1String("/cloud/api/account/list"))
            return std::nullopt;
        if (r.header("authorization") == "Bearer NEWCLOUDACCESS-beef")
            return Answer::json(200, R"([{"_id":"acc1","name":"Studio"}])");
        return Answer::json(401, R"({"message":"jwt expired"})");
    };
    m_standin.route("POST /cloud/api/auth/refreshtoken",
                    renewalStatus == 200 ? Answer::json(200, R"({"token":"NEWCLOUDACCESS-beef"})")
                                         : Answer::json(renewalStatus, R"({"message":"Renewal unavailable."})"));
    FhcloudAuth auth(nullptr);
    FhcloudApi api;
    auth.setCloudApi(&api);
    auth.setAccessToken(kCloudAccess, true);
    auth.setRefreshToken(kCloudRefresh, true);
    QSignalSpy errors(&auth, &FhcloudAuth::requestError);
    const QList<FhAsyncProgressSPtr> handles = {api.requestAccountList(), api.requestAccountList(),
                                                api.requestAccountList()};
    for (const FhAsyncProgressSPtr &handle : handles)
        QVERIFY(waitFor(handle));
    QTest::qWait(50);
    QCOMPARE(m_standin.requestsTo(QStringLiteral("/cloud/api/auth/refreshtoken")).size(), 1);
    QCOMPARE(errors.size(), boxes);
    if (boxes) {
        // The request's own sentence, with the button to sign in again.
        QCOMPARE(errors.first().at(1).toString(), QStringLiteral("jwt expired"));
        QCOMPARE(errors.first().at(0).value<QNetworkReply::NetworkError>(), QNetworkReply::AuthenticationRequiredError);
    }
    for (const FhAsyncProgressSPtr &handle : handles)
        QCOMPARE(handle->httpStatus == 200, succeeded);
    QCOMPARE(api.accounts.size(), succeeded ? 1 : 0);
}

// Without a renewal to be had, requests refused with 401 are one failure
// of the sign-in, said once (also by requests sent after its box closed),
// until the user signs in again.
void tst_CloudRequestFailures::refusedSignInSaidOnceUntilSignIn_data()
{
    QTest::addColumn<bool>("oneAfterAnother");
    QTest::newRow("together") << false;
    QTest::newRow("one-after-another") << true;
}

void tst_CloudRequestFailures::refusedSignInSaidOnceUntilSignIn()
{
    QFETCH(bool, oneAfterAnother);
    m_standin.clear();
    m_standin.route("GET /cloud/api/account/list", Answer::json(401, R"({"message":"jwt expired"})"));
    m_standin.route("GET /cloud/api/user/me", Answer::json(401, R"({"message":"jwt expired"})"));
    FhcloudAuth auth(nullptr);
    FhcloudApi api;
    auth.setCloudApi(&api);
    auth.setAccessToken(kCloudAccess, true);
    QSignalSpy errors(&auth, &FhcloudAuth::requestError);
    const auto sendThree = [&] {
        QList<FhAsyncProgressSPtr> handles;
        for (int i = 0; i < 3; ++i) {
            handles << (i == 1 ? api.requestUserInfo() : api.requestAccountList());
            if (oneAfterAnother)
                QVERIFY(waitFor(handles.last()));
        }
        for (const FhAsyncProgressSPtr &handle : std::as_const(handles)) {
            QVERIFY(waitFor(handle));
            QCOMPARE(handle->httpStatus, 401);
            QCOMPARE(handle->error(), QStringLiteral("jwt expired"));
        }
        QTest::qWait(50);
    };
    sendThree();
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.first().at(1).toString(), QStringLiteral("jwt expired"));
    QVERIFY(m_standin.requestsTo(QStringLiteral("/cloud/api/auth/refreshtoken")).isEmpty());
    // Signed in again (and refused again): said once more.
    auth.setAccessToken(QStringLiteral("CLOUDACCESS-2-51e0bb"), true);
    emit auth.fhcloudAuthenticated();
    sendThree();
    QCOMPARE(errors.size(), 2);
}

// A thumbnail that failed is not asked for again and again while the list
// stands, but a new listing (Refresh) may try it once more.
void tst_CloudRequestFailures::failedThumbnailAskedAgainAfterListing()
{
    m_standin.clear();
    m_standin.route("GET /tours/p1/preview.jpg", Answer::json(500, R"({"message":"Preview not ready."})"));
    const QByteArray listed = QJsonDocument(QJsonArray{QJsonObject{{"_id", "p1"},
                                                                   {"publicUrl", m_standin.baseUrl() + "/tours/p1/"}}})
                                  .toJson(QJsonDocument::Compact);
    m_standin.route("GET /cloud/api/account/acc1/projects", Answer::json(200, listed));
    FhcloudAuth auth(nullptr);
    FhcloudApi api;
    auth.setCloudApi(&api);
    auth.setAccessToken(kCloudAccess, true);
    FhcloudAccountSPtr account(new FhcloudAccount);
    account->id = QStringLiteral("acc1");
    api.accounts << account;
    api.setCurrentAccount(account);
    QVERIFY(waitFor(api.requestProjectList()));
    QVERIFY(waitFor(api.requestPreviewImage(QStringLiteral("p1"))));
    // Failed once: not asked again while the list stands.
    QVERIFY(api.requestPreviewImage(QStringLiteral("p1")).isNull());
    QCOMPARE(m_standin.requestsTo(QStringLiteral("/tours/p1/preview.jpg")).size(), 1);
    // A new listing tries once more, and a thumbnail that came is kept.
    QImage picture(4, 2, QImage::Format_RGB32);
    picture.fill(Qt::green);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPEG");
    Answer image = Answer::json(200, jpeg);
    image.contentType = "image/jpeg";
    m_standin.route("GET /tours/p1/preview.jpg", image);
    QVERIFY(waitFor(api.requestProjectList()));
    const FhAsyncProgressSPtr again = api.requestPreviewImage(QStringLiteral("p1"));
    QVERIFY(waitFor(again));
    QCOMPARE(m_standin.requestsTo(QStringLiteral("/tours/p1/preview.jpg")).size(), 2);
    QVERIFY(!api.projects.value(QStringLiteral("p1"))->previewImage().isNull());
}

QTEST_GUILESS_MAIN(tst_CloudRequestFailures)
#include "tst_cloudrequestfailures.moc"
