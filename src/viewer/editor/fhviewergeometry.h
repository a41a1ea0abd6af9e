#pragma once
// FhViewerGeometry: the editor view's screen geometry: where an element
// direction lands on the rectilinear or flat view, the 3-D corners of
// rectangular elements, the hit tests of points, rectangles and polygons,
// and small rotation matrices. Screen points have their origin at the
// bottom left, y upwards; mouse positions arrive with y from the top.

#include <QPoint>
#include <QSizeF>

class FhPanoramaElementPointHotspot;
class FhPanoramaElementPolyHotspot;
struct FhCorner;
struct FhRotationMatrix3;

class FhPanoramaViewer;

class FhViewerGeometry
{
public:
    explicit FhViewerGeometry(FhPanoramaViewer &view) : m_view(view) {}

    static FhRotationMatrix3 rotationAboutX(double angle);
    static FhRotationMatrix3 rotationAboutY(double angle);
    static FhRotationMatrix3 rotationAboutZ(double angle);
    static FhRotationMatrix3 rotationFromAngles(double a, double b, double c);
    static FhRotationMatrix3 rotationFromAnglesReversed(double a, double b, double c);
    double focalLengthPixels() const;
    bool projectPointToScreen(const FhCorner &point, double &x, double &y) const;
    bool projectToScreen(double pointPan, double pointTilt, double &x, double &y, bool levelled) const;
    QPoint flatToScreen(double pointPan, double pointTilt) const;
    // A point's screen place on a flat or a spherical view; false when it lies behind.
    bool pointToScreen(double pointPan, double pointTilt, bool flat, bool levelled, double &x, double &y) const;
    FhCorner quadCorner(FhCorner corner, double cornerPan, double cornerTilt, double rotX, double rotY, double rotZ,
                        double cornerFov, QSizeF size, double stretch, bool levelled) const;
    bool hitTestCircle(double pointPan, double pointTilt, int mouseX, int mouseY, double radius, bool flat,
                       bool levelled) const;
    bool hitTestRect(double pointPan, double pointTilt, int rectWidth, int rectHeight, int mouseX, int mouseY,
                     bool flat) const;
    bool hitTestPointHotspot(FhPanoramaElementPointHotspot *hs, int mouseX, int mouseY, bool flat) const;
    FhPanoramaElementPolyHotspot *polygonHotspotAt(int mouseX, int mouseY) const;

private:
    FhPanoramaViewer &m_view;
};
