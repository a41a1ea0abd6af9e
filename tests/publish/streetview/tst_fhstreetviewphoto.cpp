// The photo record and its pose: the JSON written for the service, the JSON
// read back (ids that stick, midnight capture times, places and connections,
// thumbnails) and the heading kept in [0, 360).

#include "fhstreetviewphoto.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

#include <limits>

namespace {
// Malformed text gives an empty object and no error, so a typo in a literal shows up only as
// fields that were not read.
QJsonObject parse(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}
// QJsonObject keeps its keys sorted, which makes the bytes repeatable: connections, places, pose,
// whatever order they were inserted in.
QByteArray compact(const QJsonObject &json)
{
    return QJsonDocument(json).toJson(QJsonDocument::Compact);
}
} // namespace

// Each _data method fills the table for the test of the same name. The tests build a fresh photo
// or pose per row, so no value carries over from one row to the next.
class tst_FhStreetViewPhoto : public QObject
{
    Q_OBJECT
private slots:
    void writtenJson_data();
    void writtenJson();
    void heading_data();
    void heading();
    void captureTime_data();
    void captureTime();
    void placesAndConnections_data();
    void placesAndConnections();
    void poseRead_data();
    void poseRead();
    void idAndThumbnailStick();
};

void tst_FhStreetViewPhoto::writtenJson_data()
{
    QTest::addColumn<double>("altitude");
    QTest::addColumn<QString>("levelName");
    QTest::addColumn<QStringList>("places");
    QTest::addColumn<QStringList>("connections");
    QTest::addColumn<QByteArray>("expected");
    // The empty lists are written as [] while photo id, capture time, altitude and level are left
    // out. The altitude -100000 is also what the poseRead rows expect when no usable altitude was
    // read.
    QTest::newRow("new-record") << -100000.0 << QString() << QStringList() << QStringList()
        << QByteArray("{\"connections\":[],\"places\":[],\"pose\":{\"heading\":0,\"latLngPair\":{\"latitude\":0,\"longitude\":0}}}");
    // The limit is exclusive: -10000 is dropped like -100000, and -9999.5 in the next row is the
    // first value here to be written.
    QTest::newRow("altitude-at-floor-left-out") << -10000.0 << QString() << QStringList() << QStringList()
        << QByteArray("{\"connections\":[],\"places\":[],\"pose\":{\"heading\":0,\"latLngPair\":{\"latitude\":0,\"longitude\":0}}}");
    QTest::newRow("altitude-above-floor-written") << -9999.5 << QString() << QStringList() << QStringList()
        << QByteArray("{\"connections\":[],\"places\":[],\"pose\":{\"altitude\":-9999.5,\"heading\":0,\"latLngPair\":{\"latitude\":0,\"longitude\":0}}}");
    // The name decides whether a level is written at all. Number 0 is a valid floor and must not
    // be taken for a missing level.
    QTest::newRow("level-name-1-number-0") << -100000.0 << QStringLiteral("1") << QStringList() << QStringList()
        << QByteArray("{\"connections\":[],\"places\":[],\"pose\":{\"heading\":0,\"latLngPair\":{\"latitude\":0,\"longitude\":0},\"level\":{\"name\":\"1\",\"number\":0}}}");
    // Both lists are deliberately out of alphabetical order, so sorting them on the way out would
    // fail this row.
    QTest::newRow("places-and-connections-in-order") << -100000.0 << QString() << QStringList{"P2", "P1"} << QStringList{"B", "A"}
        << QByteArray("{\"connections\":[{\"target\":{\"id\":\"B\"}},{\"target\":{\"id\":\"A\"}}],\"places\":[{\"placeId\":\"P2\"},{\"placeId\":\"P1\"}],"
                      "\"pose\":{\"heading\":0,\"latLngPair\":{\"latitude\":0,\"longitude\":0}}}");
}

void tst_FhStreetViewPhoto::writtenJson()
{
    QFETCH(double, altitude);
    QFETCH(QString, levelName);
    QFETCH(QStringList, places);
    QFETCH(QStringList, connections);
    QFETCH(QByteArray, expected);
    FhStreetViewPhoto photo(nullptr);
    photo.pose()->setAltitude(altitude);
    photo.pose()->setLevelName(levelName);
    photo.setPlaceIds(places);
    photo.setConnections(connections);
    QCOMPARE(compact(photo.toJson()), expected);
}

