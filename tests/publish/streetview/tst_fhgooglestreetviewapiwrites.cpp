// The Street View client's writes against stand-ins on 127.0.0.1: the upload
// road with an upload host of its own and a foreign one, an upload dropped
// part-way through its body, a cancelled upload, creation replies without an
// id, and the single and batch metadata updates with their masks and
// per-photo statuses.

#include "streetviewfixture.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace StandIn;

// Each test sets route handlers on local servers, makes one upload or update through the client,
// and waits for its progress handle. It then compares three views of the outcome: the requests the
// servers recorded, the signals the client emitted, and the photos the client now holds. init()
// builds a new set of servers and a client for each data row, so recorded requests and stored
// photos don't leak between rows. The expected values come from the matching _data() methods.
class tst_FhGoogleStreetViewApiWrites : public QObject
{
    Q_OBJECT
    Environment m_env;
    QTemporaryDir m_dir;
    std::unique_ptr<Server> m_google;
    std::unique_ptr<Server> m_upload;
    std::unique_ptr<Server> m_foreign;
    std::unique_ptr<Client> m_client;
    // Holds the bytes writeFile() last wrote, so a test can compare them with the body the upload
    // server received.
    QByteArray m_jpeg;

    FhGoogleStreetViewApi *api() { return m_client->api.get(); }
    // Fills the file with a repeating pattern and returns its path. Each call overwrites the same
    // upload.jpg, so a test can use only one such file at a time. The local QFile is closed when
    // the method returns, which flushes the data before the caller reopens the path.
    QString writeFile(int size)
    {
        m_jpeg = QByteArray(size, '\0');
        // The bytes step by 7 and wrap at 256: index 36 gives 252 and index 37 gives 259, stored
        // as 3. Since 7 and 256 share no factor, the pattern repeats only after 256 bytes, so
        // shifted or damaged data shows up in the comparison.
        for (int i = 0; i < size; ++i)
            m_jpeg[i] = char(i * 7);
        const QString path = m_dir.filePath(QStringLiteral("upload.jpg"));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(m_jpeg);
        return path;
    }

private slots:
    void init();
    void cleanup();
    void uploadRoad_data();
    void uploadRoad();
    void unreadableFile();
    void cancelledUpload();
    void cancelWhileAnswerAwaited_data();
    void cancelWhileAnswerAwaited();
    void singleUpdate();
    void batchUpdateMask_data();
    void batchUpdateMask();
    void batchUpdateStatuses_data();
    void batchUpdateStatuses();
};

void tst_FhGoogleStreetViewApiWrites::init()
{
    m_env.clear();
    m_google = std::make_unique<Server>();
    m_upload = std::make_unique<Server>();
    m_foreign = std::make_unique<Server>();
    // The servers must exist before this call, and the client is built after it, once the
    // environment points at them. m_foreign is left out on purpose: that is what makes its address
    // a foreign one.
    Environment::pointAt(*m_google, m_upload.get());
    // By default both upload hosts answer with an empty body. A test that needs a late answer
    // replaces this route.
    m_upload->route = [](const Request &) { return Reply::json(QByteArray()); };
    m_foreign->route = m_upload->route;
    m_client = std::make_unique<Client>();
}

void tst_FhGoogleStreetViewApiWrites::cleanup()
{
    // The client goes first, so that it is never left running with its servers already destroyed.
    m_client.reset();
    m_google.reset();
    m_upload.reset();
    m_foreign.reset();
}

