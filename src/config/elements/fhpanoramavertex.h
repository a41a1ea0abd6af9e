#pragma once
// One vertex of a polygon (a polygon hotspot, or a corner of pinned media):
// pan, tilt, field of view and a fourth value, shared between the polygon
// view's cache and the runtime elements.

#include <QList>
#include <QSharedPointer>

struct FhPanoramaVertex
{
    // Field of view of vertices made from a polygon text or added by hand.
    static constexpr double DefaultFov = 70.0;

    double pan = 0.0;
    double tilt = 0.0;
    double fov = DefaultFov;
    double w = 0.0;
};

using FhPanoramaVertexSPtr = QSharedPointer<FhPanoramaVertex>;
using FhPanoramaVertexList = QList<FhPanoramaVertexSPtr>;

inline FhPanoramaVertexSPtr makePanoramaVertex(double pan, double tilt)
{
    return FhPanoramaVertexSPtr::create(FhPanoramaVertex{pan, tilt, FhPanoramaVertex::DefaultFov, 0.0});
}
