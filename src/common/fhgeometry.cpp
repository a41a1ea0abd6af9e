#include "fhgeometry.h"

#include "fhangles.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <cmath>

namespace {

using FhAngles::degToRad;
using FhAngles::pi;
using FhAngles::radToDeg;

// Third group of the longitude needs a digit; the hemisphere letters differ.
const QString &latitudePattern()
{
    static const QString pattern =
        QStringLiteral("^(-?[0-9]*\\.?[0-9]*[ :%1d]?)? *(-?[0-9]*\\.?[0-9]*[ :'m]?)? *"
                       "(-?[0-9]*\\.?[0-9]*[ \"s]?)? *(N|n|S|s)?$")
            .arg(QChar(0x00B0));
    return pattern;
}

const QString &longitudePattern()
{
    static const QString pattern =
        QStringLiteral("^(-?[0-9]*\\.?[0-9]*[ :%1d]?)? *(-?[0-9]*\\.?[0-9]*[ :'m]?)? *"
                       "(-?[0-9]*\\.?[0-9]+[ \"s]?)? *(E|e|W|w)?$")
            .arg(QChar(0x00B0));
    return pattern;
}

double parseAngle(const QString &text, const QRegularExpression &re, QChar negativeLower, bool *ok)
{
    const QRegularExpressionMatch match = re.match(text);
    if (!match.hasMatch()) {
        if (ok)
            *ok = false;
        return 0.0;
    }
    if (ok)
        *ok = true;

    QString groups[4];
    for (int g = 0; g < 4; ++g)
        groups[g] = match.captured(g + 1).trimmed();

    // A minus sign in front of the degrees negates the whole value, so that
    // "-48 30" is 48.5 degrees south or west, not -48 + 0.5.
    double sign = 1.0;
    for (QString &group : groups) {
        if (group.isEmpty())
            continue;
        if (group.startsWith(QLatin1Char('-'))) {
            sign = -1.0;
            group.remove(0, 1);
        }
        break;
    }

    double value = 0.0;
    double multiplier = 1.0;
    const QChar degree(0x00B0);
    for (QString group : groups) {
        if (group.size() == 1 && group.at(0).toLower() == negativeLower) {
            value = -value;
            break;
        }
        if (group.endsWith(QLatin1Char('d')) || group.endsWith(degree) || group.endsWith(QLatin1Char(':')))
            group.chop(1);
        if (group.endsWith(QLatin1Char('m')) || group.endsWith(QLatin1Char('\''))) {
            group.chop(1);
            multiplier = 1.0 / 60.0;
        }
        if (group.endsWith(QLatin1Char('s')) || group.endsWith(QLatin1Char('"'))) {
            group.chop(1);
            multiplier = 1.0 / 3600.0;
        }
        bool numberOk = false;
        const double number = group.toDouble(&numberOk);
        if (numberOk)
            value += sign * number * multiplier;
        multiplier /= 60.0;
    }
    return value;
}

} // namespace

double pointAngle(const QPoint &from, const QPoint &to)
{
    double e;
    if (from.x() == to.x()) {
        e = to.y() < from.y() ? 90.0 : -90.0;
    } else {
        e = std::atan(double(from.y() - to.y()) / double(to.x() - from.x())) * radToDeg;
        if (to.x() < from.x())
            e += 180.0;
    }
    return e - 90.0;
}

double wrapAngle(double degrees)
{
    if (!std::isfinite(degrees))
        return degrees;
    while (degrees < -180.0)
        degrees += 360.0;
    while (degrees > 180.0)
        degrees -= 360.0;
    return degrees;
}

double angleBetweenPoints(const QPoint &from, const QPoint &to, double offset)
{
    return wrapAngle(pointAngle(from, to) + offset);
}

FhGeoPosition floorplanToGeo(double x, double y, const FhFloorplanGeoReference &plan)
{
    const FhGeoPosition none(0.0, 0.0, FhGeoPosition::unknownAltitude);
    if (!plan.hasSize() || !plan.isGeoReferenced())
        return none;
    const double dx = x - plan.width / 2.0;
    const double dy = y - plan.height / 2.0;
    const double r = std::sqrt(dx * dx + dy * dy);
    const double metres = plan.effectiveScale() / plan.width * r;
    const double a = std::atan2(-dy, dx);
    const double bearing = (pi / 2.0 - a - plan.north * degToRad) * radToDeg;
    return plan.centre().destination(metres, bearing);
}

QPointF geoToFloorplan(double latitude, double longitude, const FhFloorplanGeoReference &plan)
{
    if (!plan.hasSize() || !plan.isGeoReferenced())
        return QPointF(-1.0, -1.0);
    const FhGeoPosition centre = plan.centre();
    const FhGeoPosition position(latitude, longitude, FhGeoPosition::unknownAltitude);
    const double theta = (centre.bearingTo(position) + plan.north) * degToRad;
    const double d = centre.distanceTo(position) * 1000.0;
    const double k = plan.width / plan.effectiveScale();
    return QPointF(plan.width / 2.0 + k * std::sin(theta) * d, plan.height / 2.0 - k * std::cos(theta) * d);
}

double parseLatitude(const QString &text, bool *ok)
{
    static const QRegularExpression re(latitudePattern());
    return parseAngle(text, re, QLatin1Char('s'), ok);
}

double parseLongitude(const QString &text, bool *ok)
{
    static const QRegularExpression re(longitudePattern());
    return parseAngle(text, re, QLatin1Char('w'), ok);
}

QRegularExpressionValidator *latitudeValidator(QObject *parent)
{
    return new QRegularExpressionValidator(QRegularExpression(latitudePattern()), parent);
}

QRegularExpressionValidator *longitudeValidator(QObject *parent)
{
    return new QRegularExpressionValidator(QRegularExpression(longitudePattern()), parent);
}

double feetToMeters(double feet)
{
    return feet / feetPerMeter;
}

double metersToFeet(double meters)
{
    return meters * feetPerMeter;
}

int squaredDistance(const QPoint &a, const QPoint &b)
{
    const int dx = a.x() - b.x();
    const int dy = a.y() - b.y();
    return dx * dx + dy * dy;
}

double normalizePan(double angle)
{
    const double y = angle / 360.0 + 0.5;
    const double r = y - std::floor(y);
    if (r == 0.0)
        return 180.0;
    return (r - 0.5) * 360.0;
}
