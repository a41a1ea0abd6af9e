/*
 * Keeps one photo record in step with the JSON of the service. Reading merges into the stored
 * state: a field absent from the answer mostly keeps its old value, so short answers do not wipe
 * what a fuller one brought. Writing covers just the pose, the places and the connections.
 * Thumbnail bytes arrive separately through a setter and are dropped here once the answer names a
 * different image.
 */
#include "fhstreetviewphoto.h"

#include "fhgoogleplacesapi.h"
#include "fhgooglestreetviewapi.h"

#include <QDebug>
#include <QJsonArray>
#include <QUrl>

#include <cmath>

FhStreetViewPhoto::FhStreetViewPhoto(FhGoogleStreetViewApi *client)
    : QObject(nullptr)
    , m_pose(new FhStreetViewPose)
    , m_client(client)
{
}

FhStreetViewPhoto::~FhStreetViewPhoto() = default;

QString FhStreetViewPhoto::firstPlaceName() const
{
    return m_placeNames.isEmpty() ? QString() : m_placeNames.first();
}

// Decodes the stored bytes on each call, so a caller that paints often should keep the result. The
// image is null when nothing is loaded or the bytes cannot be decoded.
QImage FhStreetViewPhoto::thumbnail() const
{
    if (m_thumbnailData.isEmpty())
        return QImage();
    return QImage::fromData(m_thumbnailData);
}

QString FhStreetViewPhoto::urlFileName(const QString &url)
{
    return QUrl(url).fileName(QUrl::FullyDecoded);
}

// Not a full copy of the record: id, URLs and times are left out, and places are written by id
// without their names. Empty lists are written as empty arrays.
QJsonObject FhStreetViewPhoto::toJson() const
{
    QJsonObject json;
    json.insert(QStringLiteral("pose"), m_pose->toJson());
    QJsonArray places;
    for (const QString &id : m_placeIds)
        places.append(QJsonObject{{QStringLiteral("placeId"), id}});
    json.insert(QStringLiteral("places"), places);
    QJsonArray connections;
    for (const QString &id : m_connections)
        connections.append(QJsonObject{{QStringLiteral("target"), QJsonObject{{QStringLiteral("id"), id}}}});
    json.insert(QStringLiteral("connections"), connections);
    return json;
}

bool FhStreetViewPhoto::fromJson(const QJsonObject &json)
{
    // Stays true only when the answer has a thumbnail URL and a valid capture time. Only then does
    // a missing "connections" beside "places" mean that there are none; otherwise the stored
    // connections are kept.
    bool complete = true;
    m_listed = true;

    const QString id = json.value(QStringLiteral("photoId")).toObject().value(QStringLiteral("id")).toString();
    // Null means that no id has been set yet. An answer without an id stores an empty, non-null
    // string, which counts as set from then on. A differing id is only logged, and the other
    // fields are still taken over.
    if (m_photoId.isNull())
        m_photoId = id.isNull() ? QStringLiteral("") : id;
    else if (id != m_photoId)
        qDebug() << "PhotoId missmatch!" << m_photoId << id;

    if (json.contains(QStringLiteral("thumbnailUrl"))) {
        const QString url = json.value(QStringLiteral("thumbnailUrl")).toString();
        // Only the last path segment decides whether the image changed: "a/p1.jpg?k=1" and
        // "a/p1.jpg?k=2" are both "p1.jpg", so bytes already loaded are kept.
        const QString name = urlFileName(url);
        if (name != urlFileName(m_thumbnailUrl)) {
            m_thumbnailData = QByteArray();
            m_thumbnailUrl = url;
            m_thumbnailFileName = name;
        }
    } else {
        complete = false;
    }
    if (json.contains(QStringLiteral("downloadUrl")))
        m_downloadUrl = json.value(QStringLiteral("downloadUrl")).toString();
    if (json.contains(QStringLiteral("shareLink")))
        m_shareLink = json.value(QStringLiteral("shareLink")).toString();

    if (json.contains(QStringLiteral("captureTime"))) {
        const QString text = json.value(QStringLiteral("captureTime")).toString();
        const QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
        // With 14:30 stored, a text ending in "T00:00:00Z" changes nothing; with no valid time
        // stored, the same text is accepted.
        if (!time.isValid()) {
            complete = false;
        } else if (!(m_captureTime.isValid() && text.endsWith(QLatin1String("T00:00:00Z")))) {
            // A midnight value is a date without a time; a stored time of day wins.
            m_captureTime = time;
        }
    } else {
        complete = false;
    }

    const QJsonValue pose = json.value(QStringLiteral("pose"));
    // The pose object is updated in place, so whoever holds the pointer from pose() sees the new
    // values.
    if (pose.isObject())
        m_pose->fromJson(pose.toObject());

    if (json.contains(QStringLiteral("mapsPublishStatus")))
        m_mapsPublishStatus = json.value(QStringLiteral("mapsPublishStatus")).toVariant().toString();
    if (json.contains(QStringLiteral("uploadTime")))
        m_uploadTime = QDateTime::fromString(json.value(QStringLiteral("uploadTime")).toString(), Qt::ISODateWithMs);
    // The detour through QVariant reads the count both as a number and as a numeric string.
    if (json.contains(QStringLiteral("viewCount")))
        m_viewCount = json.value(QStringLiteral("viewCount")).toVariant().toInt();

    if (json.contains(QStringLiteral("places"))) {
        const QJsonValue places = json.value(QStringLiteral("places"));
        if (places.isArray()) {
            // Ids and names are collected independently, so their indexes need not match: if the
            // first of two places has no name, there are two ids and one name, and name 0 belongs
            // to the second place.
            m_placeIds.clear();
            m_placeNames.clear();
            // The client is a plain pointer that may be null but must otherwise still be alive
            // here. Names found below are passed on to its places API along with their ids.
            QSharedPointer<FhGooglePlacesApi> placesApi = m_client ? m_client->placesApi() : nullptr;
            for (const QJsonValue &v : places.toArray()) {
                const QJsonObject place = v.toObject();
                const QString placeId = place.value(QStringLiteral("placeId")).toString();
                const QString name = place.value(QStringLiteral("name")).toString();
                if (!placeId.isEmpty())
                    m_placeIds.append(placeId);
                if (!placeId.isEmpty() && !name.isEmpty() && placesApi)
                    placesApi->placeWithName(placeId, name);
                if (!name.isEmpty())
                    m_placeNames.append(name);
            }
        }
        // The service leaves out "connections" when a photo has none.
        if (complete)
            m_connections.clear();
    }

    const QJsonValue connections = json.value(QStringLiteral("connections"));
    // An array replaces the stored list even in an incomplete answer, and an empty one clears it.
    // Of repeated targets the first keeps its position.
    if (connections.isArray()) {
        m_connections.clear();
        for (const QJsonValue &v : connections.toArray()) {
            const QString target = v.toObject().value(QStringLiteral("target")).toObject().value(QStringLiteral("id")).toString();
            if (!target.isEmpty())
                m_connections.append(target);
        }
        m_connections.removeDuplicates();
    }
    // Missing fields are not treated as an error, so the result is true for any object.
    return true;
}
