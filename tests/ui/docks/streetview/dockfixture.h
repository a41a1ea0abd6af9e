/*
 * Plays a whole Street View session on the local machine, so that the dock's real requests can be
 * counted and made to fail. A Google object routes the requests of its two servers to answer() and
 * received(), which read the public switches and fill the public records; a test sets the first
 * before it acts and reads the second afterwards. signIn() runs the full circle: the grant button,
 * the redirect to the loopback server, the code traded for tokens, then the user's id. The order
 * matters: resetCase() first, then a Google, an opened Tour and last the Window, because the dock
 * takes the service addresses when it is made. serveSignIn() must have run before a sign-in.
 */
#pragma once
// What the Street View dock tests share: Google's services as one stand-in
// on 127.0.0.1 that keeps accounts, tokens and photos (and a second one for
// the upload host), a fake browser that follows the sign-in redirects, a
// built-in server for the loopback, and the dock in a main window on a real
// project whose nodes carry small images.

#include "../../../app/dialogs/dialogtestproject.h"
#include "../../../publish/streetview/googlestandin.h"

#include "dockwidgetstreetview.h"
#include "fhcredentialstore.h"
#include "fhhttpserver.h"
#include "fhtiledimage.h"
#include "fhimagemetadata.h"
#include "uitestsupport.h"

#include <QBuffer>
#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>
#include <QJsonArray>
#include <QMainWindow>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryFile>

namespace DockTest {

using namespace StandIn;

// One uploaded image as the upload host received it, read back.
struct Upload
{
    QByteArray bytes;
    // The size, position and heading stay 0 when the received bytes do not load as an image; the
    // upload is recorded all the same.
    int width = 0;
    int height = 0;
    double latitude = 0;
    double longitude = 0;
    double heading = 0;
    // Found by searching the raw bytes, so it does not depend on the image loading.
    bool panorama = false;
};

// The routes capture this object's address, so it has to stay where it was made for as long as its
// servers answer. Switches that are left alone give a service where everything succeeds.
struct Google
{
    Server api;
    Server upload;
    struct Account
    {
        QString id;
        QString name;
        // Decides whether the user information names a picture address at all.
        bool picture = false;
    };
    QMap<QString, Account> accounts; // refresh token -> account
    QString nextGrant;               // refresh token the next browser sign-in gives
    QMap<QString, QJsonObject> photos;
    // The map sorts by id; this list keeps the order in which photos were added, which is the
    // order of the listing.
    QStringList photoOrder;
    QList<Upload> uploads;
    // Filled before any refusal is decided, so refused creations are counted too.
    QList<QJsonObject> creations;
    // Bodies of batch updates as sent; an update of a single photo is kept here too, wrapped under
    // the key "single" with its update mask.
    QList<QJsonObject> batches;
    int created = 0;
    // Uploads received whose answer is not yet due; received() raises it and a timer lowers it
    // again.
    int inFlight = 0;
    // The highest inFlight seen, which tells how many uploads the client ran side by side.
    int maxInFlight = 0;
    // Delay of every upload's answer. Uploads overlap visibly only when this is long enough for
    // the next one to arrive.
    int holdUploadsMs = 0;
    int refuseCreations = 0; // HTTP status of the photo creations' answer; 0 creates them
    QByteArray creationAnswer; // not empty: what every photo creation answers, with 200
    int refuseStarts = 0;      // HTTP status of the upload starts' answer; 0 names an upload address
    bool dropUploads = false;  // the upload host drops every upload's connection
    int refuseListing = 0;   // HTTP status of the photo list's answer; 0 lists them
    int refuseDeletes = 0;   // HTTP status of the deletions' answer; 0 deletes them
    QByteArray picture;
    QMap<QString, QJsonObject> places; // what a places search finds
    // An id without an entry answers 404, which is how a test makes a download fail.
    QMap<QString, QByteArray> downloads; // image bytes of a photo by id

