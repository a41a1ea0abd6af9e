// The Street View client's reads against a stand-in Street View Publish
// service on 127.0.0.1: the request gate on an injected clock, listing pages
// with tokens, 404 and failing pages, the token refreshed before a listing,
// batch fetches, thumbnails, downloads (foreign hosts get no token, a device
// that cannot take the image, a cancelled slow reply) and deletes with
// per-photo statuses.

#include "servicedeadlines.h"
#include "streetviewfixture.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QtTest>

using namespace StandIn;

namespace {

// A device that refuses to open or to take bytes.
class RefusingDevice : public QIODevice
{
public:
    // The flag selects the failure: false makes open() fail, true lets it open so that the first
    // write fails.
    explicit RefusingDevice(bool opens) : m_opens(opens) {}
    bool open(OpenMode mode) override { return m_opens && QIODevice::open(mode); }
protected:
    qint64 readData(char *, qint64) override { return -1; }
    // QIODevice::write() hands this -1 on to its caller, which is how the download learns that its
    // bytes were not taken.
    qint64 writeData(const char *, qint64) override { return -1; }
private:
    bool m_opens;
};

} // namespace

class tst_FhGoogleStreetViewApi : public QObject
{
    Q_OBJECT
    Environment m_env;
    // The client is declared after the server and is therefore destroyed before it, the same order
    // as in cleanup().
    std::unique_ptr<Server> m_google;
    std::unique_ptr<Client> m_client;

    // Valid only after makeClient(), because init() leaves m_client empty.
    FhGoogleStreetViewApi *api() { return m_client->api.get(); }
    // Kept out of init() so that a test can write settings and apply them before the client is
    // built.
    void makeClient()
    {
        m_client = std::make_unique<Client>();
    }

private slots:
    void init();
    void cleanup();
    void requestGate_data();
    void requestGate();
    void refusedGateFailsChain();
    void pageSize_data();
    void pageSize();
    void listingThreePages();
    void listingWhileListing();
    void listingFailsOnThirdPage();
    void listingWithoutPhotos();
    void deletedPhotoSkipped();
    void expiredTokenRefreshedFirst_data();
    void expiredTokenRefreshedFirst();
    void accountChange();
    void singleFetch();
    void batchFetch_data();
    void batchFetch();
    void batchFetchRenamedPhoto();
    void thumbnails();
    void download_data();
    void download();
    void cancelledSlowDownload();
    void silentServiceTimesOut_data();
    void silentServiceTimesOut();
    void deleteSingle();
    void deleteBatches_data();
    void deleteBatches();
};

// Every request gets an empty JSON object until a test sets its own route, so calls whose answer
// does not matter still finish.
void tst_FhGoogleStreetViewApi::init()
{
    m_env.clear();
    m_google = std::make_unique<Server>();
    Environment::pointAt(*m_google);
    m_google->route = [](const Request &) { return Reply::json(QByteArray("{}")); };
}

void tst_FhGoogleStreetViewApi::cleanup()
{
    m_client.reset();
    m_google.reset();
}

// Limits below one are raised to one, since a gate without permits would never let a request
// through. The row with an invalid QVariant writes no setting and so meets the default of 25.
void tst_FhGoogleStreetViewApi::requestGate_data()
{
    QTest::addColumn<QVariant>("limit");
    QTest::addColumn<int>("permits");
    QTest::newRow("zero-gives-one") << QVariant(0) << 1;
    QTest::newRow("negative-gives-one") << QVariant(-4) << 1;
    QTest::newRow("default-25") << QVariant() << 25;
    QTest::newRow("three") << QVariant(3) << 3;
}

void tst_FhGoogleStreetViewApi::requestGate()
{
    QFETCH(QVariant, limit);
    QFETCH(int, permits);
    // An invalid variant means that the setting stays absent, which is not the same as storing a
    // zero.
    if (limit.isValid())
        QSettings().setValue(QStringLiteral("streetview/requestlimit"), limit);
    FhLibrarySettings::apply();
    makeClient();
    qint64 clock = 1000000;
    // The gate reads this variable by reference, so time stands still unless the test moves it.
    api()->setClock([&clock]() { return clock; });
    QList<FhAsyncProgressSPtr> handles;
    // These calls use up all the permits at time 1000000, without any waiting.
    for (int i = 0; i < permits; ++i)
        handles.append(api()->requestPhoto(QStringLiteral("P%1").arg(i)));
    // The next one waits: first 65000 ms (not more than 65 s), then past it.
    QList<qint64> seen;
    // The timers can fire only if the waiting requestPhoto() call below runs an event loop. At
    // 1065000 the permits are exactly 65000 ms old and still count; the next millisecond frees
    // them.
    QTimer::singleShot(50, [&]() { seen.append(clock); clock += 65000; });
    QTimer::singleShot(150, [&]() { seen.append(clock); clock += 1; });
    FhAsyncProgressSPtr late = api()->requestPhoto(QStringLiteral("late"));
    QVERIFY(late);
    // Two entries show that the call was still waiting when the second timer fired, so 65000 ms
    // had not been enough.
    QCOMPARE(seen.size(), 2);
    QCOMPARE(clock, 1000000 + 65001);
    QVERIFY(waitFor([&] { return m_google->requests.size() == permits + 1; }));
    QCOMPARE(m_google->requests.last().path, QStringLiteral("/v1/photo/late"));
}