// The error text "*" means that one error is expected but its wording is left open. An empty text
// means no error at all. "%foreign%" is a placeholder because Qt Test runs this method before
// init(), when the foreign server of the row doesn't exist yet; uploadRoad() fills in the address.
void tst_FhGoogleStreetViewApiWrites::uploadRoad_data()
{
    QTest::addColumn<QString>("uploadHost"); // "own", "foreign", "none"
    QTest::addColumn<bool>("dropBody");
    QTest::addColumn<QByteArray>("creation");
    QTest::addColumn<int>("creationStatus");
    QTest::addColumn<bool>("openFirst");
    QTest::addColumn<bool>("success");
    QTest::addColumn<QString>("errorMessage");
    const QByteArray created("{\"photoId\":{\"id\":\"NEW\"},\"shareLink\":\"http://share/NEW\"}");
    QTest::newRow("own-upload-host") << "own" << false << created << 200 << false << true << "";
    // The caller may hand over a device that is already open; the outcome must match that of a
    // closed one.
    QTest::newRow("file-already-open") << "own" << false << created << 200 << true << true << "";
    // Every way the road fails is said, once.
    QTest::newRow("foreign-upload-host-is-refused")
        << "foreign" << false << created << 200 << false << false
        << "Street View named an upload address elsewhere, %foreign%; the image was not sent there.";
    QTest::newRow("no-upload-url") << "none" << false << created << 200 << false << false
                                   << "Street View sent an answer that is not the one asked for: it has no "
                                      "\u201cuploadUrl\u201d.";
    QTest::newRow("upload-dropped-mid-body") << "own" << true << created << 200 << false << false << "*";
    // An empty id is treated like a missing photoId and gives the same message, as the next row
    // shows.
    QTest::newRow("creation-without-id") << "own" << false << QByteArray("{\"photoId\":{\"id\":\"\"}}") << 200 << false
                                         << false
                                         << "Street View sent an answer that is not the one asked for: it has no "
                                            "\u201cphotoId\u201d.";
    QTest::newRow("creation-without-photo-id") << "own" << false << QByteArray("{\"shareLink\":\"http://share/NEW\"}")
                                               << 200 << false << false
                                               << "Street View sent an answer that is not the one asked for: it has "
                                                  "no \u201cphotoId\u201d.";
    QTest::newRow("creation-not-json") << "own" << false << QByteArray("<html>") << 200 << false << false
                                       << "Street View sent an answer that is not JSON.";
    QTest::newRow("creation-refused") << "own" << false << QByteArray("{\"error\":{\"code\":400}}") << 400 << false << false << "*";
}

