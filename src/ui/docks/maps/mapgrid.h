#pragma once
// The square map grid, free of widgets: two families of lines A pixels apart
// through an origin, turned by an angle, their segments inside a visible
// rectangle, and snapping of a point onto the nearest line within a tolerance.
// Family 1 runs along d1 = (sin a, cos a) and steps along d2 = (cos a, -sin a);
// family 2 runs along d2 and steps along -d1 (screen coordinates, y down).

#include <QLineF>
#include <QList>
#include <QPointF>
#include <QRectF>

namespace MapGrid {

// Distance of q from the line p0-p1; negative on the side where
// (q.y - p0.y)(p1.x - p0.x) - (q.x - p0.x)(p1.y - p0.y) > 0.
double signedDistanceToLine(QPointF p0, QPointF p1, QPointF q);
// Where the infinite line through p and q crosses the rectangle's edges
// (top, right, bottom, left); false with fewer than two crossings.
bool clipLineToRect(QPointF p, QPointF q, QPointF topLeft, QPointF topRight, QPointF bottomRight,
                    QPointF bottomLeft, QPointF *a, QPointF *b);

// Direction of a family's lines and the unit step between them.
QPointF lineDirection(int family, double angleDegrees);
QPointF lineNormal(int family, double angleDegrees);

// Moves the point onto the family's nearest line when it lies closer than the
// tolerance. A spacing below 1 pixel leaves the point where it is.
void snapToFamily(int family, QPointF origin, double spacing, double angleDegrees, double tolerance, double &x,
                  double &y);
// Both families, the second starting from the first one's result.
void snap(QPointF origin, double spacing, double angleDegrees, double tolerance, double &x, double &y);

// The segments of both families inside the rectangle, family 1 first.
QList<QLineF> lines(QRectF visible, QPointF origin, double spacing, double angleDegrees);

} // namespace MapGrid