// The clock never moves, so a spent permit never comes back and cancelWaits() is what ends the
// wait.
void tst_FhGoogleStreetViewApi::refusedGateFailsChain()
{
    QSettings().setValue(QStringLiteral("streetview/requestlimit"), 1);
    FhLibrarySettings::apply();
    makeClient();
    qint64 clock = 0;
    api()->setClock([&clock]() { return clock; });
    // The first chunk takes the only permit; the second waits and is refused.
    QStringList ids;
    // 60 ids need two requests, one with 50 and one with 10.
    for (int i = 0; i < 60; ++i)
        ids.append(QStringLiteral("id%1").arg(i));
    m_google->route = [](const Request &) { return Reply::json(QByteArray("{\"results\":[]}")); };
    FhAsyncProgressSPtr handle = api()->batchGetPhotos(ids, true);
    // The delay lets the first chunk be answered and the second reach the gate before the waits
    // are cancelled.
    QTimer::singleShot(300, [this]() { api()->cancelWaits(); });
    // Preset to the opposite of the expected outcome, so the check cannot pass on an untouched
    // value. Other tests here do the same.
    bool ok = true;
    QVERIFY(finished(handle, &ok));
    QVERIFY(!ok);
    QCOMPARE(m_google->requests.size(), 1);
    // A top-level operation sends nothing and gives no handle.
    QVERIFY(!api()->requestPhoto(QStringLiteral("x")));
}

// A size outside 10 to 200 is not moved to the nearest bound but replaced by 200, so 5 becomes 200
// and not 10.
void tst_FhGoogleStreetViewApi::pageSize_data()
{
    QTest::addColumn<int>("setting");
    QTest::addColumn<QString>("sent");
    QTest::newRow("5-is-200") << 5 << "200";
    QTest::newRow("250-is-200") << 250 << "200";
    QTest::newRow("10-kept") << 10 << "10";
    QTest::newRow("200-kept") << 200 << "200";
}

void tst_FhGoogleStreetViewApi::pageSize()
{
    QFETCH(int, setting);
    QFETCH(QString, sent);
    QSettings().setValue(QStringLiteral("streetview/pagesize"), setting);
    FhLibrarySettings::apply();
    makeClient();
    FhAsyncProgressSPtr handle = api()->requestPhotoPage(QString());
    // The outcome is ignored; what the client sent is what counts.
    QVERIFY(finished(handle, nullptr));
    const Request r = m_google->requests.value(0);
    QCOMPARE(r.path, QStringLiteral("/v1/photos"));
    QCOMPARE(r.item("pageSize"), sent);
    // The first page is asked for without a token item, not with an empty one.
    QVERIFY(!r.query.hasQueryItem("pageToken"));
    QCOMPARE(r.header("authorization"), QByteArray("Bearer AT-live"));
}

