/*
 * Converts a photo's position, heading and level to and from the JSON form of a pose, and brings a
 * heading given to the setter into one turn. toJson leaves out what counts as unset, an altitude
 * not above altitudeFloor or an empty level name, and fromJson turns a missing altitude back into
 * noAltitude. That marker lies below the floor, so an unset altitude survives the round trip.
 */
#include "fhstreetviewpose.h"

#include "fhstreetviewphoto.h"
#include "fhgoogleplacesapi.h"
#include "fhgooglestreetviewapi.h"
#include <QDebug>
#include <QJsonArray>
#include <QUrl>
#include <cmath>

void FhStreetViewPose::setHeading(double v)
{
    // fmod instead of repeated steps: a huge heading would take forever.
    if (!std::isfinite(v)) {
        m_heading = 0.0;
        return;
    }
    double h = std::fmod(v, 360.0);
    // fmod keeps the sign of v: -450 gives -90, which becomes 270 here.
    if (h < 0.0)
        h += 360.0;
    if (h >= 360.0) // -1e-20 + 360 rounds to 360
        h = 0.0;
    m_heading = h;
}

QJsonObject FhStreetViewPose::toJson() const
{
    QJsonObject json;
    json.insert(QStringLiteral("heading"), m_heading);
    if (m_altitude > altitudeFloor)
        json.insert(QStringLiteral("altitude"), m_altitude);
    QJsonObject latLng;
    latLng.insert(QStringLiteral("latitude"), m_latitude);
    latLng.insert(QStringLiteral("longitude"), m_longitude);
    json.insert(QStringLiteral("latLngPair"), latLng);
    if (!m_levelName.isEmpty()) {
        QJsonObject level;
        level.insert(QStringLiteral("number"), m_levelNumber);
        level.insert(QStringLiteral("name"), m_levelName);
        json.insert(QStringLiteral("level"), level);
    }
    return json;
}

bool FhStreetViewPose::fromJson(const QJsonObject &json)
{
    const QJsonValue latLng = json.value(QStringLiteral("latLngPair"));
    // Without a latLngPair object the stored position stays as it was, and so does the level when
    // its key is absent; heading and altitude fall back to their defaults.
    if (latLng.isObject()) {
        m_latitude = latLng.toObject().value(QStringLiteral("latitude")).toDouble(0.0);
        m_longitude = latLng.toObject().value(QStringLiteral("longitude")).toDouble(0.0);
    }
    m_heading = json.value(QStringLiteral("heading")).toDouble(0.0);
    const QJsonValue altitude = json.value(QStringLiteral("altitude"));
    if (altitude.isString() && altitude.toString() == QLatin1String("NaN"))
        m_altitude = noAltitude;
    else
        m_altitude = altitude.toDouble(noAltitude);
    if (json.contains(QStringLiteral("level"))) {
        const QJsonObject level = json.value(QStringLiteral("level")).toObject();
        m_levelNumber = level.value(QStringLiteral("number")).toDouble(0.0);
        m_levelName = level.value(QStringLiteral("name")).toString();
    }
    return true;
}
