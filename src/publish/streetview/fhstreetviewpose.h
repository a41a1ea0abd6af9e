#pragma once
// FhStreetViewPose: the position and heading of one Street View photo (see
// fhstreetviewphoto.h).

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QJsonObject>
#include <QObject>
#include <QSharedPointer>
#include <QStringList>

class FhStreetViewPose;

class FhStreetViewPose
{
public:
    // Altitudes not above this are left out of the JSON.
    static constexpr double altitudeFloor = -10000.0;
    static constexpr double noAltitude = -100000.0;

    double latitude() const { return m_latitude; }
    void setLatitude(double v) { m_latitude = v; }
    double longitude() const { return m_longitude; }
    void setLongitude(double v) { m_longitude = v; }
    double altitude() const { return m_altitude; }
    void setAltitude(double v) { m_altitude = v; }
    double heading() const { return m_heading; }
    // Kept in [0, 360); a value that is not finite stores 0.
    void setHeading(double v);
    double levelNumber() const { return m_levelNumber; }
    void setLevelNumber(double v) { m_levelNumber = v; }
    QString levelName() const { return m_levelName; }
    void setLevelName(const QString &v) { m_levelName = v; }

    QJsonObject toJson() const;
    bool fromJson(const QJsonObject &json);

private:
    double m_latitude = 0.0;
    double m_longitude = 0.0;
    double m_altitude = noAltitude;
    double m_heading = 0.0;
    double m_levelNumber = 0.0;
    QString m_levelName;
};