void tst_FhGoogleStreetViewApi::listingThreePages()
{
    makeClient();
    // The second page's token holds a space, a slash and a plus. It comes back intact only if the
    // client escapes it; a bare plus could be read as a space.
    m_google->route = [](const Request &r) {
        const QString token = r.item("pageToken");
        if (token.isEmpty())
            return Reply::json(QJsonObject{{"photos", QJsonArray{photoJson("A", 0, 0, "2024-05-17T10:00:00Z", {"B"}, {}, 2)}},
                                           {"nextPageToken", "page 2/+"}});
        if (token == QLatin1String("page 2/+"))
            return Reply::json(QJsonObject{{"photos", QJsonArray{photoJson("B", 0, 0, "2024-05-17T11:00:00Z", {}, {}, 3)}},
                                           {"nextPageToken", "p3"}});
        // The number among the photos is not an object and is skipped, so the count below is 3 and
        // not 4.
        return Reply::json(QJsonObject{{"photos", QJsonArray{photoJson("C", 0, 0, "2024-05-17T12:00:00Z", {}, {}, 4), QJsonValue(5)}}});
    };
    QSignalSpy started(api(), &FhGoogleStreetViewApi::requestPhotosStarted);
    QSignalSpy progress(api(), &FhGoogleStreetViewApi::requestPhotosProgress);
    QSignalSpy complete(api(), &FhGoogleStreetViewApi::requestPhotosComplete);
    QSignalSpy changed(api(), &FhGoogleStreetViewApi::photoListChanged);
    FhAsyncProgressSPtr handle = api()->requestPhotoPage(QString());
    QCOMPARE(handle->label(), QStringLiteral("Get photo list"));
    QSignalSpy handleProgress(handle.get(), &FhAsyncProgress::progress);
    bool ok = false;
    QVERIFY(finished(handle, &ok));
    QVERIFY(ok);
    QCOMPARE(m_google->requests.size(), 3);
    QCOMPARE(m_google->requests.at(1).item("pageToken"), QStringLiteral("page 2/+"));
    QCOMPARE(started.count(), 1);
    // Progress is reported for pages that have a successor, so the last page brings the complete
    // signal instead.
    QCOMPARE(progress.count(), 2);
    // The second value adds up the view counts so far: 2 after photo A, then 2 + 3 = 5 after B.
    // C's 4 views arrive with the last page and are not reported here.
    QCOMPARE(progress.at(0), QVariantList({1, 2}));
    QCOMPARE(progress.at(1), QVariantList({2, 5}));
    QCOMPARE(complete.count(), 1);
    QCOMPARE(changed.count(), 1);
    // A successful listing does not bring the handle to its maximum: after three pages it stands
    // at 2 of 4. Completion has to be taken from the finished signal.
    QCOMPARE(handle->value(), 2);
    QCOMPARE(handle->maximum(), 4);
    QCOMPARE(api()->photoCount(), 3);
    // A is connected to B, so both form one tour under A's id and B gets no entry of its own. C
    // has no connections and is listed with an empty list.
    QCOMPARE(api()->tours(), (QMap<QString, QStringList>{{"A", {"A", "B"}}, {"C", {}}}));
    QVERIFY(!api()->isListing());
}

void tst_FhGoogleStreetViewApi::listingWhileListing()
{
    makeClient();
    // The slow reply keeps the first listing open while the second one is asked for.
    m_google->route = [](const Request &) {
        Reply r = Reply::json(QJsonObject{{"photos", QJsonArray{photoJson("A")}}});
        r.fault = Reply::Slow;
        r.delayMs = 200;
        return r;
    };
    FhAsyncProgressSPtr first = api()->requestPhotoPage(QString());
    // Waiting for the request to arrive makes sure that the second call falls into the middle of
    // the listing.
    QVERIFY(waitFor([&] { return m_google->requests.size() == 1; }));
    FhAsyncProgressSPtr second = api()->requestPhotoPage(QString());
    // A call during a listing returns the running handle, so both callers see the same end and no
    // second request is sent.
    QCOMPARE(second, first);
    QVERIFY(finished(first, nullptr));
    QCOMPARE(m_google->requests.size(), 1);
}

void tst_FhGoogleStreetViewApi::listingFailsOnThirdPage()
{
    makeClient();
    // An earlier listing left one photo that the new one does not reach.
    QVERIFY(m_client->list(*m_google, {photoJson("OLD")}));
    // Drops the requests of the earlier listing, so that only the failing one is recorded from
    // here on.
    m_google->requests.clear();
    m_google->route = [](const Request &r) {
        const QString token = r.item("pageToken");
        if (token.isEmpty())
            return Reply::json(QJsonObject{{"photos", QJsonArray{photoJson("A")}}, {"nextPageToken", "p2"}});
        if (token == QLatin1String("p2"))
            return Reply::json(QJsonObject{{"photos", QJsonArray{photoJson("B")}}, {"nextPageToken", "p3"}});
        // The error body is sent along because its text has to reach the error signal's last
        // argument.
        return Reply::json(QByteArray("{\"error\":{\"code\":500,\"message\":\"backend\"}}"), 500);
    };
    QSignalSpy errors(api(), &FhGoogleStreetViewApi::requestError);
    // Taken before the failing listing, to show that the tours are not rebuilt from half a list.
    const auto toursBefore = api()->tours();
    FhAsyncProgressSPtr handle = api()->requestPhotoPage(QString());
    bool ok = true;
    QVERIFY(finished(handle, &ok));
    QVERIFY(!ok);
    QCOMPARE(errors.count(), 1);
    QVERIFY(errors.first().at(2).toString().contains(QLatin1String("backend")));
    // The message names no query (page tokens, sizes).
    QVERIFY(!errors.first().at(1).toString().contains(QLatin1String("pageToken")));
    // OLD, A and B: pages are merged as they arrive, but photos the service no longer lists are
    // removed only once a listing has run to its end. Removing them earlier would lose photos
    // whenever a later page fails.
    QCOMPARE(api()->photoCount(), 3);
    QVERIFY(api()->photoById("OLD"));
    QCOMPARE(api()->tours(), toursBefore);
    QVERIFY(!api()->isListing());
}