void tst_FhStreetViewPhoto::heading_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("stored");
    QTest::newRow("minus-10") << -10.0 << 350.0;
    QTest::newRow("360-is-0") << 360.0 << 0.0;
    // Two full turns come off: 725 - 720 = 5.
    QTest::newRow("725-is-5") << 725.0 << 5.0;
    QTest::newRow("minus-720-is-0") << -720.0 << 0.0;
    // At this size subtracting 360 changes nothing in a double, so a loop that steps down by 360
    // would never finish; the remainder has to be computed in one go.
    QTest::newRow("huge-ends") << 1e300 << std::fmod(1e300, 360.0);
    // A remainder of NaN or infinity is NaN again, so both need a case of their own to end as 0.
    QTest::newRow("nan-is-0") << std::numeric_limits<double>::quiet_NaN() << 0.0;
    QTest::newRow("inf-is-0") << -std::numeric_limits<double>::infinity() << 0.0;
    // Adding 360 to -1e-20 rounds to exactly 360.0, which lies outside the range, so the result
    // has to go back to 0.
    QTest::newRow("tiny-negative-stays-below-360") << -1e-20 << 0.0;
}

void tst_FhStreetViewPhoto::heading()
{
    QFETCH(double, value);
    QFETCH(double, stored);
    FhStreetViewPose pose;
    pose.setHeading(value);
    QCOMPARE(pose.heading(), stored);
    // QCOMPARE grants doubles a small relative difference, so the range with its excluded upper
    // end is checked exactly.
    QVERIFY(pose.heading() >= 0.0 && pose.heading() < 360.0);
}

void tst_FhStreetViewPhoto::captureTime_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("read");
    QTest::addColumn<QString>("expected");
    // A time of exactly 00:00:00 is treated as a date without time of day, so it must not wipe out
    // the 14:03:22 already held.
    QTest::newRow("midnight-keeps-stored-time")
        << "2024-05-17T14:03:22Z" << "2024-05-17T00:00:00Z" << "2024-05-17T14:03:22Z";
    // With nothing stored, midnight is still better than no time and is taken as it is.
    QTest::newRow("midnight-into-empty-record") << "" << "2024-05-17T00:00:00Z" << "2024-05-17T00:00:00Z";
    QTest::newRow("one-second-after-midnight-replaces")
        << "2024-05-17T14:03:22Z" << "2024-05-17T00:00:01Z" << "2024-05-17T00:00:01Z";
    // Text that is not an ISO date is ignored; the stored time is not replaced by an invalid one.
    QTest::newRow("invalid-text-keeps") << "2024-05-17T14:03:22Z" << "yesterday" << "2024-05-17T14:03:22Z";
}

void tst_FhStreetViewPhoto::captureTime()
{
    QFETCH(QString, stored);
    QFETCH(QString, read);
    QFETCH(QString, expected);
    FhStreetViewPhoto photo(nullptr);
    // Skipped for the empty text, so that row starts from a record whose capture time was never
    // set.
    if (!stored.isEmpty())
        photo.setCaptureTime(QDateTime::fromString(stored, Qt::ISODate));
    photo.fromJson(QJsonObject{{"captureTime", read}});
    QCOMPARE(photo.captureTime(), QDateTime::fromString(expected, Qt::ISODate));
}

void tst_FhStreetViewPhoto::placesAndConnections_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QStringList>("placeIds");
    QTest::addColumn<QStringList>("placeNames");
    QTest::addColumn<QStringList>("connections");
    // Same value as the connection seeded in the test, so a row expecting it says that the
    // connections were left alone.
    const QStringList before{"OLD"};
    // The first place has a name but no id, the second an id but no name. Each list takes what it
    // finds, so equal indexes in placeIds and placeNames need not mean the same place.
    QTest::newRow("ids-and-names-do-not-pair")
        << QByteArray("{\"places\":[{\"placeId\":\"\",\"name\":\"Zoo\"},{\"placeId\":\"P2\"}]}")
        << QStringList{"P2"} << QStringList{"Zoo"} << before;
    // The second B is dropped and the entry without a target is skipped. The JSON has no places,
    // so OLDP stays.
    QTest::newRow("duplicate-and-missing-targets")
        << QByteArray("{\"connections\":[{\"target\":{\"id\":\"B\"}},{\"target\":{\"id\":\"B\"}},{}]}")
        << QStringList{"OLDP"} << QStringList() << QStringList{"B"};
    // With thumbnail, capture time and places all present the answer counts as complete, and
    // absent connections then mean that the photo has none.
    QTest::newRow("complete-with-places-no-connections-clears")
        << QByteArray("{\"thumbnailUrl\":\"http://x/t.jpg\",\"captureTime\":\"2024-05-17T10:00:00Z\",\"places\":[{\"placeId\":\"P1\",\"name\":\"Park\"}]}")
        << QStringList{"P1"} << QStringList{"Park"} << QStringList();
    // Without places the same answer is not complete, so neither the places nor the connections
    // are cleared.
    QTest::newRow("complete-without-places-keeps")
        << QByteArray("{\"thumbnailUrl\":\"http://x/t.jpg\",\"captureTime\":\"2024-05-17T10:00:00Z\"}")
        << QStringList{"OLDP"} << QStringList() << before;
    // What is present is still taken from a partial answer: P1 replaces OLDP, but the absent
    // connections prove nothing and stay.
    QTest::newRow("incomplete-with-places-keeps-connections")
        << QByteArray("{\"places\":[{\"placeId\":\"P1\"}]}") << QStringList{"P1"} << QStringList() << before;
}

