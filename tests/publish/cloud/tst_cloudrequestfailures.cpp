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
#include "servicesentence.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QtTest>

#include <optional>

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
    void eachRequestEachRule_data();
    void eachRequestEachRule();
    void cutSuccessAtEveryMoment_data();
    void cutSuccessAtEveryMoment();
    void cancelEndsBusyWait_data();
    void cancelEndsBusyWait();
    void deadlineScalesWithSize_data();
    void deadlineScalesWithSize();

private:
    // The page the upload rows send; empty when it could not be written.
    QString writeUploadPage(const QByteArray &bytes = QByteArrayLiteral("<html></html>"))
    {
        const QString path = m_files.filePath(QStringLiteral("index.html"));
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            return QString();
        return path;
    }

    QTemporaryDir m_files;
    QTemporaryDir m_otherNameTls; // the certificate for another name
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
    // A service that says nothing is given up on after the stall: shorter in
    // these rows, whose one request meets it, than in the others.
    std::optional<ShortDeadlines> silentStall;
    if (fault == "no-answer")
        silentStall.emplace(kTimeoutMs / 2);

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
        const QString file = writeUploadPage();
        QVERIFY(!file.isEmpty());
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
        QVERIFY(FhTest::waitUntil([&] { return window.size() + errors.size() > 0; }, 10000));
    }
    // Late second reports would show here.
    FhTest::waitOutLateReports();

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