// For a listing, 404 means that the account has no photos. It counts as a success that empties the
// list, and no error is reported.
void tst_FhGoogleStreetViewApi::listingWithoutPhotos()
{
    makeClient();
    QVERIFY(m_client->list(*m_google, {photoJson("A")}));
    m_google->route = [](const Request &) { return Reply::json(QByteArray("{\"error\":{\"code\":404,\"message\":\"none\"}}"), 404); };
    QSignalSpy changed(api(), &FhGoogleStreetViewApi::photoListChanged);
    QSignalSpy complete(api(), &FhGoogleStreetViewApi::requestPhotosComplete);
    QSignalSpy errors(api(), &FhGoogleStreetViewApi::requestError);
    FhAsyncProgressSPtr handle = api()->requestPhotoPage(QString());
    bool ok = false;
    QVERIFY(finished(handle, &ok));
    QVERIFY(ok);
    QCOMPARE(api()->photoCount(), 0);
    // The list signals twice during this one listing, so a receiver has to cope with repeated
    // calls.
    QCOMPARE(changed.count(), 2);
    QCOMPARE(complete.count(), 1);
    QCOMPARE(errors.count(), 0);
}

// The service may go on listing a photo after it was deleted. The client remembers the deleted id
// and leaves the photo out of later listings, or it would reappear.
void tst_FhGoogleStreetViewApi::deletedPhotoSkipped()
{
    makeClient();
    QVERIFY(m_client->list(*m_google, {photoJson("A"), photoJson("B")}));
    FhAsyncProgressSPtr removed = api()->deletePhoto(QStringLiteral("A"));
    QVERIFY(finished(removed, nullptr));
    // The route offers A again although its deletion was accepted.
    QVERIFY(m_client->list(*m_google, {photoJson("A"), photoJson("B")}));
    QVERIFY(!api()->photoById("A"));
    QVERIFY(api()->photoById("B"));
}

void tst_FhGoogleStreetViewApi::expiredTokenRefreshedFirst_data()
{
    QTest::addColumn<int>("refreshStatus");
    QTest::addColumn<bool>("listed");
    QTest::newRow("refreshed-then-listed") << 200 << true;
    // The body still carries an access token in this row. The 401 alone has to make the refresh
    // fail, and then no listing may be sent.
    QTest::newRow("refresh-refused-no-listing") << 401 << false;
}

void tst_FhGoogleStreetViewApi::expiredTokenRefreshedFirst()
{
    QFETCH(int, refreshStatus);
    QFETCH(bool, listed);
    makeClient();
    // Without a refresh token the client would have nothing to send to the token address.
    m_client->oauth->setRefreshToken(QStringLiteral("RT"));
    m_google->route = [=](const Request &r) {
        if (r.path == QLatin1String("/o/oauth2/token"))
            return Reply::json(QByteArray("{\"access_token\":\"AT-fresh\",\"expires_in\":3599}"), refreshStatus);
        return Reply::json(QJsonObject{{"photos", QJsonArray{photoJson("A")}}});
    };
    // requestPhotos() checks the access token first; other tests call requestPhotoPage(), which
    // goes straight to the listing.
    FhAsyncProgressSPtr handle = api()->requestPhotos();
    bool ok = !listed;
    QVERIFY(finished(handle, &ok));
    QCOMPARE(ok, listed);
    QCOMPARE(m_google->requests.value(0).path, QStringLiteral("/o/oauth2/token"));
    // The token request plus the listing make two; after a refused refresh the chain stops at one.
    QCOMPARE(m_google->requests.size(), listed ? 2 : 1);
    if (listed) {
        QCOMPARE(m_google->requests.at(1).header("authorization"), QByteArray("Bearer AT-fresh"));
        // With an hour left, the next listing needs no refresh.
        m_google->requests.clear();
        QVERIFY(finished(api()->requestPhotos(), nullptr));
        QCOMPARE(m_google->requests.size(), 1);
        QCOMPARE(m_google->requests.at(0).path, QStringLiteral("/v1/photos"));
    }
}

void tst_FhGoogleStreetViewApi::accountChange()
{
    makeClient();
    QVERIFY(m_client->list(*m_google, {photoJson("A")}));
    QSignalSpy changed(api(), &FhGoogleStreetViewApi::accountChanged);
    // The first argument decides. A new value in the second alone leaves the photos in place,
    // while a different first value means another account, whose photos must not mix with those
    // already loaded.
    api()->profileUpdated(QString(), QStringLiteral("same"));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(api()->photoCount(), 1);
    api()->profileUpdated(QStringLiteral("other"), QString());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(api()->photoCount(), 0);
}