void tst_FhStreetViewPhoto::placesAndConnections()
{
    QFETCH(QByteArray, json);
    QFETCH(QStringList, placeIds);
    QFETCH(QStringList, placeNames);
    QFETCH(QStringList, connections);
    FhStreetViewPhoto photo(nullptr);
    photo.setPlaceIds({"OLDP"});
    photo.setConnections({"OLD"});
    QVERIFY(photo.fromJson(QJsonDocument::fromJson(json).object()));
    QCOMPARE(photo.placeIds(), placeIds);
    QCOMPARE(photo.placeNames(), placeNames);
    QCOMPARE(photo.connections(), connections);
    // A partial answer is enough to mark the photo as listed; no row here even has a photo id.
    QVERIFY(photo.isListed());
}

void tst_FhStreetViewPhoto::poseRead_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("heading");
    QTest::addColumn<double>("altitude");
    QTest::addColumn<QString>("levelName");
    // An altitude sent as the text NaN resets the stored 10 to -100000, while the absent
    // latLngPair and level keep their old values.
    QTest::newRow("nan-altitude") << QByteArray("{\"heading\":12,\"altitude\":\"NaN\"}") << 5.0 << 12.0 << -100000.0 << "L";
    // Unlike latitude and level, a missing heading does not keep the old 90 but becomes 0.
    QTest::newRow("no-heading-resets") << QByteArray("{\"altitude\":300}") << 5.0 << 0.0 << 300.0 << "L";
    // Reading does not wrap the heading as setHeading does: 400 stays 400. A level without a name
    // empties the old name, and the absent altitude goes back to -100000.
    QTest::newRow("latlng-and-level")
        << QByteArray("{\"latLngPair\":{\"latitude\":47.5,\"longitude\":15},\"heading\":400,\"level\":{\"number\":1.5}}")
        << 47.5 << 400.0 << -100000.0 << "";
}

void tst_FhStreetViewPhoto::poseRead()
{
    QFETCH(QByteArray, json);
    QFETCH(double, latitude);
    QFETCH(double, heading);
    QFETCH(double, altitude);
    QFETCH(QString, levelName);
    FhStreetViewPose pose;
    // The seeds differ from the reset values 0, -100000 and the empty name, so a kept field can be
    // told from a reset one.
    pose.setLatitude(5.0);
    pose.setHeading(90);
    pose.setAltitude(10);
    pose.setLevelName(QStringLiteral("L"));
    pose.fromJson(QJsonDocument::fromJson(json).object());
    QCOMPARE(pose.latitude(), latitude);
    QCOMPARE(pose.heading(), heading);
    QCOMPARE(pose.altitude(), altitude);
    QCOMPARE(pose.levelName(), levelName);
}

void tst_FhStreetViewPhoto::idAndThumbnailStick()
{
    FhStreetViewPhoto photo(nullptr);
    photo.fromJson(parse("{\"photoId\":{\"id\":\"A\"},\"thumbnailUrl\":\"http://h/p/thumb%201.jpg?sz=1\"}"));
    QCOMPARE(photo.photoId(), QStringLiteral("A"));
    // The name is the last part of the URL path, with %20 decoded and the query cut off.
    QCOMPARE(photo.thumbnailFileName(), QStringLiteral("thumb 1.jpg"));
    photo.setThumbnailData("bytes");
    // Host, folder and query differ but the file name is the same, so this counts as the same
    // thumbnail: the old URL and the loaded bytes stay. The id B is ignored because the record
    // already has one.
    photo.fromJson(parse("{\"photoId\":{\"id\":\"B\"},\"thumbnailUrl\":\"http://other/q/thumb%201.jpg?sz=2\"}"));
    QCOMPARE(photo.photoId(), QStringLiteral("A"));
    QCOMPARE(photo.thumbnailUrl(), QStringLiteral("http://h/p/thumb%201.jpg?sz=1"));
    QCOMPARE(photo.thumbnailData(), QByteArray("bytes"));
    // A new file name means another picture, so the URL is replaced and the bytes are dropped, to
    // null and not just to empty.
    photo.fromJson(parse("{\"thumbnailUrl\":\"http://h/p/thumb2.jpg\"}"));
    QVERIFY(photo.thumbnailData().isNull());
    QCOMPARE(photo.thumbnailUrl(), QStringLiteral("http://h/p/thumb2.jpg"));

    FhStreetViewPhoto empty(nullptr);
    empty.fromJson(QJsonObject());
    // Reading an answer without an id leaves the id empty but not null, a difference that == on
    // QString would hide.
    QVERIFY(!empty.photoId().isNull());
    QVERIFY(empty.photoId().isEmpty());
}

QTEST_GUILESS_MAIN(tst_FhStreetViewPhoto)
#include "tst_fhstreetviewphoto.moc"