namespace {

// One request of the cloud client, as the table names it.
struct RequestRow {
    const char *request;
    const char *route;
    bool signIn;         // said as the sign-in service's failure
    const char *channel; // where its one report goes (see eachRequestEachFault)
    bool renewable;      // a 401 renews the cloud token and sends it again
    const char *expect;  // what its answer must be: "json", "image", "any"
};

const RequestRow requestRows[] = {
    {"sign-in", "POST /maker/oauth/token", true, "caller", false, "json"},
    {"browser-code", "POST /maker/oauth/token", true, "window", false, "json"},
    {"refresh", "POST /maker/oauth/token", true, "signal", false, "json"},
    {"cloud-refresh", "POST /cloud/api/auth/refreshtoken", false, "signal", false, "json"},
    {"token-exchange", "POST /cloud/api/auth/fernhollow", false, "signal", false, "json"},
    {"user", "GET /cloud/api/user/me", false, "signal", true, "json"},
    {"account-list", "GET /cloud/api/account/list", false, "signal", true, "json"},
    {"project-add", "POST /cloud/api/account/acc1/addproject", false, "signal", true, "any"},
    {"project-update", "PUT /cloud/api/project/p1/update", false, "signal", true, "any"},
    {"file-info", "POST /cloud/api/project/p1/fileinfo", false, "signal", true, "json"},
    {"upload", "POST /cloud/api/project/p1/upload/index.html", false, "caller", true, "any"},
    {"delete", "DELETE /cloud/api/project/p1/delete", false, "signal", true, "any"},
    {"listing", "GET /cloud/api/account/acc1/projects", false, "signal", true, "json"},
    {"preview", "GET /tours/p1/preview.jpg", false, "none", false, "image"},
};

const QString kNewCloudAccess = QStringLiteral("NEWCLOUDACCESS-beef");

// The answer each request takes as a success.
Answer successOf(const QString &request, const QString &base)
{
    if (request == "sign-in" || request == "browser-code" || request == "refresh")
        return Answer::json(200, R"({"token_type":"Bearer","access_token":"MAKERACCESS-2-7f3a9c","expires_in":3600})");
    if (request == "cloud-refresh")
        return Answer::json(200, R"({"token":"CLOUDACCESS-2-51e0bb"})");
    if (request == "token-exchange")
        return Answer::json(200, R"({"token":"CLOUDACCESS-3-51e0bb","refreshToken":"CLOUDREFRESH-3-51e0bb"})");
    if (request == "user")
        return Answer::json(200, R"({"username":"ann","defaultAccount":"acc1"})");
    if (request == "account-list")
        return Answer::json(200, R"([{"_id":"acc1","name":"Studio"}])");
    if (request == "project-add" || request == "project-update")
        return Answer::json(200, R"({"_id":"p1"})");
    if (request == "file-info")
        return Answer::json(200, R"({"result":[]})");
    if (request == "listing")
        return Answer::json(200, QJsonDocument(QJsonArray{QJsonObject{{"_id", "p1"}, {"publicUrl", base + "/tours/p1/"}}})
                                     .toJson(QJsonDocument::Compact));
    if (request == "preview") {
        Answer image = Answer::json(200, "JPEGBYTES");
        image.contentType = "image/jpeg";
        return image;
    }
    return Answer::json(200, "{}");
}

// The answer of each request without the member it is for, and what is
// said then: nothing (it goes through), or the sentence, in the handle
// alone when quiet.
struct WithoutId {
    QByteArray answer;
    QString said;
    bool quiet = false;
};

WithoutId withoutIdOf(const QString &request)
{
    const QString noTokens = QStringLiteral("The answer holds no tokens.");
    if (request == "sign-in" || request == "browser-code")
        return {R"({"token_type":"Bearer","expires_in":3600})", noTokens};
    if (request == "refresh")
        return {R"({"token_type":"Bearer","expires_in":3600})", noTokens, true};
    if (request == "cloud-refresh")
        return {R"({"refreshToken":"CLOUDREFRESH-2-51e0bb"})", noTokens, true};
    if (request == "token-exchange")
        return {R"({"refreshToken":"CLOUDREFRESH-3-51e0bb"})",
                QStringLiteral("The cloud service sent an answer that is not the one asked for: it has no \u201ctoken\u201d.")};
    if (request == "file-info")
        return {"{}", QStringLiteral("The cloud service sent an answer that is not the one asked for: it has no "
                                     "\u201cresult\u201d.")};
    if (request == "user")
        return {R"({"defaultAccount":"acc1"})", QString()};
    if (request == "account-list")
        return {R"([{"name":"Studio"}])", QString()};
    if (request == "listing")
        return {R"([{"name":"Rules","publicUrl":"http://127.0.0.1:1/tours/x/"}])", QString()};
    if (request == "preview")
        return {QByteArray(), QString()}; // an image has no member to lack: its success
    // Answers the caller reads itself, or not at all.
    return {R"({"name":"Rules"})", QString()};
}

// The signed-in client of one row, pointed at base.
struct Rig {
    explicit Rig(const QString &base)
        : auth(nullptr, configAt(base))
    {
        auth.setCloudApi(&api);
        auth.setAccessToken(kCloudAccess, true);
        auth.setRefreshToken(kCloudRefresh, true);
        auth.setAccessToken(kMakerAccess, false);
        auth.setRefreshToken(kMakerRefresh, false);
        account.reset(new FhcloudAccount);
        account->id = QStringLiteral("acc1");
        api.accounts << account;
        api.setCurrentAccount(account);
        listed.reset(new FhcloudProject);
        listed->id = QStringLiteral("p1");
        listed->publicUrl = base + QStringLiteral("/tours/p1/");
        api.projects.insert(listed->id, listed);
        tour.reset(new HlvPanoramaProject);
        // The tour as the project it was published from.
        tourOpened = tour->open(HlvPanoramaProject::newProjectTemplatePath(), FhProgressSPtr(), QStringLiteral("*")) == 0;
        tour->setFhcloudId(QStringLiteral("p1"), QStringLiteral("acc1"));
    }
    static FhcloudConfig configAt(const QString &base)
    {
        FhcloudConfig config = FhcloudConfig::current();
        config.makerSiteUrl = base + QStringLiteral("/maker");
        config.apiBaseUrl = base + QStringLiteral("/cloud");
        config.dashboardUrl = base + QStringLiteral("/dash");
        return config;
    }
    // The row's request; null for the browser sign-in, which has no handle.
    FhAsyncProgressSPtr start(const QString &request, const QString &uploadFile)
    {
        if (request == "sign-in")
            return auth.loginWithPassword(QStringLiteral("ann"), kPassword);
        if (request == "browser-code") {
            auth.authorizationCode = kCode;
            auth.requestTokens();
            return FhAsyncProgressSPtr();
        }
        if (request == "refresh")
            return auth.refreshMakerToken(false);
        if (request == "cloud-refresh")
            return auth.refreshCloudToken();
        if (request == "token-exchange")
            return auth.exchangeMakerToken();
        if (request == "user")
            return api.loadUserInfo();
        if (request == "account-list")
            return api.requestAccountList();
        if (request == "project-add")
            return api.addProject(account, tour, QString());
        if (request == "project-update")
            return api.updateProject(tour);
        if (request == "file-info")
            return api.requestFileInfo(QStringLiteral("p1"), {QStringLiteral("index.html")});
        if (request == "upload")
            return api.uploadFile(uploadFile, QStringLiteral("index.html"), tour);
        if (request == "delete")
            return api.deleteProject(QStringLiteral("p1"));
        if (request == "listing")
            return api.requestProjectList();
        return api.requestPreviewImage(QStringLiteral("p1"));
    }

    FhcloudAuth auth;
    FhcloudApi api;
    FhcloudAccountSPtr account;
    FhcloudProjectSPtr listed;
    HlvPanoramaProjectSPtr tour;
    bool tourOpened = false;
};

// The row's one report, read where its channel puts it (see
// eachRequestEachFault): nothing is said anywhere else.
void readReport(const QString &channel, const QSignalSpy &errors, const QSignalSpy &window,
                const FhAsyncProgressSPtr &handle, QString *said, QString *details)
{
    if (channel == "signal") {
        QCOMPARE(errors.size(), 1);
        QCOMPARE(window.size(), 0);
        *said = errors.first().at(1).toString();
        *details = errors.first().at(2).toString();
    } else if (channel == "window") {
        QCOMPARE(errors.size(), 0);
        QCOMPARE(window.size(), 1);
        *said = window.first().at(2).toString();
    } else {
        QCOMPARE(errors.size(), 0);
        QCOMPARE(window.size(), 0);
        QVERIFY(handle);
        *said = handle->error();
        *details = handle->errorDetails;
    }
}

} // namespace

// The rules every request obeys, held by the one client all of them leave
// through: each request against a redirect to another origin, a redirect
// on the same origin, a certificate for another name, an answer that drips,
// a token that expired, a busy service with and without Retry-After, a
// refused size, a proxy's HTML page in place of the answer, a gateway's
// error page, a length declared far past the body that then trickles, a
// success cut after its body, a service's sentence of 15 KB and an answer
// without the member (the id, the token) the request is for. Each cell
// asserts what the user is told (or that the request went through), what
// reached which server, and that no credential reached a second origin.
void tst_CloudRequestFailures::eachRequestEachRule_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<QByteArray>("route");
    QTest::addColumn<bool>("signIn");
    QTest::addColumn<QString>("channel");
    QTest::addColumn<bool>("renewable");
    QTest::addColumn<QString>("expect");
    QTest::addColumn<QString>("rule");
    const char *rules[] = {"redirect-other-origin", "redirect-same-origin", "tls-name-mismatch", "drip",
                           "expired-token",         "busy-retry-after",     "busy-bare",         "too-large",
                           "html-page",             "gateway-page",         "declared-length-far-past-body",
                           "cut-200",               "long-sentence",        "answer-without-id"};
    for (const RequestRow &row : requestRows) {
        for (const char *rule : rules) {
            QTest::addRow("%s/%s", row.request, rule)
                << QString::fromLatin1(row.request) << QByteArray(row.route) << row.signIn
                << QString::fromLatin1(row.channel) << row.renewable << QString::fromLatin1(row.expect)
                << QString::fromLatin1(rule);
        }
    }
}