void tst_FhGoogleStreetViewApi::singleFetch()
{
    makeClient();
    // A single fetch is answered with the photo object itself, without the wrapping list that the
    // batch and listing calls use.
    m_google->route = [](const Request &) { return Reply::json(photoJson("S", 1, 2, "2024-05-17T10:00:00Z", {}, {}, 9)); };
    QSignalSpy debug(api(), &FhGoogleStreetViewApi::debugOutput);
    QSignalSpy changed(api(), &FhGoogleStreetViewApi::photoListChanged);
    FhAsyncProgressSPtr handle = api()->requestPhoto(QStringLiteral("S"));
    bool ok = false;
    QVERIFY(finished(handle, &ok));
    QVERIFY(ok);
    QCOMPARE(m_google->requests.value(0).path, QStringLiteral("/v1/photo/S"));
    QCOMPARE(api()->photoById("S")->viewCount(), 9);
    QCOMPARE(debug.count(), 1);
    // The photo is stored without a list signal and without rebuilding the tours, so views that
    // follow the list signal do not learn of it this way.
    QCOMPARE(changed.count(), 0);
    QVERIFY(api()->tours().isEmpty());
}

void tst_FhGoogleStreetViewApi::batchFetch_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("failingRequest");
    QTest::addColumn<QList<int>>("chunks");
    QTest::addColumn<bool>("success");
    // Chunks hold at most 50 ids: 120 gives 50, 50 and 20. failingRequest counts from zero and -1
    // matches no request.
    QTest::newRow("120-in-three") << 120 << -1 << QList<int>{50, 50, 20} << true;
    // The error on the second request ends the chain, so the last 20 ids are never asked for.
    QTest::newRow("error-on-second-stops") << 120 << 1 << QList<int>{50, 50} << false;
    // An empty id list still sends one request, which lets the handle finish in the usual way.
    QTest::newRow("empty-list-one-request") << 0 << -1 << QList<int>{0} << true;
}

void tst_FhGoogleStreetViewApi::batchFetch()
{
    QFETCH(int, count);
    QFETCH(int, failingRequest);
    QFETCH(QList<int>, chunks);
    QFETCH(bool, success);
    makeClient();
    QStringList ids;
    for (int i = 0; i < count; ++i)
        ids.append(QStringLiteral("id%1").arg(i));
    FhAsyncProgressSPtr handle;
    QList<int> valuesSeen;
    int served = 0;
    // Everything is captured by reference because the route is set before the handle exists. The
    // null check covers a request that is served before the assignment.
    m_google->route = [&](const Request &r) {
        if (handle)
            valuesSeen.append(handle->value());
        if (served++ == failingRequest)
            return Reply::json(QByteArray("{}"), 500);
        QJsonArray results;
        for (const QString &id : r.query.allQueryItemValues("photoIds"))
            results.append(QJsonObject{{"photo", photoJson(id)}});
        // A result that has only a status and no photo is skipped. It neither adds a photo nor
        // fails the batch.
        results.append(QJsonObject{{"status", QJsonObject{{"code", 5}}}});
        return Reply::json(QJsonObject{{"results", results}});
    };
    QSignalSpy errors(api(), &FhGoogleStreetViewApi::requestError);
    handle = api()->batchGetPhotos(ids, false);
    QCOMPARE(handle->maximum(), count);
    bool ok = !success;
    QVERIFY(finished(handle, &ok));
    QCOMPARE(ok, success);
    // Leaves time for a surplus request to arrive before the count is checked.
    QTest::qWait(50);
    QCOMPARE(int(m_google->requests.size()), int(chunks.size()));
    for (int i = 0; i < chunks.size(); ++i) {
        const Request r = m_google->requests.at(i);
        QCOMPARE(r.path, QStringLiteral("/v1/photos:batchGet"));
        // The view comes first in the query and the ids follow as repeated photoIds items.
        QCOMPARE(r.query.queryItems().value(0), (QPair<QString, QString>("view", "INCLUDE_DOWNLOAD_URL")));
        QCOMPARE(int(r.query.allQueryItemValues("photoIds").size()), chunks.at(i));
    }
    // The handle moves on after a chunk has been answered, so it reads 0 at the first request and
    // 50 at the second.
    if (chunks.size() > 1)
        QCOMPARE(valuesSeen.mid(0, 2), (QList<int>{0, 50}));
    QCOMPARE(errors.count(), success ? 0 : 1);
    // A failed batch keeps what it already received, here the 50 photos of the first chunk.
    QCOMPARE(api()->photoCount(), success ? count : 50);
}

