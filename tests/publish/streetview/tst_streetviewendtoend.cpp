// A user's road through the Street View clients against stand-ins on
// 127.0.0.1: sign in through the browser and the built-in server, list three
// pages (the short-lived token refreshed first), upload a JPEG written by the
// image core to the upload host, send the metadata in one batch, and check
// what the services received, in order.

#include "../../server/servertestsupport.h"
#include "fhhttpserver.h"
#include "fhimageencoding.h"
#include "streetviewfixture.h"

#include <QDesktopServices>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace StandIn;

namespace {

// Plays the user's browser. Registered as the handler of http links, it fetches what the sign-in
// opens and follows the redirects. Only redirect targets enter visited, not the address first
// opened.
class FakeBrowser : public QObject
{
    Q_OBJECT
public:
    QNetworkAccessManager network;
    QList<QUrl> visited;
public slots:
    void open(const QUrl &url)
    {
        QNetworkRequest request(url);
        // The sign-in page answers 302 with the code in its Location, so the code reaches the
        // built-in server only if redirects are followed.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        QNetworkReply *reply = network.get(request);
        connect(reply, &QNetworkReply::redirected, this, [this](const QUrl &to) { visited.append(to); });
        connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    }
};

// Waits for a request to end and tells whether it went well. The result comes from the finished
// signal alone, so a null handle, a wait that runs out or a handle already finished on entry gives
// false.
bool succeeded(const FhAsyncProgressSPtr &handle)
{
    if (!handle)
        return false;
    bool result = false;
    QObject::connect(handle.get(), &FhAsyncProgress::finished, handle.get(), [&result](bool ok) { result = ok; });
    if (!handle->isFinished() && !waitFor([&] { return handle->isFinished(); }))
        return false;
    return result;
}

} // namespace

class tst_StreetViewEndToEnd : public QObject
{
    Q_OBJECT
    Environment m_env;

private slots:
    void signInListUploadAndUpdate();
};