void tst_CloudRequestFailures::eachRequestEachRule()
{
    QFETCH(QString, request);
    QFETCH(QByteArray, route);
    QFETCH(bool, signIn);
    QFETCH(QString, channel);
    QFETCH(bool, renewable);
    QFETCH(QString, expect);
    QFETCH(QString, rule);

    // A drip of one byte in 100 ms never stalls, but outlasts the answer's
    // deadline. The rows whose one request that deadline ends have a shorter
    // one; in the others every request must be answered within it. A busy
    // service's "Retry-After: 30" is waited for as 90 ms.
    const bool endedByTheDeadline = rule == "drip" || rule == "declared-length-far-past-body";
    ShortDeadlines deadlines(kTimeoutMs, endedByTheDeadline ? 300 : 700, 3);
    const QString path = QString::fromUtf8(route.mid(route.indexOf(' ') + 1));
    const QByteArray method = route.left(route.indexOf(' '));

    // A second origin, which no request may reach with anything.
    Standin elsewhere;
    QVERIFY(elsewhere.start());
    // The service over TLS with a certificate for another name, trusted
    // otherwise, so that only the name is wrong.
    // (Its certificate is made once, for every request's row.)
    Standin tls;
    const bool overTls = rule == "tls-name-mismatch";
    const QSslConfiguration usual = QSslConfiguration::defaultConfiguration();
    if (overTls) {
        QVERIFY2(tls.start(true, m_otherNameTls.path(), QStringLiteral("DNS:other.example")),
                 "openssl made no certificate");
        QSslConfiguration trusting = QSslConfiguration::defaultConfiguration();
        trusting.addCaCertificate(tls.certificate());
        QSslConfiguration::setDefaultConfiguration(trusting);
    }
    Standin &service = overTls ? tls : m_standin;
    m_standin.clear();
    m_log->clear();
    const QString base = service.baseUrl();
    const Answer success = successOf(request, base);

    const auto redirectTo = [](const QString &target) {
        Answer a = Answer::json(307, "{}");
        a.headers.append(qMakePair(QByteArray("Location"), target.toUtf8()));
        return a;
    };
    QString expected; // empty: the request goes through
    bool quiet = false; // the failure is its handle's alone
    const QString subject = signIn ? QStringLiteral("The sign-in service") : QStringLiteral("The cloud service");
    const QString lowered = signIn ? QStringLiteral("the sign-in service") : QStringLiteral("the cloud service");
    const QString address = base + path;
    int sendings = 1;
    if (rule == "redirect-other-origin") {
        service.route(route, redirectTo(elsewhere.baseUrl() + path));
        expected = subject + " answered the request to " + address + " with a redirect to " + elsewhere.baseUrl() + path
                   + ", which is not followed.";
    } else if (rule == "redirect-same-origin") {
        service.route(route, redirectTo(base + "/moved"));
        service.route(method + " /moved", success);
        // Only a request that carries no credential follows it.
        if (request != "preview")
            expected = subject + " answered the request to " + address + " with a redirect to " + base
                       + "/moved, which is not followed.";
    } else if (rule == "tls-name-mismatch") {
        service.route(route, success);
        expected = "The identity of " + lowered + " could not be verified; nothing was sent.";
        sendings = 0;
    } else if (rule == "drip") {
        Answer drip = success;
        drip.fault = Answer::Drip;
        drip.body += QByteArray(60, ' ');
        service.route(route, drip);
        expected = subject + " did not answer in time.";
    } else if (rule == "expired-token") {
        service.dynamic = [&](const Request &r) -> std::optional<Answer> {
            if (r.path != path)
                return std::nullopt;
            if (r.header("authorization") == "Bearer " + kNewCloudAccess.toUtf8())
                return success;
            return Answer::json(401, R"({"message":"jwt expired"})");
        };
        service.route("POST /cloud/api/auth/refreshtoken", Answer::json(200, R"({"token":")" + kNewCloudAccess.toUtf8() + "\"}"));
        if (renewable)
            sendings = 2;
        else
            expected = QStringLiteral("jwt expired");
    } else if (rule == "busy-retry-after") {
        service.dynamic = [&service, path, success](const Request &r) -> std::optional<Answer> {
            if (r.path != path)
                return std::nullopt;
            if (!service.requestsTo(path).isEmpty())
                return success;
            Answer busy = Answer::json(429, QByteArray());
            busy.contentType = "text/plain";
            busy.headers.append(qMakePair(QByteArray("Retry-After"), QByteArray("30")));
            return busy;
        };
        sendings = 2;
    } else if (rule == "busy-bare") {
        Answer busy = Answer::json(429, QByteArray());
        busy.contentType = "text/plain";
        service.route(route, busy);
        expected = subject + " is busy; try again later.";
    } else if (rule == "too-large") {
        service.route(route, Answer::json(413, QByteArray()));
        expected = request == "upload" ? QStringLiteral("The cloud service refused index.html (13 bytes) as too large.")
                                       : subject + " refused the request as too large.";
    } else if (rule == "html-page") {
        Answer page = Answer::json(200, "<html><body><h1>502 Bad Gateway</h1></body></html>");
        page.contentType = "text/html";
        service.route(route, page);
        if (expect == "json")
            expected = subject + " sent an answer that is not JSON.";
        else if (expect == "image")
            expected = QStringLiteral("The cloud service sent an answer that is not an image.");
    } else if (rule == "gateway-page") {
        // A proxy's page says nothing of the service's own: the code is told.
        Answer page = Answer::json(502, "<html><body><h1>502 Bad Gateway</h1></body></html>");
        page.contentType = "text/html";
        service.route(route, page);
        expected = subject + " could not be reached behind its gateway; try again later.";
    } else if (rule == "declared-length-far-past-body" || rule == "cut-200") {
        // 100 MB declared; the whole success as it reads, then a blank now
        // and then (never stalled, never more time), or the connection
        // breaks.
        Answer faulty = success;
        faulty.fault = rule == "cut-200" ? Answer::CutAfterBody : Answer::Overlong;
        service.route(route, faulty);
        expected = rule == "cut-200" ? subject + " sent an incomplete answer: the connection broke."
                                     : subject + " did not answer in time.";
    } else if (rule == "long-sentence") {
        service.route(route, Answer::json(400, QJsonDocument(QJsonObject{{"message", FhTest::longServiceSentence()}})
                                                   .toJson(QJsonDocument::Compact)));
        expected = FhTest::longServiceSentence();
    } else if (rule == "answer-without-id") {
        const WithoutId without = withoutIdOf(request);
        service.route(route, without.answer.isEmpty() ? success : Answer::json(200, without.answer));
        expected = without.said;
        quiet = without.quiet;
    }
    if (request == "upload" && !expected.isEmpty())
        expected = QStringLiteral("index.html could not be sent: ") + expected;

    const QString uploadFile = writeUploadPage();
    QVERIFY(!uploadFile.isEmpty());
    Rig rig(base);
    QVERIFY(rig.tourOpened);
    QSignalSpy errors(&rig.auth, &FhcloudAuth::requestError);
    QSignalSpy window(&rig.auth, &FhcloudAuth::browserSignInFailed);
    QSignalSpy signedIn(&rig.auth, &FhcloudAuth::fernhollowAuthenticated);
    QStringList labels;
    const FhAsyncProgressSPtr handle = rig.start(request, uploadFile);
    if (handle)
        connect(handle.data(), &FhAsyncProgress::labelChanged, this, [&labels](const QString &text) { labels << text; });
    if (handle)
        QVERIFY(waitFor(handle, 10000));
    else
        QVERIFY(FhTest::waitUntil([&] { return window.size() + errors.size() + signedIn.size() > 0; }, 10000));
    FhTest::waitOutLateReports();
    if (overTls)
        QSslConfiguration::setDefaultConfiguration(usual);

    // What reached which server: never anything at the second origin.
    QVERIFY2(elsewhere.requests.isEmpty(), qPrintable(QString::fromUtf8(elsewhere.requests.value(0).target)));
    QCOMPARE(service.requestsTo(path).size(), sendings);
    const int renewals = service.requestsTo(QStringLiteral("/cloud/api/auth/refreshtoken")).size();
    QCOMPARE(renewals, request == "cloud-refresh" ? sendings : (rule == "expired-token" && renewable ? 1 : 0));

    QString said;
    QString details;
    if (expected.isEmpty()) {
        QCOMPARE(errors.size(), 0);
        QCOMPARE(window.size(), 0);
        if (handle) {
            QVERIFY2(handle->succeeded(), qPrintable(handle->error()));
        } else {
            QCOMPARE(signedIn.size(), 1);
        }
        if (rule == "expired-token") {
            // Sent again with the new token.
            QCOMPARE(service.requestsTo(path).last().header("authorization"), "Bearer " + kNewCloudAccess.toUtf8());
        }
        if (rule == "busy-retry-after" && handle) {
            // The wait was shown where the request is.
            const QString waitText = subject + " is busy; trying again in 30 s.";
            QVERIFY2(labels.join('|').contains(waitText), qPrintable(labels.join('|')));
        }
        if (rule == "redirect-same-origin") {
            QCOMPARE(m_standin.requestsTo(QStringLiteral("/moved")).size(), 1);
            QCOMPARE(rig.listed->previewData, QByteArray("JPEGBYTES"));
        }
        // What names nothing is not taken.
        for (const FhcloudAccountSPtr &account : std::as_const(rig.api.accounts))
            QVERIFY(!account->id.isEmpty());
        QVERIFY(!rig.api.projects.contains(QString()));
    } else if (quiet) {
        // A renewal that got no token fails in its handle alone.
        QCOMPARE(errors.size(), 0);
        QCOMPARE(window.size(), 0);
        QVERIFY(handle && handle->isFinished() && !handle->succeeded());
        QCOMPARE(handle->error(), expected);
    } else {
        readReport(channel, errors, window, handle, &said, &details);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(said, expected);
        QVERIFY2(!hasNetworkWords(said) || rule.startsWith("redirect"), qPrintable(said));
        if (handle) {
            QVERIFY(handle->isFinished());
            QVERIFY(!handle->succeeded());
            // Sending it again at once cannot help these.
            if (rule == "too-large" || rule == "busy-bare" || rule.startsWith("redirect") || overTls
                || rule == "html-page")
                QVERIFY(!handle->mayRetry);
        }
        if (rule.startsWith("redirect"))
            QCOMPARE(m_standin.requestsTo(QStringLiteral("/moved")).size(), 0);
    }

    // The state each request leaves.
    if (request == "project-update" || request == "project-add" || request == "delete")
        QCOMPARE(rig.tour->fhcloudId(), QStringLiteral("p1"));
    if (request == "listing" && rule == "html-page")
        QVERIFY(rig.api.projects.contains(QStringLiteral("p1"))); // a page is no empty listing
    if (request == "preview" && !expected.isEmpty()) {
        QVERIFY(rig.listed->previewFailed);
        QVERIFY(rig.listed->previewData.isEmpty());
    }

    // No secret in any text the user or the log sees, also none of an
    // answer that broke or lacked what it was for.
    const QStringList secrets = {kCloudAccess, kCloudRefresh, kMakerAccess, kMakerRefresh, kPassword, kCode,
                                 kNewCloudAccess, QStringLiteral("client-secret-S3cr3tS3cr3tS3cr3tS3cr3t"),
                                 QStringLiteral("MAKERACCESS-2-7f3a9c"), QStringLiteral("CLOUDACCESS-2-51e0bb"),
                                 QStringLiteral("CLOUDACCESS-3-51e0bb"), QStringLiteral("CLOUDREFRESH-2-51e0bb"),
                                 QStringLiteral("CLOUDREFRESH-3-51e0bb")};
    const QString shown = said + details + spyText(errors) + spyText(window) + m_log->lines().join('\n');
    for (const QString &secret : secrets)
        QVERIFY2(!shown.contains(secret), qPrintable(secret));
}

