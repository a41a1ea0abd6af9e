#pragma once
// ViewFrustum: the six planes of a perspective view (camera space: x right,
// y up, looking along -z), rotated into panorama space to cull tiles.
// clipPolygonToPlane is one Sutherland-Hodgman step against one plane.

#include <QList>
#include <QVector3D>
#include <array>

struct FrustumPlane
{
    QVector3D point;
    // Unit normal pointing out of the frustum.
    QVector3D normal;
    double offset = 0.0;
    // Positive inside.
    double inside(const QVector3D &p) const { return -(QVector3D::dotProduct(normal, p) - offset); }
};

class ViewFrustum
{
public:
    enum Plane { Top = 0, Bottom, Left, Right, Near, Far };

    void build(double fov, double width, double height, double nearPlane, double farPlane);
    void rotateX(double degrees);
    void rotateY(double degrees);
    void rotateZ(double degrees);
    bool contains(const QVector3D &p) const;

    std::array<FrustumPlane, 6> planes;
    double fov = 0.0;
    double aspect = 1.0;
    double nearPlane = 0.0;
    double farPlane = 0.0;

private:
    void rotate(double degrees, const QVector3D &axis);
};

QList<QVector3D> clipPolygonToPlane(const QList<QVector3D> &polygon, const FrustumPlane &plane);
