#pragma once
// Planar and geographic geometry shared by the floor-plan editor, the maps,
// the viewer and the player configuration: planar angles (counter-clockwise
// from up, in degrees), the pixel/geographic mapping of a geo-referenced
// floor plan, parsing of typed latitudes and longitudes, feet and metres.
// The project library adds the overloads that read nodes, plans and markers.

#include "fhgeoposition.h"

#include <QPoint>
#include <QPointF>
#include <QString>
#include "fhfloorplangeoreference.h"

class QObject;
class QRegularExpressionValidator;

inline constexpr double feetPerMeter = 3.28084;

// Planar direction from one image point to another (y grows downwards):
// 0 is up, -90 right, 90 left; in [-180, 180).
double pointAngle(const QPoint &from, const QPoint &to);
// Brings an angle into [-180, 180] by whole turns.
double wrapAngle(double degrees);
// Pan angles of views and headings: wraps into (-180, 180], so -180 gives 180.
double normalizePan(double angle);
// pointAngle plus the offset, wrapped into [-180, 180].
double angleBetweenPoints(const QPoint &from, const QPoint &to, double offset);

// Geographic position of a floor-plan pixel; (0, 0, -1000000) without a size
// or a geo-reference.
FhGeoPosition floorplanToGeo(double x, double y, const FhFloorplanGeoReference &plan);
// Floor-plan pixel of a geographic position; (-1, -1) without a size or a
// geo-reference.
QPointF geoToFloorplan(double latitude, double longitude, const FhFloorplanGeoReference &plan);

// Decimal degrees or degrees, minutes and seconds ("48°30'S", "48 30 0 N").
// A leading minus sign negates the whole value. Unparsable text gives ok
// false and 0; an empty text gives ok true and 0.
double parseLatitude(const QString &text, bool *ok = nullptr);
double parseLongitude(const QString &text, bool *ok = nullptr);
// New validators accepting what the parsers accept, owned by parent (by
// the caller without one: a line edit does not take its validator).
QRegularExpressionValidator *latitudeValidator(QObject *parent = nullptr);
QRegularExpressionValidator *longitudeValidator(QObject *parent = nullptr);

double feetToMeters(double feet);
double metersToFeet(double meters);

int squaredDistance(const QPoint &a, const QPoint &b);