// A success cut short (its head declares far more than comes, or its chunked
// body lacks the last chunk) as the connection closes, the answer going at
// each moment the network layer may meet it: as the connection is made,
// once the request's head came, once all of it did. Whatever the moment,
// the request is answered once, as cut, and none is sent twice.
void tst_CloudRequestFailures::cutSuccessAtEveryMoment_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<QByteArray>("route");
    QTest::addColumn<bool>("signIn");
    QTest::addColumn<QString>("channel");
    QTest::addColumn<QString>("moment");
    QTest::addColumn<QString>("shape");
    for (const RequestRow &row : requestRows) {
        for (const char *shape : {"declared-past-body", "chunk-unended"}) {
            for (const char *moment : {"on-connect", "after-head", "after-request"}) {
                QTest::addRow("%s/%s/%s", row.request, shape, moment)
                    << QString::fromLatin1(row.request) << QByteArray(row.route) << row.signIn
                    << QString::fromLatin1(row.channel) << QString::fromLatin1(moment) << QString::fromLatin1(shape);
            }
        }
    }
}

void tst_CloudRequestFailures::cutSuccessAtEveryMoment()
{
    QFETCH(QString, request);
    QFETCH(QByteArray, route);
    QFETCH(bool, signIn);
    QFETCH(QString, channel);
    QFETCH(QString, moment);
    QFETCH(QString, shape);

    ShortDeadlines deadlines(kTimeoutMs, 700, 3);
    m_standin.clear();
    m_log->clear();
    const QString base = m_standin.baseUrl();
    const QString path = QString::fromUtf8(route.mid(route.indexOf(' ') + 1));
    Answer cut = successOf(request, base);
    cut.fault = shape == "chunk-unended" ? Answer::ChunkUnended : Answer::CutAfterBody;
    if (moment == "on-connect")
        m_standin.onConnect = cut;
    else if (moment == "after-head")
        cut.moment = Answer::AfterHead;
    m_standin.route(route, cut);

    const QString uploadFile = writeUploadPage();
    QVERIFY(!uploadFile.isEmpty());
    Rig rig(base);
    QVERIFY(rig.tourOpened);
    QSignalSpy errors(&rig.auth, &FhcloudAuth::requestError);
    QSignalSpy window(&rig.auth, &FhcloudAuth::browserSignInFailed);
    QSignalSpy signedIn(&rig.auth, &FhcloudAuth::fernhollowAuthenticated);
    const FhAsyncProgressSPtr handle = rig.start(request, uploadFile);
    if (handle)
        QVERIFY(waitFor(handle, 10000));
    else
        QVERIFY(FhTest::waitUntil([&] { return window.size() + errors.size() + signedIn.size() > 0; }, 10000));
    FhTest::waitOutLateReports();

    QCOMPARE(signedIn.size(), 0);
    QString said;
    QString details;
    readReport(channel, errors, window, handle, &said, &details);
    if (QTest::currentTestFailed())
        return;
    const QString subject = signIn ? QStringLiteral("The sign-in service") : QStringLiteral("The cloud service");
    const QString expected = (request == "upload" ? QStringLiteral("index.html could not be sent: ") : QString())
                             + subject + " sent an incomplete answer: the connection broke.";
    QCOMPARE(said, expected);
    if (handle)
        QVERIFY(handle->isFinished() && !handle->succeeded());
    // Sent once: the network layer repeats none on a new connection.
    QCOMPARE(m_standin.connections, 1);
    QVERIFY(m_standin.requestsTo(path).size() <= 1);

    // Nothing of the cut answer is taken, nor shown.
    QCOMPARE(rig.tour->fhcloudId(), QStringLiteral("p1"));
    if (request == "preview") {
        QVERIFY(rig.listed->previewFailed);
        QVERIFY(rig.listed->previewData.isEmpty());
    }
    const QStringList secrets = {kCloudAccess, kCloudRefresh, kMakerAccess, kMakerRefresh, kPassword, kCode,
                                 QStringLiteral("MAKERACCESS-2-7f3a9c"), QStringLiteral("CLOUDACCESS-2-51e0bb"),
                                 QStringLiteral("CLOUDACCESS-3-51e0bb"), QStringLiteral("CLOUDREFRESH-3-51e0bb")};
    const QString shown = said + details + spyText(errors) + spyText(window) + m_log->lines().join('\n');
    for (const QString &secret : secrets)
        QVERIFY2(!shown.contains(secret), qPrintable(secret));
}