    Google()
    {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        QBuffer buffer(&picture);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        api.route = [this](const Request &r) { return answer(r); };
        upload.route = [this](const Request &r) { return received(r); };
        // Has to happen before a dock is made, because the sign-in takes its addresses then.
        Environment::pointAt(api, &upload);
    }

    // An access token is the refresh token with "AT-" in front, so no table of issued tokens is
    // needed: the account under RT-ann is found by "Bearer AT-RT-ann". The pointer leads into the
    // map and holds only until accounts is changed.
    const Account *byBearer(const QByteArray &bearer) const
    {
        for (auto it = accounts.constBegin(); it != accounts.constEnd(); ++it)
            if (bearer == "Bearer AT-" + it.key().toLatin1())
                return &it.value();
        return nullptr;
    }

    QJsonObject storedPhoto(const QString &id, double lat, double lng, double heading)
    {
        return QJsonObject{{"photoId", QJsonObject{{"id", id}}},
                           {"pose", QJsonObject{{"latLngPair", QJsonObject{{"latitude", lat}, {"longitude", lng}}},
                                                {"heading", heading}}},
                           {"captureTime", "2024-05-17T10:00:00Z"},
                           {"shareLink", "https://www.google.com/maps/@?photo=" + id},
                           {"thumbnailUrl", api.base() + "/thumb/" + id},
                           {"downloadUrl", api.base() + "/download/" + id},
                           {"viewCount", "12345"}};
    }
    // A known id is replaced and keeps its place in the listing; a new one goes to the end.
    void addPhoto(const QJsonObject &photo)
    {
        const QString id = photo.value("photoId").toObject().value("id").toString();
        if (!photos.contains(id))
            photoOrder << id;
        photos.insert(id, photo);
    }