void tst_FhGoogleStreetViewApiWrites::uploadRoad()
{
    QFETCH(QString, uploadHost);
    QFETCH(bool, dropBody);
    QFETCH(QByteArray, creation);
    QFETCH(int, creationStatus);
    QFETCH(bool, openFirst);
    QFETCH(bool, success);
    QFETCH(QString, errorMessage);
    // For "none" the address stays empty, which makes the start route below answer with a bare
    // "{}".
    const QString uploadUrl = uploadHost == QLatin1String("own") ? m_upload->base() + "/media/user/u1/photo/p1"
                              : uploadHost == QLatin1String("foreign") ? m_foreign->base() + "/media/user/u1/photo/p1"
                                                                       : QString();
    // The handler captures copies of the row's values. Any path other than startUpload gets the
    // creation answer, so one route serves both the first and the last step.
    m_google->route = [=](const Request &r) {
        if (r.path == QLatin1String("/v1/photo:startUpload"))
            return uploadUrl.isEmpty() ? Reply::json(QByteArray("{}")) : Reply::json(QJsonObject{{"uploadUrl", uploadUrl}});
        return Reply::json(creation, creationStatus);
    };
    // The connection is cut after 100000 of the 400000 bytes, so the failure falls inside the body
    // and not before or after it.
    if (dropBody)
        m_upload->dropBodyAfter.insert(QStringLiteral("/media/user/u1/photo/p1"), 100000);
    QFile file(writeFile(400000));
    if (openFirst)
        QVERIFY(file.open(QIODevice::ReadOnly));
    FhStreetViewPhotoSPtr photo(new FhStreetViewPhoto(api()));
    photo->pose()->setLatitude(47.07);
    photo->pose()->setLongitude(15.44);
    photo->pose()->setHeading(-90);
    // Both spies are attached before the upload starts, so signals emitted during the
    // uploadPhoto() call are counted too.
    QSignalSpy errors(api(), &FhGoogleStreetViewApi::requestError);
    QSignalSpy complete(api(), &FhGoogleStreetViewApi::uploadPhotoComplete);
    FhAsyncProgressSPtr handle = api()->uploadPhoto(photo, &file);
    // The first label is already set when uploadPhoto() returns, so it is read directly; the
    // connection below collects only the later changes.
    QStringList labels{handle->label()};
    connect(handle.get(), &FhAsyncProgress::labelChanged, this, [&labels](const QString &l) { labels.append(l); });
    // Starts as the opposite of the expected result, so the comparison fails if finished() doesn't
    // write to it.
    bool ok = !success;
    QVERIFY(finished(handle, &ok));
    QCOMPARE(ok, success);
    QCOMPARE(complete.count(), success ? 1 : 0);
    // The photo enters the store only after the whole road has succeeded; a failure at any step
    // leaves the store empty.
    QCOMPARE(bool(api()->photoById(QStringLiteral("NEW"))), success);
    QCOMPARE(api()->photoCount(), success ? 1 : 0);
    // value(0) yields a default Request if none arrived, so a missing request fails the
    // comparisons below instead of reading past the end.
    const Request start = m_google->requestsTo("/v1/photo:startUpload").value(0);
    QCOMPARE(start.method, QByteArray("POST"));
    QVERIFY(start.body.isEmpty());
    QCOMPARE(start.header("authorization"), QByteArray("Bearer AT-live"));
    // The foreign host never sees the image nor the token.
    QCOMPARE(m_foreign->requests.size(), 0);
    QCOMPARE(errors.count(), errorMessage.isEmpty() ? 0 : 1);
    // The server's address is known only at run time, so it is put into the expected message here.
    errorMessage.replace(QLatin1String("%foreign%"), m_foreign->base());
    if (!errorMessage.isEmpty()) {
        // The handle carries it too, for a caller that names the node.
        QCOMPARE(handle->error(), errors.first().at(1).toString());
        if (errorMessage != QLatin1String("*"))
            QCOMPARE(errors.first().at(1).toString(), errorMessage);
    }
    // With a foreign or missing address the road ends before any bytes are sent, so the checks on
    // the upload and creation requests don't apply.
    if (uploadHost != QLatin1String("own")) {
        QCOMPARE(m_upload->requests.size(), 0);
        return;
    }
    const Request bytes = m_upload->requests.value(0);
    QCOMPARE(bytes.header("content-type"), QByteArray("image/jpeg"));
    QCOMPARE(bytes.header("authorization"), QByteArray("Bearer AT-live"));
    // The server did see the request, but only part of its body. The creation step must not
    // follow, since it would refer to an image that never fully arrived.
    if (dropBody) {
        QVERIFY(!bytes.complete);
        QCOMPARE(m_google->requestsTo("/v1/photo").size(), 0);
        return;
    }
    QCOMPARE(bytes.body, m_jpeg);
    const Request create = m_google->requestsTo("/v1/photo").value(0);
    const QJsonObject body = create.json();
    // The creation request hands back the very address that startUpload gave, which ties the new
    // photo to the uploaded bytes.
    QCOMPARE(body.value("uploadReference").toObject().value("uploadUrl").toString(), uploadUrl);
    // The heading was set to -90 and must be sent as the same direction within a full turn: -90 +
    // 360 = 270.
    QCOMPARE(body.value("pose").toObject().value("heading").toDouble(), 270.0);
    // One label for each step: asking for the address, sending the bytes, creating the photo. Rows
    // whose creation fails get here too, because the last label is set before that answer is
    // judged.
    QCOMPARE(labels, QStringList({"Uploading Image", "Uploading Image...", "Adding Image"}));
    // The third signal argument holds the details. For a refused creation they include the request
    // that was sent.
    if (creationStatus != 200)
        QVERIFY(errors.first().at(2).toString().contains(QLatin1String("\n\nRequest:\n{")));
    if (success) {
        QCOMPARE(photo->photoId(), QStringLiteral("NEW"));
        QCOMPARE(complete.first().at(0).toString(), QStringLiteral("NEW"));
        // The handle's range is the file size in bytes, 400000 here.
        QCOMPARE(handle->maximum(), 400000);
        // The new photo has no connections, so it forms a tour of its own, keyed by its id.
        QCOMPARE(api()->tours().keys(), QStringList{"NEW"});
    }
}

