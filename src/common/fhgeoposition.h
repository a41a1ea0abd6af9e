#pragma once
// A geographic position: latitude and longitude in degrees, altitude in
// metres. Altitudes of -10000 or below mean "not known"; computed positions
// carry -1000000. Distances on a sphere of radius 6371 km.

#include <QString>

class FhGeoPosition
{
public:
    static constexpr double earthRadiusKm = 6371.0;
    static constexpr double unknownAltitude = -1000000.0;

    FhGeoPosition() = default;
    FhGeoPosition(double latitude, double longitude, double altitude);

    double latitude() const { return m_latitude; }
    double longitude() const { return m_longitude; }
    double altitude() const { return m_altitude; }
    // False for altitudes of -10000 or below.
    bool hasAltitude() const;

    // Fixed notation with 8 decimals.
    QString latitudeText() const;
    QString longitudeText() const;

    // Great-circle (haversine) distance in km.
    double distanceTo(const FhGeoPosition &other) const;
    // Distance in km including the altitude difference; the surface distance
    // when either altitude is unknown.
    double distance3dTo(const FhGeoPosition &other) const;
    // Initial compass bearing in degrees, in (-180, 180].
    double bearingTo(const FhGeoPosition &other) const;
    // Position reached along the great circle; the longitude is not wrapped.
    FhGeoPosition destination(double distanceMetres, double bearingDegrees) const;

    bool operator==(const FhGeoPosition &other) const = default;

private:
    double m_latitude = 0.0;
    double m_longitude = 0.0;
    double m_altitude = unknownAltitude;
};