    // The order of the branches is part of the behaviour. Sign-in, pictures, thumbnails and places
    // come before the token check and need no token; everything after it answers 401 to a caller
    // without a known one. A path that no branch takes ends in a 404.
    Reply answer(const Request &r)
    {
        // Consent is given at once: the answer redirects straight to the caller's address. With
        // nextGrant RT-ann the query carries code=code-RT-ann, next to the state the caller sent,
        // which comes back unchanged.
        if (r.path == QLatin1String("/o/oauth2/v2/auth")) {
            Reply reply = Reply::json(QByteArray(), 302);
            QUrl target(r.item("redirect_uri"));
            target.setQuery("code=code-" + QUrl::toPercentEncoding(nextGrant) + "&state=" +
                            QUrl::toPercentEncoding(r.item("state")));
            reply.headers.append({"Location", target.toEncoded()});
            return reply;
        }
        if (r.path == QLatin1String("/o/oauth2/token")) {
            const QUrlQuery form = r.form();
            if (form.queryItemValue("grant_type") == QLatin1String("authorization_code")) {
                // Drops the five characters of "code-", so code-RT-ann gives the refresh token
                // RT-ann. Whether that account exists is not checked here; an unknown one fails
                // with 401 at the first request that needs a token.
                const QString token = form.queryItemValue("code").mid(5);
                return Reply::json(QJsonObject{{"access_token", "AT-" + token}, {"refresh_token", token},
                                               {"expires_in", 3599}});
            }
            const QString token = form.queryItemValue("refresh_token", QUrl::FullyDecoded);
            // A token that is not in accounts is refused like a withdrawn one, so a test gets a
            // refused refresh by not adding the account.
            if (!accounts.contains(token))
                return Reply::json(QByteArray("{\"error\":\"invalid_grant\"}"), 400);
            return Reply::json(QJsonObject{{"access_token", "AT-" + token}, {"expires_in", 3599}});
        }
        // Only acknowledged: the entry in accounts stays. Tests look for the request itself.
        if (r.path == QLatin1String("/o/oauth2/revoke"))
            return Reply::json(QByteArray("{}"));
        if (r.path == QLatin1String("/picture.png")) {
            Reply reply = Reply::json(picture);
            reply.contentType = "image/png";
            return reply;
        }
        if (r.path.startsWith(QLatin1String("/maps/api/place/"))) {
            // The status is OK even for an unknown place id; the result is then an empty object.
            if (r.path.endsWith(QLatin1String("/details/json")))
                return Reply::json(QJsonObject{{"status", "OK"}, {"result", places.value(r.item("place_id"))}});
            // The search words are not looked at: every place is a hit, in the order of the map's
            // keys.
            QJsonArray results;
            for (const QJsonObject &place : std::as_const(places))
                results.append(place);
            return Reply::json(QJsonObject{{"status", "OK"}, {"results", results}});
        }
        if (r.path.startsWith(QLatin1String("/thumb/"))) {
            Reply reply = Reply::json(picture);
            reply.contentType = "image/png";
            return reply;
        }
        // From here on the caller must be signed in.
        const Account *account = byBearer(r.header("authorization"));
        if (!account)
            return Reply::json(QByteArray("{\"error\":{\"code\":401,\"message\":\"no\"}}"), 401);
        if (r.path == QLatin1String("/oauth2/v1/userinfo")) {
            QJsonObject json{{"id", account->id}, {"name", account->name}};
            if (account->picture)
                json.insert("picture", api.base() + "/picture.png");
            return Reply::json(json);
        }
        if (r.path == QLatin1String("/v1/photos") && r.method == "GET") {
            // The same number serves as the HTTP status and as the code in the error body.
            if (refuseListing)
                return Reply::json(QJsonObject{{"error", QJsonObject{{"code", refuseListing},
                                                                     {"message", "Backend unavailable."}}}},
                                   refuseListing);
            QJsonArray list;
            for (const QString &id : photoOrder)
                list.append(photos.value(id));
            return Reply::json(QJsonObject{{"photos", list}});
        }
        if (r.path == QLatin1String("/v1/photo:startUpload")) {
            if (refuseStarts)
                return Reply::json(QJsonObject{{"error", QJsonObject{{"code", refuseStarts},
                                                                     {"message", "Backend unavailable."}}}},
                                   refuseStarts);
            // The number only makes up an address; received() does not look at the path.
            return Reply::json(QJsonObject{{"uploadUrl", upload.base() + QStringLiteral("/media/%1").arg(uploads.size() + inFlight)}});
        }
        if (r.path == QLatin1String("/v1/photo") && r.method == "POST") {
            const QJsonObject body = r.json();
            creations << body;
            // A prepared answer wins over refuseCreations, and neither of them adds a photo to the
            // list.
            if (!creationAnswer.isEmpty())
                return Reply::json(creationAnswer);
            if (refuseCreations)
                return Reply::json(QByteArray("{\"error\":{\"code\":400,\"message\":\"Photo is too small.\"}}"),
                                   refuseCreations);
            // Counts from 1, so the first photo created is SV1 and the second SV2.
            const QString id = QStringLiteral("SV%1").arg(++created);
            const QJsonObject pose = body.value("pose").toObject();
            const QJsonObject ll = pose.value("latLngPair").toObject();
            // Only the pose is taken from the request; the other values are the fixed ones of
            // storedPhoto(). Once added, the photo turns up in the next listing.
            QJsonObject photo = storedPhoto(id, ll.value("latitude").toDouble(), ll.value("longitude").toDouble(),
                                            pose.value("heading").toDouble());
            addPhoto(photo);
            return Reply::json(photo);
        }
        // Reports success for each photo and echoes it, but leaves the stored photos as they were.
        // A test checks the update in batches, not in a later listing.
        if (r.path == QLatin1String("/v1/photos:batchUpdate")) {
            const QJsonObject body = r.json();
            batches << body;
            QJsonArray results;
            for (const QJsonValue &v : body.value("updatePhotoRequests").toArray())
                results.append(QJsonObject{{"status", QJsonObject{{"code", 0}}},
                                           {"photo", v.toObject().value("photo")}});
            return Reply::json(QJsonObject{{"results", results}});
        }
        if (r.path.startsWith(QLatin1String("/v1/photo/"))) {
            // The prefix "/v1/photo/" has ten characters, so "/v1/photo/SV1" gives SV1.
            const QString id = r.path.mid(10);
            if (r.method == "DELETE") {
                // Removed from both containers, since the listing walks the order and looks each
                // id up in the map. An unknown id is answered the same way.
                photos.remove(id);
                photoOrder.removeAll(id);
                return Reply::json(QByteArray("{}"));
            }
            if (r.method == "PUT") {
                // The mask travels in the address, not in the body, so it is kept beside the body
                // for the test.
                batches << QJsonObject{{"single", r.json()}, {"updateMask", r.item("updateMask")}};
                return Reply::json(r.json());
            }
            if (!photos.contains(id))
                return Reply::json(QByteArray("{\"error\":{\"code\":404,\"message\":\"not found\"}}"), 404);
            return Reply::json(photos.value(id));
        }
        if (r.path == QLatin1String("/v1/photos:batchDelete")) {
            // Refuses before anything is removed, so the photos are still listed afterwards.
            if (refuseDeletes)
                return Reply::json(QJsonObject{{"error", QJsonObject{{"code", refuseDeletes},
                                                                     {"message", "Backend unavailable."}}}},
                                   refuseDeletes);
            QJsonArray statuses;
            // One status for each id asked for, in the same order, whether or not the photo
            // existed.
            for (const QJsonValue &v : r.json().value("photoIds").toArray()) {
                photos.remove(v.toString());
                photoOrder.removeAll(v.toString());
                statuses.append(QJsonObject{{"code", 0}});
            }
            return Reply::json(QJsonObject{{"status", statuses}});
        }
        if (r.path == QLatin1String("/v1/photos:batchGet")) {
            QJsonArray results;
            // The ids come as one repeated query item, so all items are walked. Unknown ids are
            // left out, which makes the result shorter than the request.
            for (const auto &item : r.query.queryItems(QUrl::FullyDecoded))
                if (item.first == QLatin1String("photoIds") && photos.contains(item.second))
                    results.append(QJsonObject{{"photo", photos.value(item.second)}});
            return Reply::json(QJsonObject{{"results", results}});
        }
        // Stands behind the token check, unlike the thumbnails, so a download without a token gets
        // 401.
        if (r.path.startsWith(QLatin1String("/download/"))) {
            if (!downloads.contains(r.path.mid(10)))
                return Reply::json(QByteArray("{\"error\":{\"code\":404,\"message\":\"gone\"}}"), 404);
            Reply reply = Reply::json(downloads.value(r.path.mid(10)));
            reply.contentType = "image/jpeg";
            return reply;
        }
        return Reply::json(QByteArray("{}"), 404);
    }