// The start step gets a valid address, so the missing file is the only cause of failure. The text
// after the colon is not compared, only the fixed beginning of the message.
void tst_FhGoogleStreetViewApiWrites::unreadableFile()
{
    m_google->route = [this](const Request &) { return Reply::json(QJsonObject{{"uploadUrl", m_upload->base() + "/m"}}); };
    QFile file(m_dir.filePath(QStringLiteral("missing.jpg")));
    QSignalSpy errors(api(), &FhGoogleStreetViewApi::requestError);
    bool ok = true;
    QVERIFY(finished(api()->uploadPhoto(FhStreetViewPhotoSPtr(new FhStreetViewPhoto(api())), &file), &ok));
    QVERIFY(!ok);
    // Said, not ended in silence.
    QCOMPARE(errors.count(), 1);
    QVERIFY2(errors.first().at(1).toString().startsWith(QLatin1String("The image to upload could not be read: ")),
             qPrintable(errors.first().at(1).toString()));
    QCOMPARE(m_upload->requests.size(), 0);
}

void tst_FhGoogleStreetViewApiWrites::cancelledUpload()
{
    m_google->route = [this](const Request &) { return Reply::json(QJsonObject{{"uploadUrl", m_upload->base() + "/m"}}); };
    // At 8 MiB the transfer should still be under way when the cancel arrives.
    QFile file(writeFile(8 * 1024 * 1024));
    QSignalSpy errors(api(), &FhGoogleStreetViewApi::requestError);
    FhAsyncProgressSPtr handle = api()->uploadPhoto(FhStreetViewPhotoSPtr(new FhStreetViewPhoto(api())), &file);
    // The user cancels as soon as the bytes start moving.
    connect(handle.get(), &FhAsyncProgress::labelChanged, this, [handle](const QString &label) {
        // The label with the dots belongs to the step that sends the bytes. The one without them
        // is set earlier, while the address is being asked for, and must not trigger the cancel.
        if (label == QLatin1String("Uploading Image..."))
            handle->setCanceled(true);
    });
    bool ok = true;
    QVERIFY(finished(handle, &ok));
    QVERIFY(!ok);
    // A cancel ends the handle without success but is not reported as an error, and no creation
    // request follows.
    QCOMPARE(errors.count(), 0);
    QCOMPARE(m_google->requestsTo("/v1/photo").size(), 0);
    QCOMPARE(api()->photoCount(), 0);
}

void tst_FhGoogleStreetViewApiWrites::cancelWhileAnswerAwaited_data()
{
    QTest::addColumn<QString>("late"); // the step whose answer comes after two minutes
    QTest::newRow("start-upload") << "start";
    QTest::newRow("bytes-sent-answer-awaited") << "bytes";
    QTest::newRow("creation") << "creation";
}