// The service can give a photo a new id. The two replies differ in id, view count and the folder
// of the thumbnail URL, but share the file name same.jpg, and the client treats them as one photo.
void tst_FhGoogleStreetViewApi::batchFetchRenamedPhoto()
{
    makeClient();
    QVERIFY(m_client->list(*m_google, {photoJson("OLDID", 0, 0, "2024-05-17T10:00:00Z", {}, {}, 1, "http://t.invalid/a/same.jpg")}));
    m_google->route = [](const Request &) {
        return Reply::json(QJsonObject{{"results", QJsonArray{QJsonObject{
            {"photo", photoJson("NEWID", 0, 0, "2024-05-17T10:00:00Z", {}, {}, 42, "http://t.invalid/b/same.jpg")}}}}});
    };
    QSignalSpy renamed(api(), &FhGoogleStreetViewApi::photoIdChanged);
    QVERIFY(finished(api()->batchGetPhotos({"NEWID"}, true), nullptr));
    QCOMPARE(renamed.count(), 1);
    // The new id comes first and the kept one second. The fresh data, such as the 42 views, is
    // stored under the old id, so references held elsewhere stay valid.
    QCOMPARE(renamed.first(), QVariantList({"NEWID", "OLDID"}));
    QCOMPARE(api()->photoById("OLDID")->viewCount(), 42);
    QCOMPARE(api()->photoById("OLDID")->photoId(), QStringLiteral("OLDID"));
    QVERIFY(!api()->photoById("NEWID"));
}

void tst_FhGoogleStreetViewApi::thumbnails()
{
    makeClient();
    // Thumbnails come from a server other than the API's, which is what makes the missing
    // authorization header below meaningful.
    Server thumbs;
    thumbs.route = [](const Request &) {
        Reply r = Reply::json(QByteArray("JPEGBYTES"));
        r.contentType = "image/jpeg";
        return r;
    };
    QVERIFY(m_client->list(*m_google, {photoJson("A", 0, 0, "2024-05-17T10:00:00Z", {}, {}, 0, thumbs.base() + "/a.jpg")}));
    QVERIFY(!api()->requestThumbnail(QStringLiteral("missing")));
    FhAsyncProgressSPtr first = api()->requestThumbnail(QStringLiteral("A"));
    QVERIFY(first);
    // The first fetch is still running, so no second one is started and the result is null.
    QVERIFY(!api()->requestThumbnail(QStringLiteral("A")));
    bool ok = false;
    QVERIFY(finished(first, &ok));
    QVERIFY(ok);
    QCOMPARE(api()->photoById("A")->thumbnailData(), QByteArray("JPEGBYTES"));
    // The access token belongs to the API alone and must not go out to an image host.
    QVERIFY(thumbs.requests.value(0).header("authorization").isEmpty());
    QCOMPARE(thumbs.requests.value(0).header("user-agent"), QByteArray("Halvora"));
}