    // Reads the image back as the service would get it, so tests can check what the dock really
    // sent, scaled size and embedded position included. The upload is recorded before the answer
    // goes out.
    Reply received(const Request &r)
    {
        // Leaves before anything is recorded: a dropped upload appears neither in uploads nor in
        // the counts.
        if (dropUploads)
            return Reply::drop();
        Upload u;
        u.bytes = r.body;
        // The image class loads by file name, so the bytes take a detour through a temporary file.
        QTemporaryFile file(QDir::tempPath() + QStringLiteral("/svupload_XXXXXX.jpg"));
        if (file.open()) {
            file.write(r.body);
            // Closing writes out what is still buffered; the image is loaded from the disk right
            // after.
            file.close();
            FhTiledImage image;
            if (image.load(file.fileName())) {
                u.width = image.width();
                u.height = image.height();
                // An image may come without metadata; the position then stays at 0.
                if (image.metadata()) {
                    u.latitude = image.metadata()->latitude;
                    u.longitude = image.metadata()->longitude;
                    u.heading = image.metadata()->heading;
                }
            }
        }
        u.panorama = r.body.contains("GPano:ProjectionType") || r.body.contains("equirectangular");
        uploads << u;
        ++inFlight;
        maxInFlight = std::max(maxInFlight, inFlight);
        Reply reply = Reply::json(QByteArray());
        if (holdUploadsMs > 0) {
            reply.fault = Reply::Slow;
            reply.delayMs = holdUploadsMs;
        }
        // One millisecond longer than the hold, so an upload counts as running until its answer is
        // due. With a hold of 200 the count drops after 201 ms.
        QTimer::singleShot(holdUploadsMs + 1, [this]() { --inFlight; });
        return reply;
    }
};

// A tour of three nodes with GPS positions and small images in a project folder.
struct Tour
{
    // Declared before the controller because members are destroyed in reverse order: the
    // controller's reference goes first, the folder with the project after it.
    QTemporaryDir dir;
    QSharedPointer<FhPanoProjectController> controller{new FhPanoProjectController()};

