/*
 * Describes each grid line by its family and a whole index k, the line lying k * spacing along the
 * family's normal from the origin. Snapping and drawing share this model: signedDistanceToLine()
 * measures a point along the normal, and the result divided by the spacing gives the index. Its
 * sign must therefore agree with lineNormal(), or points would move away from their line and lines
 * would be drawn on the wrong side of the origin. Drawing then cuts each infinite line to the
 * visible rectangle.
 */
#include "mapgrid.h"
#include "fhangles.h"

#include <cmath>
#include <cstdlib>

namespace MapGrid {

namespace {
using FhAngles::degToRad;

// Crossing of the line p + t(q - p) with the edge e0-e1, counted when its
// coordinate along the edge lies in [lower, upper).
bool edgeCrossing(QPointF p, QPointF q, QPointF e0, QPointF e1, QPointF *out)
{
    const QPointF r = q - p;
    const QPointF s = e1 - e0;
    // The cross product of the two directions is near zero for parallel lines, which have no
    // single crossing to divide for. It scales with the length of p-q, so the 0.01 limit depends
    // on how far apart the caller places the two points.
    const double det = r.x() * s.y() - r.y() * s.x();
    if (std::abs(det) < 0.01)
        return false;
    const QPointF d = e0 - p;
    const double t = (d.x() * s.y() - d.y() * s.x()) / det;
    const QPointF c = p + t * r;
    // The edge is tested along its longer axis, where its coordinates really vary. With the upper
    // end excluded, a line through the top-right corner is reported by the right edge and not by
    // the top edge too.
    const bool horizontal = std::abs(s.x()) >= std::abs(s.y());
    const double v = horizontal ? c.x() : c.y();
    const double lower = horizontal ? std::min(e0.x(), e1.x()) : std::min(e0.y(), e1.y());
    const double upper = horizontal ? std::max(e0.x(), e1.x()) : std::max(e0.y(), e1.y());
    if (v < lower || v >= upper)
        return false;
    *out = c;
    return true;
}
} // namespace

double signedDistanceToLine(QPointF p0, QPointF p1, QPointF q)
{
    const double dx = p1.x() - p0.x(), dy = p1.y() - p0.y();
    const double length = std::hypot(dx, dy);
    // Two equal points define no line, and dividing by the length would fail.
    if (length == 0.0)
        return 0.0;
    const double cross = (q.y() - p0.y()) * dx - (q.x() - p0.x()) * dy;
    const double distance = std::abs(cross) / length;
    // For a line from (0, 0) to (100, 0) the point (50, 30) gives cross = 3000 and a distance of
    // -30. That matches family 2 at angle 0, whose normal (0, -1) points up the screen.
    return cross > 0 ? -distance : distance;
}

bool clipLineToRect(QPointF p, QPointF q, QPointF topLeft, QPointF topRight, QPointF bottomRight,
                    QPointF bottomLeft, QPointF *a, QPointF *b)
{
    const QPointF corners[5] = {topLeft, topRight, bottomRight, bottomLeft, topLeft};
    int found = 0;
    QPointF hits[2];
    for (int i = 0; i < 4 && found < 2; ++i) {
        QPointF c;
        if (edgeCrossing(p, q, corners[i], corners[i + 1], &c))
            hits[found++] = c;
    }
    if (found < 2)
        return false;
    *a = hits[0];
    *b = hits[1];
    return true;
}

QPointF lineDirection(int family, double angleDegrees)
{
    const double a = angleDegrees * degToRad;
    return family == 1 ? QPointF(std::sin(a), std::cos(a)) : QPointF(std::cos(a), -std::sin(a));
}

QPointF lineNormal(int family, double angleDegrees)
{
    const double a = angleDegrees * degToRad;
    return family == 1 ? QPointF(std::cos(a), -std::sin(a)) : QPointF(-std::sin(a), -std::cos(a));
}

void snapToFamily(int family, QPointF origin, double spacing, double angleDegrees, double tolerance, double &x,
                  double &y)
{
    const long long whole = (long long)spacing;
    if (whole < 1) // no divisor for the line index: the point stays
        return;
    const QPointF d = lineDirection(family, angleDegrees);
    const QPointF n = lineNormal(family, angleDegrees);
    // The second point only sets the direction; the distance does not depend on the factor 100.
    const double s = signedDistanceToLine(origin, origin + 100.0 * d, QPointF(x, y));
    const long long ts = (long long)s;
    const long long k = ts / whole;
    const long long r = ts % whole;
    const double t = spacing - std::llabs(r);
    long long index = k;
    double deviation = double(r);
    if (tolerance > t) {
        index = s >= 0 ? k + 1 : k - 1;
        deviation = t;
    }
    if (!(tolerance > std::abs(deviation)))
        return;
    // Only the part along the normal changes, so the point keeps its place along the line: s =
    // 147.3 moves by 2.7 to 150.
    const QPointF moved = QPointF(x, y) - (s - double(index) * spacing) * n;
    x = moved.x();
    y = moved.y();
}

void snap(QPointF origin, double spacing, double angleDegrees, double tolerance, double &x, double &y)
{
    // The families are perpendicular, so the second move slides the point along the family 1 line
    // it may have just reached and does not undo the first.
    snapToFamily(1, origin, spacing, angleDegrees, tolerance, x, y);
    snapToFamily(2, origin, spacing, angleDegrees, tolerance, x, y);
}

QList<QLineF> lines(QRectF visible, QPointF origin, double spacing, double angleDegrees)
{
    QList<QLineF> result;
    // Written as a negation so that a spacing that is not a number also gives no lines.
    if (!(spacing > 0))
        return result;
    const QPointF corners[4] = {visible.topLeft(), visible.topRight(), visible.bottomRight(), visible.bottomLeft()};
    for (int family = 1; family <= 2; ++family) {
        const QPointF d = lineDirection(family, angleDegrees);
        const QPointF n = lineNormal(family, angleDegrees);
        double smin = 0, smax = 0;
        // The distance is linear across the plane, so its extremes over the rectangle lie at
        // corners.
        for (int i = 0; i < 4; ++i) {
            const double s = signedDistanceToLine(origin, origin + 100.0 * d, corners[i]);
            smin = i == 0 ? s : std::min(smin, s);
            smax = i == 0 ? s : std::max(smax, s);
        }
        // Distances from -130 to 170 at spacing 50 give the indices -2 to 3. If both ends are
        // positive, truncation can start one line early, as 130 / 50 gives 2; that line misses the
        // rectangle and clipLineToRect() drops it.
        for (long long k = (long long)(smin / spacing); k <= (long long)(smax / spacing); ++k) {
            const QPointF p = origin + double(k) * spacing * n;
            QPointF a, b;
            if (clipLineToRect(p, p + 100.0 * d, corners[0], corners[1], corners[2], corners[3], &a, &b))
                result.append(QLineF(a, b));
        }
    }
    return result;
}

} // namespace MapGrid