void tst_FhGoogleStreetViewApi::silentServiceTimesOut_data()
{
    QTest::addColumn<QString>("kind");
    // Each kind sends its request along a different path in the client, and every one of them
    // needs the time-out.
    for (const char *kind : {"photo-fetch", "listing", "thumbnail", "delete", "token-refresh"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

// A service that takes the request and never answers (or a half-open
// connection) ends the request after the transfer time-out.
void tst_FhGoogleStreetViewApi::silentServiceTimesOut()
{
    QFETCH(QString, kind);
    makeClient();
    // Serves the thumbnail row; the other rows send their request to m_google.
    Server files;
    QVERIFY(m_client->list(*m_google, {photoJson("A", 0, 0, "2024-05-17T10:00:00Z", {}, {}, 0, files.base() + "/a.jpg")}));
    m_google->requests.clear();
    const auto silent = [](const Request &) {
        Reply r = Reply::json(QByteArray("{}"));
        r.fault = Reply::Slow;
        // Far beyond the limits checked below, so an end within 15 seconds can come only from the
        // client's own time-out.
        r.delayMs = 120000;
        return r;
    };
    // Set after the listing above, which needed a real answer.
    m_google->route = silent;
    files.route = silent;
    // The row's one request meets the stall: as short as a request needs
    // to reach the stand-in on a loaded machine.
    QScopedPointer<ShortServiceDeadlines> deadlines(new ShortServiceDeadlines(300));
    QElapsedTimer clock;
    clock.start();
    FhAsyncProgressSPtr handle;
    if (kind == "photo-fetch")
        handle = api()->requestPhoto(QStringLiteral("A"));
    else if (kind == "listing")
        handle = api()->requestPhotoPage(QString());
    else if (kind == "thumbnail")
        handle = api()->requestThumbnail(QStringLiteral("A"));
    else if (kind == "delete")
        handle = api()->deletePhoto(QStringLiteral("A"));
    else {
        // The refresh is started on the OAuth object directly, since the Street View client is not
        // involved in it.
        m_client->oauth->setRefreshToken(QStringLiteral("RT-live"));
        handle = m_client->oauth->refreshAccessToken(false);
    }
    QVERIFY(handle);
    bool ok = true;
    // Kept in a variable so that the shortened deadlines are lifted before a failing check can
    // leave the function.
    const bool ended = finished(handle, &ok, 20000);
    deadlines.reset();
    QVERIFY(ended);
    QVERIFY(!ok);
    QVERIFY(clock.elapsed() < 15000);
    // One request in total over both servers: a timed-out request is not sent again.
    QCOMPARE(m_google->requests.size() + files.requests.size(), 1);
}

void tst_FhGoogleStreetViewApi::download_data()
{
    QTest::addColumn<bool>("onGoogleHost");
    QTest::addColumn<int>("device"); // 0 buffer, 1 cannot open, 2 cannot write
    QTest::addColumn<bool>("success");
    QTest::newRow("google-host-with-token") << true << 0 << true;
    QTest::newRow("foreign-host-no-token") << false << 0 << true;
    QTest::newRow("device-will-not-open") << false << 1 << false;
    QTest::newRow("device-will-not-write") << false << 2 << false;
}

// The same image is served from the API host or a foreign one, and the target is a buffer or a
// device that refuses. The two failing devices use the foreign host.
void tst_FhGoogleStreetViewApi::download()
{
    QFETCH(bool, onGoogleHost);
    QFETCH(int, device);
    QFETCH(bool, success);
    makeClient();
    Server foreign;
    // Large enough that the image is likely to arrive in several pieces, which the client has to
    // put together in order.
    const QByteArray image(200000, 'x');
    auto serveImage = [image](const Request &) {
        Reply r = Reply::json(image);
        r.contentType = "image/jpeg";
        return r;
    };
    foreign.route = serveImage;
    Server &host = onGoogleHost ? *m_google : foreign;
    QJsonObject photo = photoJson("D");
    photo.insert("downloadUrl", host.base() + "/img/D.jpg?sig=1");
    QVERIFY(m_client->list(*m_google, {photo}));
    // Replaced after the listing, because the listing needed JSON and not the image.
    m_google->route = serveImage;
    QBuffer buffer;
    // Device 2 opens and then rejects the bytes; device 1 fails on open().
    RefusingDevice refusing(device == 2);
    // The cast gives both branches of the conditional one pointer type.
    QIODevice *target = device == 0 ? static_cast<QIODevice *>(&buffer) : &refusing;
    QSignalSpy completed(api(), &FhGoogleStreetViewApi::downloadPhotoComplete);
    // The buffer is handed over closed, so opening it is the client's part and a refused open()
    // has to end in a failed handle.
    FhAsyncProgressSPtr handle = api()->downloadPhoto(QStringLiteral("D"), target);
    QCOMPARE(handle->label(), QStringLiteral("Downloading Image"));
    bool ok = !success;
    QVERIFY(finished(handle, &ok));
    QCOMPARE(ok, success);
    QCOMPARE(completed.count(), success ? 1 : 0);
    const Request r = host.requestsTo("/img/D.jpg").value(0);
    // The token goes along only when the download address is on the Google host, here the one the
    // environment points at. Any other host would otherwise receive the user's access token.
    QCOMPARE(r.header("authorization").isEmpty(), !onGoogleHost);
    if (success) {
        QCOMPARE(buffer.data(), image);
        // The maximum is the byte count of the image, so the handle shows real download progress.
        QCOMPARE(handle->maximum(), image.size());
    }
    // No photo has this id, so there is no address to load from and the result is null.
    QVERIFY(!api()->downloadPhoto(QStringLiteral("nope"), &buffer));
}

void tst_FhGoogleStreetViewApi::cancelledSlowDownload()
{
    makeClient();
    QJsonObject photo = photoJson("D");
    photo.insert("downloadUrl", m_google->base() + "/img/D.jpg");
    QVERIFY(m_client->list(*m_google, {photo}));
    // The head and a first chunk come at once, the rest trickles in slowly.
    m_google->route = [](const Request &) {
        // 1000 of the 100000 bytes come at once, enough to move the handle's value while most of
        // the body is still missing.
        Reply r = Reply::json(QByteArray(100000, 'x'));
        r.fault = Reply::Trickle;
        r.firstBytes = 1000;
        r.delayMs = 200;
        return r;
    };
    QBuffer buffer;
    QSignalSpy errors(api(), &FhGoogleStreetViewApi::requestError);
    FhAsyncProgressSPtr handle = api()->downloadPhoto(QStringLiteral("D"), &buffer);
    // The cancellation must hit a running transfer, not a request that has yet to be answered.
    QVERIFY(waitFor([&] { return handle->value() > 0; }));
    handle->setCanceled(true);
    bool ok = true;
    // The limit is short because cancelling has to end the transfer itself instead of waiting for
    // the remaining bytes.
    QVERIFY(finished(handle, &ok, 3000));
    QVERIFY(!ok);
    // A cancellation by the user ends the handle as unsuccessful but is not reported as a service
    // error.
    QCOMPARE(errors.count(), 0);
    QVERIFY(buffer.size() < 100000);
}

void tst_FhGoogleStreetViewApi::deleteSingle()
{
    makeClient();
    QVERIFY(m_client->list(*m_google, {photoJson("A"), photoJson("B")}));
    // The last part of the path is the photo id, so B is refused with 403 and A is deleted.
    m_google->route = [](const Request &r) {
        return r.path.endsWith(QLatin1String("/B")) ? Reply::json(QByteArray("{}"), 403) : Reply::json(QByteArray("{}"));
    };
    QSignalSpy deleted(api(), &FhGoogleStreetViewApi::deletePhotoComplete);
    QSignalSpy errors(api(), &FhGoogleStreetViewApi::requestError);
    bool ok = false;
    QVERIFY(finished(api()->deletePhoto("A"), &ok));
    QVERIFY(ok);
    QVERIFY(finished(api()->deletePhoto("B"), &ok));
    QVERIFY(!ok);
    QCOMPARE(deleted.count(), 1);
    QCOMPARE(errors.count(), 1);
    // The last two requests are the deletions of A and B in that order, so the one before the last
    // is A's.
    QCOMPARE(m_google->requests.at(m_google->requests.size() - 2).method, QByteArray("DELETE"));
    // An id is remembered as deleted only after the service has agreed. Otherwise B would vanish
    // from later listings although it still exists.
    QCOMPARE(api()->deletedIds(), QStringList{"A"});
    QVERIFY(api()->photoById("B"));
}

void tst_FhGoogleStreetViewApi::deleteBatches_data()
{
    QTest::addColumn<QStringList>("refused"); // ids whose status is not OK
    QTest::addColumn<bool>("success");
    QTest::newRow("all-deleted") << QStringList() << true;
    // id7 falls into the second chunk, id5 to id9. Its refusal makes the whole operation
    // unsuccessful, but the third chunk is still sent.
    QTest::newRow("one-refused-stays") << QStringList{"id7"} << false;
}

void tst_FhGoogleStreetViewApi::deleteBatches()
{
    QFETCH(QStringList, refused);
    QFETCH(bool, success);
    makeClient();
    QList<QJsonObject> photos;
    QStringList ids;
    for (int i = 0; i < 12; ++i) {
        ids.append(QStringLiteral("id%1").arg(i));
        photos.append(photoJson(ids.last()));
    }
    QVERIFY(m_client->list(*m_google, photos));
    m_google->requests.clear();
    // The reply holds one status per id in the order of the request. An empty object means
    // success, and a code marks that one photo as refused although the HTTP status is 200.
    m_google->route = [=](const Request &r) {
        QJsonArray statuses;
        for (const QJsonValue &id : r.json().value("photoIds").toArray())
            statuses.append(refused.contains(id.toString())
                                ? QJsonObject{{"code", 7}, {"message", "PERMISSION_DENIED"}}
                                : QJsonObject{});
        return Reply::json(QJsonObject{{"status", statuses}});
    };
    QSignalSpy deleted(api(), &FhGoogleStreetViewApi::deletePhotoComplete);
    // With a null handle the client creates its own, which takes the number of ids as its maximum.
    FhAsyncProgressSPtr handle = api()->deletePhotos(ids, FhAsyncProgressSPtr());
    QCOMPARE(handle->maximum(), 12);
    QCOMPARE(handle->label(), QStringLiteral("Deleting Images"));
    bool ok = !success;
    QVERIFY(finished(handle, &ok));
    QCOMPARE(ok, success);
    // Refused photos count as handled, so the value reaches 12 in both rows and says nothing about
    // success.
    QCOMPARE(handle->value(), 12);
    QCOMPARE(m_google->requests.size(), 3);
    QList<int> sizes;
    for (const Request &r : m_google->requests) {
        QCOMPARE(r.path, QStringLiteral("/v1/photos:batchDelete"));
        QCOMPARE(r.header("content-type"), QByteArray("application/json"));
        sizes.append(int(r.json().value("photoIds").toArray().size()));
    }
    // Deletions go in chunks of five, so 12 ids give 5, 5 and 2.
    QCOMPARE(sizes, (QList<int>{5, 5, 2}));
    // The signal comes once for each photo that was really deleted: 12 times in the first row, 11
    // in the second.
    QCOMPARE(deleted.count(), 12 - int(refused.size()));
    QCOMPARE(api()->photoCount(), int(refused.size()));
    for (const QString &id : refused) {
        // A refused photo stays in the list and is not remembered as deleted, so later listings
        // keep showing it.
        QVERIFY(api()->photoById(id));
        QVERIFY(!api()->deletedIds().contains(id));
    }
}

// Runs on a QCoreApplication, whose event loop drives the timers, the sockets and the waiting gate
// without a display.
QTEST_GUILESS_MAIN(tst_FhGoogleStreetViewApi)
#include "tst_fhgooglestreetviewapi.moc"