    QString path(const QString &name) const { return dir.filePath(name); }

    bool open(const QStringList &bodies, const QString &master = QString(), bool images = true)
    {
        // Reused in turn when there are more nodes than colours; a fifth node is red again.
        const QList<QColor> colours{Qt::red, Qt::green, Qt::blue, Qt::yellow};
        for (int i = 0; i < bodies.size() && images; ++i) {
            QImage image(256, 128, QImage::Format_RGB32);
            image.fill(colours.at(i % colours.size()));
            // Numbered from 1 to match the file names that openThreeNodes() writes into its nodes.
            if (!DialogTest::writeImage(path(QStringLiteral("pano%1.jpg").arg(i + 1)), image))
                return false;
        }
        return DialogTest::openProject(*controller, path(QStringLiteral("tour.hlv")),
                                       DialogTest::tourXml(bodies, master), images);
    }

    // Three nodes with positions linked in a row: node1 -> node2 -> node3.
    bool openThreeNodes()
    {
        // For i = 2 this gives node2 with pano2.jpg, Room 2, latitude 47.2, longitude 8.2 and
        // north at 20, so each node can be told apart by its numbers. The extra text is filled in
        // last, so a percent sign in it is not taken for a place marker.
        auto node = [](int i, const QString &extra) {
            return QStringLiteral("<id>node%1</id><input><filename>pano%1.jpg</filename></input>"
                                  "<userdata><title>Room %1</title><latitude>47.%1</latitude>"
                                  "<longitude>8.%1</longitude></userdata>"
                                  "<viewingparameter><pannorth>%2</pannorth><pan><start>30</start></pan>"
                                  "</viewingparameter>%3")
                .arg(i)
                .arg(i * 10)
                .arg(extra);
        };
        // The braces with a node id make the hotspot a link to that node. The third node gets
        // none, so the row ends there.
        const QString link2 = QStringLiteral("<hotspots>") + ControllerFixture::pointHotspot("h1", "{node2}") +
                              QStringLiteral("</hotspots>");
        const QString link3 = QStringLiteral("<hotspots>") + ControllerFixture::pointHotspot("h2", "{node3}") +
                              QStringLiteral("</hotspots>");
        return open({node(1, link2), node(2, link3), node(3, QString())});
    }
};

// The dock in a main window, as the project window holds it.
struct Window
{
    QMainWindow window;
    DockWidgetStreetView *dock = nullptr;

