#include "fhgeoposition.h"

#include "fhangles.h"

#include <cmath>

namespace {
using FhAngles::degToRad;
using FhAngles::radToDeg;
} // namespace

FhGeoPosition::FhGeoPosition(double latitude, double longitude, double altitude)
    : m_latitude(latitude)
    , m_longitude(longitude)
    , m_altitude(altitude)
{
}

bool FhGeoPosition::hasAltitude() const
{
    return m_altitude > -10000.0;
}

QString FhGeoPosition::latitudeText() const
{
    return QString::number(m_latitude, 'f', 8);
}

QString FhGeoPosition::longitudeText() const
{
    return QString::number(m_longitude, 'f', 8);
}

double FhGeoPosition::distanceTo(const FhGeoPosition &other) const
{
    const double phi1 = m_latitude * degToRad;
    const double phi2 = other.m_latitude * degToRad;
    const double dPhi = phi2 - phi1;
    const double dLambda = (other.m_longitude - m_longitude) * degToRad;
    const double sPhi = std::sin(dPhi / 2.0);
    const double sLambda = std::sin(dLambda / 2.0);
    const double h = sPhi * sPhi + std::cos(phi1) * std::cos(phi2) * sLambda * sLambda;
    return 2.0 * std::atan2(std::sqrt(h), std::sqrt(1.0 - h)) * earthRadiusKm;
}

double FhGeoPosition::distance3dTo(const FhGeoPosition &other) const
{
    const double d = distanceTo(other);
    if (!hasAltitude() || !other.hasAltitude())
        return d;
    const double chord = 2.0 * earthRadiusKm * std::sin(d / 2.0 / earthRadiusKm);
    const double dh = std::fabs(m_altitude - other.m_altitude) / 1000.0;
    return std::sqrt(dh * dh + chord * chord);
}

double FhGeoPosition::bearingTo(const FhGeoPosition &other) const
{
    const double phi1 = m_latitude * degToRad;
    const double phi2 = other.m_latitude * degToRad;
    const double dLambda = (other.m_longitude - m_longitude) * degToRad;
    const double y = std::sin(dLambda) * std::cos(phi2);
    const double x = std::cos(phi1) * std::sin(phi2) - std::sin(phi1) * std::cos(phi2) * std::cos(dLambda);
    const double bearing = std::atan2(y, x) * radToDeg;
    return bearing <= -180.0 ? bearing + 360.0 : bearing;
}

FhGeoPosition FhGeoPosition::destination(double distanceMetres, double bearingDegrees) const
{
    const double delta = distanceMetres / (earthRadiusKm * 1000.0);
    const double theta = bearingDegrees * degToRad;
    const double phi1 = m_latitude * degToRad;
    const double lambda1 = m_longitude * degToRad;
    const double phi2 = std::asin(std::sin(phi1) * std::cos(delta) + std::cos(phi1) * std::sin(delta) * std::cos(theta));
    const double lambda2 = lambda1
        + std::atan2(std::sin(theta) * std::sin(delta) * std::cos(phi1), std::cos(delta) - std::sin(phi1) * std::sin(phi2));
    return FhGeoPosition(phi2 * radToDeg, lambda2 * radToDeg, unknownAltitude);
}
