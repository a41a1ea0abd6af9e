/*
 * Builds the six planes of a view volume in camera space, turns them, and tests points or cuts
 * polygons against them. The rotations work on the planes as they stand, so build has to come
 * first and the order of later turns matters. Both build and rotate make their planes through
 * planeThrough, which keeps normal and offset in step with the point. A point exactly on a plane
 * counts as inside, in contains as well as in clipPolygonToPlane.
 */
#include "viewfrustum.h"

#include <QMatrix4x4>
#include <cmath>

namespace {

FrustumPlane planeThrough(const QVector3D &point, const QVector3D &normal)
{
    FrustumPlane p;
    p.point = point;
    p.normal = normal.normalized();
    p.offset = QVector3D::dotProduct(p.normal, point);
    return p;
}

} // namespace

void ViewFrustum::build(double fovDegrees, double width, double height, double nearP, double farP)
{
    fov = fovDegrees;
    aspect = height > 0.0 ? width / height : 1.0;
    nearPlane = nearP;
    farPlane = farP;
    // The angle is the full vertical one in degrees, so pi / 360 yields half of it in radians: 90
    // degrees with a near distance of 1 gives a half height of 1.
    const float hh = float(nearP * std::tan(fovDegrees * M_PI / 360.0));
    const float hw = float(aspect) * hh;
    const float n = float(nearP);
    const QVector3D origin(0, 0, 0);
    // Each side plane holds the origin and one edge of the near rectangle.
    const QVector3D tl(-hw, hh, -n), tr(hw, hh, -n), bl(-hw, -hh, -n), br(hw, -hh, -n);
    planes[Top] = planeThrough(origin, QVector3D::crossProduct(tl, tr));
    planes[Bottom] = planeThrough(origin, QVector3D::crossProduct(br, bl));
    planes[Left] = planeThrough(origin, QVector3D::crossProduct(bl, tl));
    planes[Right] = planeThrough(origin, QVector3D::crossProduct(tr, br));
    planes[Near] = planeThrough(QVector3D(0, 0, -n), QVector3D(0, 0, 1));
    planes[Far] = planeThrough(QVector3D(0, 0, -float(farP)), QVector3D(0, 0, -1));
    // Normals point away from a point well inside.
    const QVector3D centre(0, 0, -float((nearP + farP) / 2.0));
    for (FrustumPlane &p : planes)
        if (p.inside(centre) < 0.0)
            p = planeThrough(p.point, -p.normal);
}

void ViewFrustum::rotate(double degrees, const QVector3D &axis)
{
    QMatrix4x4 m;
    m.rotate(float(degrees), axis);
    // mapVector ignores translation, as a direction needs; the offset is worked out anew from the
    // turned point.
    for (FrustumPlane &p : planes)
        p = planeThrough(m.map(p.point), m.mapVector(p.normal));
}

void ViewFrustum::rotateX(double degrees)
{
    rotate(degrees, QVector3D(1, 0, 0));
}

void ViewFrustum::rotateY(double degrees)
{
    rotate(degrees, QVector3D(0, 1, 0));
}

void ViewFrustum::rotateZ(double degrees)
{
    rotate(degrees, QVector3D(0, 0, 1));
}

bool ViewFrustum::contains(const QVector3D &p) const
{
    for (const FrustumPlane &plane : planes)
        if (plane.inside(p) < 0.0)
            return false;
    return true;
}

QList<QVector3D> clipPolygonToPlane(const QList<QVector3D> &polygon, const FrustumPlane &plane)
{
    QList<QVector3D> out;
    const int n = int(polygon.size());
    for (int i = 0; i < n; ++i) {
        const QVector3D &a = polygon[i];
        const QVector3D &b = polygon[(i + 1) % n];
        const double da = plane.inside(a);
        const double db = plane.inside(b);
        if (da >= 0.0)
            out.append(a);
        if ((da < 0.0) != (db < 0.0)) {
            // The signs differ here, so the divisor cannot be zero: da = 1 and db = -3 cut the
            // edge at t = 0.25.
            const double t = std::clamp(da / (da - db), 0.0, 1.0);
            out.append(a + (b - a) * float(t));
        }
    }
    return out;
}