    explicit Window(QSharedPointer<FhPanoProjectController> controller)
    {
        // The window is the parent, so the dock goes with it when this object is destroyed; tests
        // use that to close a window at a chosen point.
        dock = new DockWidgetStreetView(controller, &window);
        window.addDockWidget(Qt::RightDockWidgetArea, dock);
        window.resize(900, 900);
        window.show();
    }
};

// Loads the account's photo list into the dock's client.
inline bool listPhotos(DockWidgetStreetView *dock, int expected)
{
    // The count must match exactly: a finished request with more or fewer photos is a failure too.
    FhAsyncProgressSPtr handle = dock->streetViewApi()->requestPhotos();
    return handle && waitFor([&] { return handle->isFinished(); }) && dock->streetViewApi()->photoCount() == expected;
}

// Answers every question the asker gets with the answer where the request
// offers it (else its default) and keeps them all; the messages among them
// (the progress window's and the service's error boxes) also as text and
// details.
struct BoxAnswerer
{
    // Questions are left out here and appear in requests only.
    QStringList texts;
    QList<FhAsker::Request> requests;
    explicit BoxAnswerer(FhAsker::Button answer = FhAsker::Ok)
    {
        // The handler holds this object's address, which is why copying is forbidden and the
        // destructor takes the handler out. There is one handler at a time, so a second answerer
        // would replace the first.
        FhAsker::setHandler([this, answer](const FhAsker::Request &request) {
            requests << request;
            if (request.icon != FhAsker::Question)
                texts << request.text + QLatin1Char('\n') + request.details;
            // With Ok as the answer, a box that offers only Yes and No gets its default.
            return request.buttons.testFlag(answer) ? answer : FhAsker::defaultAnswer(request);
        });
    }
    ~BoxAnswerer() { FhAsker::setHandler({}); }
    BoxAnswerer(const BoxAnswerer &) = delete;
    BoxAnswerer &operator=(const BoxAnswerer &) = delete;
};

// The settings, the vocabulary, the image backend, the credential store in
// memory; once per test case.
inline void initEnvironment()
{
    DialogTest::initEnvironment();
    // Keeps the accounts of the tests out of the system's own credential store.
    FhCredentialStore::setBackend(FhCredentialStore::Backend::MemoryOnly);
}

// The loopback server the dock's sign-in listens on, found by the dock.
inline bool serveSignIn(FhHttpServer &server)
{
    // Port 0 lets the system choose a free one, so test programs running at the same time do not
    // collide.
    if (!server.listen(QHostAddress::LocalHost, 0))
        return false;
    // The locator keeps a reference, so the server has to live as long as a dock may ask for it.
    DockWidgetStreetView::setWebServerLocator([&server]() { return &server; });
    return true;
}

// Before each case: no Google state, tokens in memory, no box answers.
inline void resetCase(Environment &env)
{
    env.clear();
    FhCredentialStore::setBackend(FhCredentialStore::Backend::MemoryOnly);
    FhAsker::setHandler({});
    // Tests count the recorded boxes, so none may be left over from the case before.
    FhAsker::clearRecorded();
}

// Signs the dock in through the browser and the loopback server.
inline bool signIn(DockWidgetStreetView *dock, Google &google, const QString &refreshToken)
{
    // Must be set before the click: the sign-in page reads it to make the code. The token has to
    // be a key of accounts for the sign-in to succeed.
    google.nextGrant = refreshToken;
    // Catches the page the dock opens, so that no real browser starts.
    FhTest::LinkSink browser({QStringLiteral("http")});
    QTest::mouseClick(dock->grantButton(), Qt::LeftButton);
    if (browser.opened.size() != 1)
        return false;
    // The browser follows the sign-in page's redirect to the loopback.
    QNetworkAccessManager network;
    QNetworkRequest request(browser.opened.first());
    // The sign-in page answers with a redirect, which has to be followed to reach the loopback
    // server. This policy does so but refuses to go from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = network.get(request);
    const Google::Account account = google.accounts.value(refreshToken);
    // The second condition covers a token without an account: its id is empty, the same as that of
    // a dock not signed in, and the comparison alone would succeed at once.
    const bool ok = waitFor([&] { return dock->oauth()->userId() == account.id && !account.id.isEmpty(); });
    // The loopback's page may still be on its way when the user id is known; its request is
    // finished before the reply is deleted.
    waitFor([&] { return reply->isFinished(); });
    delete reply;
    return ok;
}

} // namespace DockTest