// Each step needs the state the one before it left (tokens, then the listed photos, then the new
// photo's id), so the order is fixed and the first failed check ends the test.
void tst_StreetViewEndToEnd::signInListUploadAndUpdate()
{
    Server google;
    Server upload;
    // Must come before the clients are built, since the sign-in takes its endpoints when it is
    // made.
    Environment::pointAt(google, &upload);
    FhHttpServer server;
    // Port 0 lets the system pick a free port.
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));

    int refreshes = 0;
    // The order of the branches matters: the sign-in and profile paths are answered before the
    // bearer check, because AT-2 does not exist yet when they are asked for.
    google.route = [&](const Request &r) -> Reply {
        const QByteArray bearer = r.header("authorization");
        if (r.path == QLatin1String("/o/oauth2/v2/auth")) {
            Reply reply = Reply::json(QByteArray(), 302);
            QUrl target(r.item("redirect_uri"));
            // The state goes back as it came, percent-encoded so that reserved characters survive
            // the query.
            target.setQuery("code=e2e-code&state=" + QUrl::toPercentEncoding(r.item("state")));
            reply.headers.append({"Location", target.toEncoded()});
            return reply;
        }
        if (r.path == QLatin1String("/o/oauth2/token")) {
            // The counter is raised before it is used: the first refresh makes it 1 and hands out
            // AT-2, while AT-1 comes from the code exchange below.
            if (r.form().queryItemValue("grant_type") == QLatin1String("refresh_token"))
                return Reply::json(QJsonObject{{"access_token", QStringLiteral("AT-%1").arg(++refreshes + 1)}, {"expires_in", 3599}});
            return Reply::json(QByteArray("{\"access_token\":\"AT-1\",\"refresh_token\":\"RT\",\"expires_in\":300}"));
        }
        if (r.path == QLatin1String("/oauth2/v1/userinfo"))
            return Reply::json(QJsonObject{{"id", "acct-1"}, {"name", "Ann"}});
        // From here on only the refreshed token is accepted; a client still sending AT-1 would get
        // a 401.
        if (bearer != "Bearer AT-2")
            return Reply::json(QByteArray("{\"error\":{\"code\":401}}"), 401);
        if (r.path == QLatin1String("/v1/photos")) {
            const QString token = r.item("pageToken");
            // No token means page 1; otherwise the digits after "page" count, so "page2" gives 2.
            const int page = token.isEmpty() ? 1 : token.mid(4).toInt();
            QJsonObject json{{"photos", QJsonArray{photoJson(QStringLiteral("P%1").arg(page), 47.0 + page * 1e-3, 15.0,
                                                             "2024-05-17T10:00:00Z", {}, {}, page)}}};
            // Pages 1 and 2 name their successor; page 3 has no nextPageToken, which ends the
            // listing.
            if (page < 3)
                json.insert("nextPageToken", QStringLiteral("page%1").arg(page + 1));
            return Reply::json(json);
        }
        if (r.path == QLatin1String("/v1/photo:startUpload"))
            return Reply::json(QJsonObject{{"uploadUrl", upload.base() + "/media/user/acct-1/photo/x1"}});
        if (r.path == QLatin1String("/v1/photo"))
            return Reply::json(QJsonObject{{"photoId", QJsonObject{{"id", "NEW"}}}});
        if (r.path == QLatin1String("/v1/photos:batchUpdate"))
            return Reply::json(QByteArray("{\"results\":[{\"status\":{\"code\":0}}]}"));
        return Reply::json(QByteArray("{}"), 404);
    };
    upload.route = [](const Request &) { return Reply::json(QByteArray()); };

    QSharedPointer<FhGoogleOAuth> oauth(new FhGoogleOAuth(&server));
    QSharedPointer<FhGooglePlacesApi> places(new FhGooglePlacesApi(oauth->client()));
    FhGoogleStreetViewApi api(oauth, places);
    // This connection triggers the profile request once the tokens are in; the wait for
    // profileUpdated depends on it.
    connect(oauth.get(), &FhGoogleOAuth::authenticated, oauth.get(), &FhGoogleOAuth::updateProfileInformation);

    // Sign in through the browser.
    FakeBrowser browser;
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &browser, "open");
    // Set up before grant() so that the signal cannot be missed.
    QSignalSpy profile(oauth.get(), &FhGoogleOAuth::profileUpdated);
    api.grant();
    QVERIFY(profile.wait(10000));
    // The browser may still be on its way to the done page.
    QVERIFY(waitFor([&] { return browser.visited.size() == 2; }));
    // The handler is global to the program and points at a local object, so it is removed once the
    // sign-in is over.
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QCOMPARE(oauth->userId(), QStringLiteral("acct-1"));
    // Entry 0 is the redirect to the callback with the code, entry 1 the one from there to the
    // done page.
    QCOMPARE(browser.visited.at(1).path(), QStringLiteral("/oa/done"));

    // List three pages; the five-minute token is refreshed first.
    QSignalSpy complete(&api, &FhGoogleStreetViewApi::requestPhotosComplete);
    QVERIFY(succeeded(api.requestPhotos()));
    // Completion is reported once for the whole listing, not once per page.
    QCOMPARE(complete.count(), 1);
    QCOMPARE(refreshes, 1);
    QCOMPARE(api.photoCount(), 3);
    // The pages' photos carry 1, 2 and 3 views.
    QCOMPARE(api.totalViews(), 6);

    // Upload a node image as the image core writes it.
    QImage image(512, 256, QImage::Format_RGB32);
    image.fill(QColor(30, 90, 160));
    const QByteArray jpeg = qimageToJpegData(image, 90);
    // FF D8 is the marker every JPEG begins with.
    QVERIFY(jpeg.startsWith("\xff\xd8"));
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("_tmp_upload.jpg")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(jpeg);
    file.close();
    // No altitude is set; the mask check at the end depends on that.
    FhStreetViewPhotoSPtr photo(new FhStreetViewPhoto(&api));
    photo->pose()->setLatitude(47.0);
    photo->pose()->setLongitude(15.0);
    photo->pose()->setHeading(12.5);
    QVERIFY(succeeded(api.uploadPhoto(photo, &file)));
    QCOMPARE(photo->photoId(), QStringLiteral("NEW"));
    // The created photo has joined the client's own list, where the batch update refers to it by
    // id.
    QVERIFY(api.photoById(QStringLiteral("NEW")));

    // Link it to a listed photo and send the metadata in one batch.
    photo->setConnections({"P1"});
    // The mask asks for pose.altitude too, which the photo lacks; the mask received below is
    // without it.
    QVERIFY(succeeded(api.batchUpdatePhotos({"NEW"}, QStringLiteral("connections,pose.heading,pose.altitude"))));

    // What the services received, in order.
    QStringList road;
    // The upload host keeps its own record, so the transfer of the bytes is not in this list. The
    // indexes used below are positions in it: 1 is the code exchange, 6 the third page, 8 the
    // creation and 9 the batch.
    for (const Request &r : google.requests)
        road.append(QString::fromLatin1(r.method) + QLatin1Char(' ') + r.path);
    QCOMPARE(road, QStringList({"GET /o/oauth2/v2/auth", "POST /o/oauth2/token", "GET /oauth2/v1/userinfo",
                                "POST /o/oauth2/token", "GET /v1/photos", "GET /v1/photos", "GET /v1/photos",
                                "POST /v1/photo:startUpload", "POST /v1/photo", "POST /v1/photos:batchUpdate"}));
    QCOMPARE(google.requests.at(1).form().queryItemValue("code"), QStringLiteral("e2e-code"));
    QCOMPARE(google.requests.at(6).item("pageToken"), QStringLiteral("page3"));
    QCOMPARE(upload.requests.size(), 1);
    QCOMPARE(upload.requests.first().body, jpeg);
    // The upload host gets the refreshed bearer token as well.
    QCOMPARE(upload.requests.first().header("authorization"), QByteArray("Bearer AT-2"));
    const QJsonObject creation = google.requests.at(8).json();
    QCOMPARE(creation.value("pose").toObject().value("heading").toDouble(), 12.5);
    const QJsonObject update = google.requests.at(9).json().value("updatePhotoRequests").toArray().at(0).toObject();
    QCOMPARE(update.value("updateMask").toString(), QStringLiteral("connections,pose.heading"));
    QCOMPARE(update.value("photo").toObject().value("connections").toArray().at(0).toObject()
                 .value("target").toObject().value("id").toString(), QStringLiteral("P1"));
    QCOMPARE(update.value("photo").toObject().value("photoId").toObject().value("id").toString(), QStringLiteral("NEW"));
}

QTEST_MAIN(tst_StreetViewEndToEnd)
#include "tst_streetviewendtoend.moc"
