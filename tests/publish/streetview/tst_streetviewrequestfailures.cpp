// Every request the Street View client sends (sign-in, token refresh,
// listing, upload, pose, delete) against every fault the stand-in plays
// (500 with a reason, 401 "jwt expired", an answer cut in the middle, a
// dropped connection, no answer): each failure is said once, its text is
// the service's sentence or what happened to the connection, the network
// layer's words are only in the details, no token shows, and the state left
// is the one the row names (a failed listing ends as a listing does).

#include "servicedeadlines.h"
#include "streetviewfixture.h"
#include "uitestsupport.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace StandIn;

namespace {
constexpr int kTimeoutMs = 600;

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

private slots:
    void initTestCase() { m_deadlines.reset(new ShortServiceDeadlines(kTimeoutMs)); }
    void cleanupTestCase() { m_deadlines.reset(); }
    void eachRequestEachFault_data();
    void eachRequestEachFault();
};

void tst_StreetViewRequestFailures::eachRequestEachFault_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("text");
    const QList<QPair<QString, QString>> rows = {
        {"sign-in", "/o/oauth2/token"},  {"refresh", "/o/oauth2/token"},   {"listing", "/v1/photos"},
        {"upload", "/v1/photo:startUpload"}, {"pose", "/v1/photo/P1"}, {"delete", "/v1/photo/P1"},
    };
    for (const auto &row : rows) {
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
    google.route = [path, failed](const Request &r) {
        return r.path == path ? failed : Reply::json(QByteArray("{}"));
    };

    QSignalSpy oauthErrors(client.oauth.get(), &FhGoogleOAuth::requestError);
    QSignalSpy apiErrors(client.api.get(), &FhGoogleStreetViewApi::requestError);
    QSignalSpy listingEnded(client.api.get(), &FhGoogleStreetViewApi::requestPhotosComplete);

    FhAsyncProgressSPtr handle;
    QFile file(m_dir.filePath(QStringLiteral("upload.jpg")));
    if (request == "sign-in") {
        client.oauth->grant();
        const QString state = QUrlQuery(links.opened.value(0)).queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
        QVERIFY(!state.isEmpty());
        QCOMPARE(client.oauth->acceptCallback(QStringLiteral("CODE-secret-1"), state), FhGoogleOAuth::Callback::Accepted);
    } else if (request == "refresh") {
        handle = client.oauth->refreshAccessToken(false);
    } else if (request == "listing") {
        handle = client.api->requestPhotoPage(QString());
    } else if (request == "upload") {
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(1024, 'j'));
        file.close();
        handle = client.api->uploadPhoto(FhStreetViewPhotoSPtr(new FhStreetViewPhoto(client.api.get())), &file);
    } else if (request == "pose") {
        handle = client.api->updatePhoto(QStringLiteral("P1"), QStringLiteral("pose"));
    } else if (request == "delete") {
        handle = client.api->deletePhoto(QStringLiteral("P1"));
    }
    if (handle)
        QVERIFY(waitFor([&] { return handle->isFinished(); }));
    QVERIFY(waitFor([&] { return oauthErrors.size() + apiErrors.size() > 0; }));
    QTest::qWait(50); // a late second report would show here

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

QTEST_MAIN(tst_StreetViewRequestFailures)
#include "tst_streetviewrequestfailures.moc"
