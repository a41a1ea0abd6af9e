// The photo store's tours (photos linked by connections, merged by one
// shared place), view totals and the lookup by position and capture time.

#include "streetviewfixture.h"

#include <QtTest>

using namespace StandIn;

using Tours = QMap<QString, QStringList>;
// Registers the type with Qt's meta-type system, through which addColumn() and QFETCH pass the
// values of a row.
Q_DECLARE_METATYPE(Tours)
using Photos = QList<QJsonObject>;
Q_DECLARE_METATYPE(Photos)
using Views = QMap<QString, int>;

// Photos reach the store the way they do in use: the local server lists them as JSON and the
// client reads them in. The tests then ask the client for tours, view totals or a matching photo
// id. Each row starts with a new server and client, so the store is empty at first.
class tst_FhPhotoStore : public QObject
{
    Q_OBJECT
    Environment m_env;
    std::unique_ptr<Server> m_google;
    std::unique_ptr<Client> m_client;

private slots:
    void init()
    {
        m_env.clear();
        m_google = std::make_unique<Server>();
        Environment::pointAt(*m_google);
        m_client = std::make_unique<Client>();
    }
    void cleanup()
    {
        // The client is destroyed before the server it talks to.
        m_client.reset();
        m_google.reset();
    }
    void tours_data();
    void tours();
    void findPhotoId_data();
    void findPhotoId();
    void midnightOnlyForThatPhoto();
    void clearEmptiesTours();
};

// The arguments of photoJson() are id, latitude, longitude, capture time, connections, places and
// views. A tour is keyed by its earliest photo, whatever the listing order or the direction of the
// link: B is listed first, but A was taken at t1, so the key is "A" with 3 + 5 = 8 views.
void tst_FhPhotoStore::tours_data()
{
    QTest::addColumn<Photos>("photos");
    QTest::addColumn<Tours>("expected");
    QTest::addColumn<Views>("views");
    QTest::addColumn<int>("total");
    const QString t1 = QStringLiteral("2024-05-17T10:00:00Z");
    const QString t2 = QStringLiteral("2024-05-17T11:00:00Z");
    const QString t3 = QStringLiteral("2024-05-17T12:00:00Z");
    const QString t4 = QStringLiteral("2024-05-17T13:00:00Z");
    QTest::newRow("empty") << Photos() << Tours() << Views() << 0;
    QTest::newRow("a-before-b-a-names-b")
        << Photos{photoJson("B", 0, 0, t2, {}, {}, 5), photoJson("A", 0, 0, t1, {"B"}, {}, 3)}
        << Tours{{"A", {"A", "B"}}} << Views{{"A", 8}} << 8;
    QTest::newRow("b-names-a-still-keyed-by-earliest")
        << Photos{photoJson("B", 0, 0, t2, {"A"}, {}, 5), photoJson("A", 0, 0, t1, {}, {}, 3)}
        << Tours{{"A", {"A", "B"}}} << Views{{"A", 8}} << 8;
    QTest::newRow("unknown-target-left-out")
        << Photos{photoJson("A", 0, 0, t1, {"GONE", "B"}, {}, 1), photoJson("B", 0, 0, t2, {}, {}, 1)}
        << Tours{{"A", {"A", "B"}}} << Views{{"A", 2}} << 2;
    // A photo on its own is still a tour, but its list is empty and doesn't name the photo itself.
    QTest::newRow("single-photo-empty-list")
        << Photos{photoJson("S", 0, 0, t1, {}, {}, 7)} << Tours{{"S", {}}} << Views{{"S", 7}} << 7;
    // A-B and C-D are separate chains that share place P. D names no place and joins through its
    // link with C. The views are 1, 2, 4 and 8, so a photo left out or counted twice changes the
    // sum of 15.
    QTest::newRow("one-shared-place-merges")
        << Photos{photoJson("A", 0, 0, t1, {"B"}, {"P"}, 1), photoJson("B", 0, 0, t2, {}, {"P"}, 2),
                  photoJson("C", 0, 0, t3, {"D"}, {"P"}, 4), photoJson("D", 0, 0, t4, {}, {}, 8)}
        << Tours{{"A", {"A", "B", "C", "D"}}} << Views{{"A", 15}} << 15;
    // A and B are linked but name different places, so their tour has no single place and C stays
    // apart, even though it shares P with A.
    QTest::newRow("two-places-not-merged")
        << Photos{photoJson("A", 0, 0, t1, {"B"}, {"P"}, 1), photoJson("B", 0, 0, t2, {}, {"Q"}, 2),
                  photoJson("C", 0, 0, t3, {}, {"P"}, 4)}
        << Tours{{"A", {"A", "B"}}, {"C", {}}} << Views{{"A", 3}, {"C", 4}} << 7;
    QTest::newRow("photo-with-two-places-not-merged")
        << Photos{photoJson("A", 0, 0, t1, {}, {"P", "Q"}, 1), photoJson("C", 0, 0, t3, {}, {"P"}, 4)}
        << Tours{{"A", {}}, {"C", {}}} << Views{{"A", 1}, {"C", 4}} << 5;
}