// Cancel ends a request while it waits as a busy service asked: at once,
// nothing more is sent and nothing is said.
void tst_CloudRequestFailures::cancelEndsBusyWait_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<QByteArray>("route");
    QTest::newRow("account-list") << "account-list" << QByteArray("GET /cloud/api/account/list");
    QTest::newRow("upload") << "upload" << QByteArray("POST /cloud/api/project/p1/upload/index.html");
    QTest::newRow("sign-in") << "sign-in" << QByteArray("POST /maker/oauth/token");
}

void tst_CloudRequestFailures::cancelEndsBusyWait()
{
    QFETCH(QString, request);
    QFETCH(QByteArray, route);
    // An asked second lasts a minute: only Cancel can end the wait in time.
    ShortDeadlines deadlines(kTimeoutMs, 3000, 60000);
    m_standin.clear();
    Answer busy = Answer::json(429, QByteArray());
    busy.contentType = "text/plain";
    busy.headers.append(qMakePair(QByteArray("Retry-After"), QByteArray("5")));
    m_standin.route(route, busy);
    const QString uploadFile = writeUploadPage();
    QVERIFY(!uploadFile.isEmpty());
    Rig rig(m_standin.baseUrl());
    QVERIFY(rig.tourOpened);
    QSignalSpy errors(&rig.auth, &FhcloudAuth::requestError);
    const FhAsyncProgressSPtr handle = rig.start(request, uploadFile);
    QVERIFY(handle);
    const QString waitText = QStringLiteral("is busy; trying again in 5 s.");
    QVERIFY(FhTest::waitUntil([&] { return handle->label().contains(waitText); }, 5000));
    handle->setCanceled(true);
    QVERIFY(FhTest::waitUntil([&] { return handle->isFinished(); }, 5000));
    QVERIFY(!handle->succeeded());
    QTest::qWait(50);
    const QString path = QString::fromUtf8(route.mid(route.indexOf(' ') + 1));
    QCOMPARE(m_standin.requestsTo(path).size(), 1);
    QCOMPARE(errors.size(), 0);
}