// Cancel ends the step in flight at once, also when no upload progress is
// left to come; nothing is reported as an error.
void tst_FhGoogleStreetViewApiWrites::cancelWhileAnswerAwaited()
{
    QFETCH(QString, late);
    // Delays an answer by 120 seconds. The test waits 20 seconds at most, so a handle that
    // finishes in time did so because of the cancel and not because the answer came.
    const auto slow = [](Reply reply) {
        reply.fault = Reply::Slow;
        reply.delayMs = 120000;
        return reply;
    };
    m_google->route = [this, late, slow](const Request &r) {
        if (r.path == QLatin1String("/v1/photo:startUpload")) {
            const Reply reply = Reply::json(QJsonObject{{"uploadUrl", m_upload->base() + "/m"}});
            return late == QLatin1String("start") ? slow(reply) : reply;
        }
        const Reply reply = Reply::json(QByteArray("{\"photoId\":{\"id\":\"NEW\"}}"));
        return late == QLatin1String("creation") ? slow(reply) : reply;
    };
    m_upload->route = [late, slow](const Request &) {
        const Reply reply = Reply::json(QByteArray());
        return late == QLatin1String("bytes") ? slow(reply) : reply;
    };
    // A small file, so its bytes are sent quickly and the "bytes" row is left waiting for the
    // answer alone.
    QFile file(writeFile(2000));
    QSignalSpy errors(api(), &FhGoogleStreetViewApi::requestError);
    FhAsyncProgressSPtr handle = api()->uploadPhoto(FhStreetViewPhotoSPtr(new FhStreetViewPhoto(api())), &file);
    QVERIFY(handle);
    // Picks the request, and below the server, that shows the delayed step has begun.
    const QString path = late == QLatin1String("start") ? QStringLiteral("/v1/photo:startUpload")
                         : late == QLatin1String("bytes") ? QStringLiteral("/m")
                                                          : QStringLiteral("/v1/photo");
    Server &server = late == QLatin1String("bytes") ? *m_upload : *m_google;
    // The cancel must come only once the delayed step's request has reached the server; earlier it
    // would test a different step.
    QVERIFY(waitFor([&] { return !server.requestsTo(path).isEmpty(); }));
    QElapsedTimer clock;
    clock.start();
    handle->setCanceled(true);
    bool ok = true;
    QVERIFY(finished(handle, &ok, 20000));
    QVERIFY(!ok);
    QVERIFY(clock.elapsed() < 5000);
    QCOMPARE(errors.count(), 0);
    QCOMPARE(api()->photoCount(), 0);
}

void tst_FhGoogleStreetViewApiWrites::singleUpdate()
{
    QJsonObject stored = photoJson("U", 1, 2, "2024-05-17T10:00:00Z", {"V"});
    QVERIFY(m_client->list(*m_google, {stored, photoJson("V")}));
    // Drops the requests made while listing, so that value(0) below is the update itself.
    m_google->requests.clear();
    m_google->route = [](const Request &) {
        return Reply::json(QJsonObject{{"photoId", QJsonObject{{"id", "U"}}}, {"viewCount", 77}, {"shareLink", "http://share/U"}});
    };
    // An unknown id gives a null handle. It sends nothing either, as the first recorded request
    // below is the one for "U".
    QVERIFY(!api()->updatePhoto(QStringLiteral("unknown"), QStringLiteral("pose.heading")));
    FhAsyncProgressSPtr handle = api()->updatePhoto(QStringLiteral("U"), QStringLiteral("pose.heading,pose.altitude"));
    QCOMPARE(handle->label(), QStringLiteral("Update Metadata"));
    bool ok = false;
    QVERIFY(finished(handle, &ok));
    QVERIFY(ok);
    const Request r = m_google->requests.value(0);
    QCOMPARE(r.method, QByteArray("PUT"));
    QCOMPARE(r.path, QStringLiteral("/v1/photo/U"));
    QCOMPARE(r.item("updateMask"), QStringLiteral("pose.heading,pose.altitude"));
    // The stored connection is in the body although the mask names only pose fields; the mask, not
    // the body, says what is to change.
    QCOMPARE(r.json().value("connections").toArray().size(), 1);
    // The values in the answer are written back to the stored photo.
    QCOMPARE(api()->photoById("U")->viewCount(), 77);
    QCOMPARE(api()->photoById("U")->shareLink(), QStringLiteral("http://share/U"));
}

// An altitude of -100000 is left out of the pose, and its path is cut from the mask:
// "pose.heading,pose.altitude,places" becomes "pose.heading,places". The path stays if it comes
// first in the mask. At -10000 the pose has no altitude either, but the mask is sent whole.
void tst_FhGoogleStreetViewApiWrites::batchUpdateMask_data()
{
    QTest::addColumn<double>("altitude");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<bool>("altitudeInPose");
    QTest::newRow("unknown-altitude-dropped") << -100000.0 << "pose.heading,pose.altitude,places" << "pose.heading,places" << false;
    QTest::newRow("first-path-kept") << -100000.0 << "pose.altitude,places" << "pose.altitude,places" << false;
    QTest::newRow("at-floor-kept-in-mask") << -10000.0 << "pose.heading,pose.altitude" << "pose.heading,pose.altitude" << false;
    QTest::newRow("known-altitude") << 350.0 << "pose.heading,pose.altitude" << "pose.heading,pose.altitude" << true;
}