void tst_FhPhotoStore::tours()
{
    QFETCH(Photos, photos);
    QFETCH(Tours, expected);
    QFETCH(Views, views);
    QFETCH(int, total);
    // An empty store is reached through a refused page: the 404 must leave no tours behind, and
    // the handle must still finish.
    if (photos.isEmpty()) {
        m_google->route = [](const Request &) { return Reply::json(QByteArray("{\"error\":{\"code\":404}}"), 404); };
        FhAsyncProgressSPtr handle = m_client->api->requestPhotoPage(QString());
        QVERIFY(waitFor([&] { return handle->isFinished(); }));
    } else {
        QVERIFY(m_client->list(*m_google, photos));
    }
    QCOMPARE(m_client->api->tours(), expected);
    for (auto it = views.cbegin(); it != views.cend(); ++it) {
        QCOMPARE(m_client->api->tourViews(it.key()), it.value());
        QCOMPARE(m_client->api->photoById(it.key())->tourViews(), it.value());
    }
    // No row has a tour keyed by "B", so the answer is 0 even where B is a member of A's tour.
    QCOMPARE(m_client->api->tourViews(QStringLiteral("B")), 0);
    QCOMPARE(m_client->api->totalViews(), total);
}

// The time window is lopsided: a photo taken 13 hours before the given time is missed, while one
// taken two days after it is found. In position, an offset of 2e-5 degrees matches and 4e-5
// doesn't.
void tst_FhPhotoStore::findPhotoId_data()
{
    QTest::addColumn<Photos>("photos");
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("expected");
    const double lat = 47.0, lng = 15.0;
    const QString given = QStringLiteral("2024-05-17T12:00:00Z");
    QTest::newRow("2e-5-and-one-hour-found")
        << Photos{photoJson("N", lat + 2e-5, lng + 2e-5, "2024-05-17T11:00:00Z")} << given << "N";
    QTest::newRow("4e-5-missed") << Photos{photoJson("F", lat + 4e-5, lng, "2024-05-17T11:00:00Z")} << given << "";
    QTest::newRow("13-hours-before-missed") << Photos{photoJson("E", lat, lng, "2024-05-16T23:00:00Z")} << given << "";
    QTest::newRow("two-days-after-found") << Photos{photoJson("L", lat, lng, "2024-05-19T12:00:00Z")} << given << "L";
    QTest::newRow("nearest-wins")
        << Photos{photoJson("FAR", lat + 2e-5, lng, "2024-05-17T11:00:00Z"), photoJson("NEAR", lat + 1e-5, lng, "2024-05-17T11:00:00Z")}
        << given << "NEAR";
    // Both photos are 1e-5 degrees away, so the id decides: "A1" sorts before "Z9", although it is
    // listed second.
    QTest::newRow("tie-first-id")
        << Photos{photoJson("Z9", lat + 1e-5, lng, "2024-05-17T11:00:00Z"), photoJson("A1", lat - 1e-5, lng, "2024-05-17T11:00:00Z")}
        << given << "A1";
    // A capture time of exactly midnight is matched by day. This photo lies 23.5 hours before the
    // given time, which would otherwise be too far back.
    QTest::newRow("date-only-photo-matches-day")
        << Photos{photoJson("D", lat, lng, "2024-05-17T00:00:00Z")} << "2024-05-17T23:30:00Z" << "D";
}

void tst_FhPhotoStore::findPhotoId()
{
    QFETCH(Photos, photos);
    QFETCH(QString, given);
    QFETCH(QString, expected);
    QVERIFY(m_client->list(*m_google, photos));
    // The position equals lat and lng in the data rows, so their offsets are the distances being
    // tested.
    QCOMPARE(m_client->api->findPhotoId(47.0, 15.0, QDateTime::fromString(given, Qt::ISODate)), expected);
}

void tst_FhPhotoStore::midnightOnlyForThatPhoto()
{
    // Date-only photos far away must not move the given time for the
    // photo that is really nearby but was taken 13 hours before.
    Photos photos;
    for (int i = 0; i < 20; ++i)
        photos.append(photoJson(QStringLiteral("M%1").arg(i), 10.0 + i, 10.0, "2024-05-17T00:00:00Z"));
    // Taken at 21:00, 13 hours before the given 10:00, so it must be missed. If the midnight
    // photos moved the given time to 00:00, the gap would shrink to 3 hours and this photo would
    // wrongly match.
    photos.append(photoJson("NEAR", 47.0, 15.0, "2024-05-16T21:00:00Z"));
    QVERIFY(m_client->list(*m_google, photos));
    QCOMPARE(m_client->api->findPhotoId(47.0, 15.0, QDateTime::fromString("2024-05-17T10:00:00Z", Qt::ISODate)), QString());
}

void tst_FhPhotoStore::clearEmptiesTours()
{
    QVERIFY(m_client->list(*m_google, {photoJson("A", 0, 0, "2024-05-17T10:00:00Z", {}, {}, 3)}));
    // Attached after the listing, so only the signal from clearPhotos() is counted.
    QSignalSpy changed(m_client->api.get(), &FhGoogleStreetViewApi::photoListChanged);
    m_client->api->clearPhotos();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(m_client->api->photoCount(), 0);
    QVERIFY(m_client->api->tours().isEmpty());
    QCOMPARE(m_client->api->totalViews(), 0);
}

QTEST_GUILESS_MAIN(tst_FhPhotoStore)
#include "tst_fhphotostore.moc"