// The whole answer's deadline is the ordinary one plus the time the body
// needs at the slowest rate allowed: an answer that comes after the
// ordinary deadline is taken for a large upload, not for a small request.
void tst_CloudRequestFailures::deadlineScalesWithSize_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<bool>("answered");
    QTest::newRow("large-upload-in-time") << "upload" << 4000 << true;
    QTest::newRow("small-upload-too-late") << "upload" << 10 << false;
    QTest::newRow("ordinary-request-too-late") << "account-list" << 0 << false;
}

void tst_CloudRequestFailures::deadlineScalesWithSize()
{
    QFETCH(QString, request);
    QFETCH(int, bytes);
    QFETCH(bool, answered);
    ShortDeadlines deadlines(60000, 300, 10);
    FhServiceClientSettings settings = FhServiceClientSettings::current();
    settings.slowestBytesPerSecond = 2000; // 4000 bytes: two seconds more
    FhServiceClientSettings::setCurrent(settings);
    m_standin.clear();
    for (const char *route : {"POST /cloud/api/project/p1/upload/index.html", "GET /cloud/api/account/list"}) {
        Answer late = Answer::json(200, request == "upload" ? "{}" : R"([{"_id":"acc1"}])");
        late.delayMs = 900;
        m_standin.route(route, late);
    }
    const QString uploadFile = writeUploadPage(QByteArray(bytes, 'x'));
    QVERIFY(!uploadFile.isEmpty());
    Rig rig(m_standin.baseUrl());
    QVERIFY(rig.tourOpened);
    const FhAsyncProgressSPtr handle = rig.start(request, uploadFile);
    QVERIFY(waitFor(handle, 10000));
    QCOMPARE(handle->succeeded(), answered);
    if (!answered)
        QVERIFY2(handle->error().endsWith(QLatin1String("The cloud service did not answer in time.")),
                 qPrintable(handle->error()));
}

QTEST_GUILESS_MAIN(tst_CloudRequestFailures)
#include "tst_cloudrequestfailures.moc"