void tst_FhGoogleStreetViewApiWrites::batchUpdateMask()
{
    QFETCH(double, altitude);
    QFETCH(QString, mask);
    QFETCH(QString, sent);
    QFETCH(bool, altitudeInPose);
    QVERIFY(m_client->list(*m_google, {photoJson("A"), photoJson("B")}));
    // Both photos get the altitude, because the checks below read the pose from the first element
    // and the mask from the second.
    api()->photoById("A")->pose()->setAltitude(altitude);
    api()->photoById("B")->pose()->setAltitude(altitude);
    m_google->requests.clear();
    m_google->route = [](const Request &) { return Reply::json(QByteArray("{\"results\":[{},{}]}")); };
    // The unknown id is skipped without failing the batch: three ids give a maximum of 2 and two
    // elements, with A and B still in order.
    FhAsyncProgressSPtr handle = api()->batchUpdatePhotos({"A", "missing", "B"}, mask);
    QCOMPARE(handle->maximum(), 2);
    bool ok = false;
    QVERIFY(finished(handle, &ok));
    QVERIFY(ok);
    const Request r = m_google->requests.value(0);
    QCOMPARE(r.path, QStringLiteral("/v1/photos:batchUpdate"));
    const QJsonArray elements = r.json().value("updatePhotoRequests").toArray();
    QCOMPARE(elements.size(), 2);
    QCOMPARE(elements.at(0).toObject().value("photo").toObject().value("photoId").toObject().value("id").toString(), QStringLiteral("A"));
    QCOMPARE(elements.at(1).toObject().value("updateMask").toString(), sent);
    QCOMPARE(elements.at(0).toObject().value("photo").toObject().value("pose").toObject().contains("altitude"), altitudeInPose);
    // An empty id list starts nothing and gives a null handle.
    QVERIFY(!api()->batchUpdatePhotos({}, mask));
}

// A result without a status counts as a success, as in "all-ok". An answer with no results at all
// fails the handle but emits no error, so success and error count are separate columns.
void tst_FhGoogleStreetViewApiWrites::batchUpdateStatuses_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("success");
    QTest::addColumn<int>("errorCount");
    QTest::newRow("all-ok") << QByteArray("{\"results\":[{\"status\":{\"code\":0}},{\"photo\":{}}]}") << 200 << true << 0;
    QTest::newRow("one-refused") << QByteArray("{\"results\":[{\"status\":{\"code\":0}},{\"status\":{\"code\":3,\"message\":\"bad pose\"}}]}")
                                 << 200 << false << 1;
    QTest::newRow("no-results") << QByteArray("{}") << 200 << false << 0;
    QTest::newRow("server-error") << QByteArray("{\"error\":{}}") << 500 << false << 1;
}

void tst_FhGoogleStreetViewApiWrites::batchUpdateStatuses()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, status);
    QFETCH(bool, success);
    QFETCH(int, errorCount);
    QVERIFY(m_client->list(*m_google, {photoJson("A"), photoJson("B")}));
    m_google->route = [=](const Request &) { return Reply::json(reply, status); };
    QSignalSpy errors(api(), &FhGoogleStreetViewApi::requestError);
    bool ok = !success;
    QVERIFY(finished(api()->batchUpdatePhotos({"A", "B"}, QStringLiteral("connections")), &ok));
    QCOMPARE(ok, success);
    QCOMPARE(errors.count(), errorCount);
    // The refused result carries no id. The client names the photo by position: the second result
    // belongs to the second id asked for, "B".
    if (errorCount && status == 200)
        QCOMPARE(errors.first().at(2).toString(), QStringLiteral("B: bad pose"));
    // When the whole request fails, the details show the request body, recognised here by its
    // "updatePhotoRequests" key.
    if (errorCount && status != 200)
        QVERIFY(errors.first().at(2).toString().contains(QLatin1String("updatePhotoRequests")));
}

// The tests run with a QCoreApplication and need no display. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_FhGoogleStreetViewApiWrites)
#include "tst_fhgooglestreetviewapiwrites.moc"
