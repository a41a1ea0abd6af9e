// Screen geometry of the editor view: where an element direction lands on
// the rectilinear or flat view, the 3-D corners of rectangular elements, the
// hit tests of points, rectangles and polygons, and small rotation matrices.
// Screen points here have their origin at the bottom left, y upwards.

#include "fhviewergeometry.h"
#include "fhviewerangles.h"

#include "fhpanoramaviewer.h"

#include "fhautoplaceposition.h"
#include "fhgeometry.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhpanoramaelementpolyhotspot.h"
#include "fhpanoramanode.h"
#include "hlvpanoramaproject.h"

#include <QtMath>
#include <cmath>

namespace {

using FhViewerAngles::Rad;

// The node's levelling on a direction: roll about the viewing axis, then
// minus the pitch about the horizontal axis.
void levelDirection(double &x, double &y, double &z, double pitch, double roll)
{
    // Roll comes first and pitch works on its result, so swapping the two steps gives another
    // direction whenever both angles are non-zero. At roll 90, (1, 0, 0) becomes (0, -1, 0).
    const double cr = std::cos(roll * Rad), sr = std::sin(roll * Rad);
    const double y1 = y * cr - x * sr;
    const double x1 = y * sr + x * cr;
    // With roll 0 and pitch 10, straight ahead (0, 0, -1) becomes about (0, 0.17, -0.98), which is
    // 10 degrees up.
    const double cp = std::cos(-pitch * Rad), sp = std::sin(-pitch * Rad);
    const double y2 = y1 * cp + z * sp;
    const double z2 = z * cp - y1 * sp;
    x = x1;
    y = y2;
    z = z2;
}

// Row-by-column product a·b, built in a separate matrix, so a caller may assign the result to one
// of its own arguments. On column vectors b acts first.
FhRotationMatrix3 multiply(const FhRotationMatrix3 &a, const FhRotationMatrix3 &b)
{
    FhRotationMatrix3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double s = 0;
            for (int k = 0; k < 3; ++k)
                s += a.m[i][k] * b.m[k][j];
            r.m[i][j] = s;
        }
    return r;
}

} // namespace

// Degrees in. On a column vector a positive angle turns +y towards -z, the same signs that
// quadCorner writes out by hand for rotX.
FhRotationMatrix3 FhViewerGeometry::rotationAboutX(double angle)
{
    const double c = std::cos(angle * Rad), s = std::sin(angle * Rad);
    FhRotationMatrix3 r = FhRotationMatrix3::identity();
    r.m[1][1] = c;
    r.m[1][2] = s;
    r.m[2][1] = -s;
    r.m[2][2] = c;
    return r;
}

// A positive angle turns +x towards +z on a column vector, as the rotY step of quadCorner does.
FhRotationMatrix3 FhViewerGeometry::rotationAboutY(double angle)
{
    const double c = std::cos(angle * Rad), s = std::sin(angle * Rad);
    FhRotationMatrix3 r = FhRotationMatrix3::identity();
    r.m[0][0] = c;
    r.m[0][2] = -s;
    r.m[2][0] = s;
    r.m[2][2] = c;
    return r;
}

// A positive angle turns +x towards -y on a column vector, as the rotZ step of quadCorner does.
FhRotationMatrix3 FhViewerGeometry::rotationAboutZ(double angle)
{
    const double c = std::cos(angle * Rad), s = std::sin(angle * Rad);
    FhRotationMatrix3 r = FhRotationMatrix3::identity();
    r.m[0][0] = c;
    r.m[0][1] = s;
    r.m[1][0] = -s;
    r.m[1][1] = c;
    return r;
}

// The product is Z(c)·X(b)·Y(a), so a column vector is turned about y first, then x, then z. Here
// a belongs to the y axis and b to the x axis, unlike in rotationFromAnglesReversed.
FhRotationMatrix3 FhViewerGeometry::rotationFromAngles(double a, double b, double c)
{
    FhRotationMatrix3 r = FhRotationMatrix3::identity();
    r = multiply(r, rotationAboutZ(c));
    r = multiply(r, rotationAboutX(b));
    return multiply(r, rotationAboutY(a));
}

// The product is Z(c)·Y(b)·X(a): a turns about x, then b about y, then c about z. Called with
// rotX, rotY and rotZ this is the rotation quadCorner applies to its corner.
FhRotationMatrix3 FhViewerGeometry::rotationFromAnglesReversed(double a, double b, double c)
{
    FhRotationMatrix3 r = FhRotationMatrix3::identity();
    r = multiply(r, rotationAboutZ(c));
    r = multiply(r, rotationAboutY(b));
    return multiply(r, rotationAboutX(a));
}

// Distance in pixels from the eye to the screen plane, taken from half the height and half the
// vertical field of view: height 600 at 90 degrees gives 300. A height of 0 counts as 1.
double FhViewerGeometry::focalLengthPixels() const
{
    const double h = qMax(1, m_view.height());
    return h / 2.0 / std::tan(m_view.verticalFov() / 2.0 * Rad);
}

// Returns false and leaves x and y untouched for a point that is not in front of the view. A true
// result can still lie outside the widget, as nothing is clipped to its size.
bool FhViewerGeometry::projectPointToScreen(const FhCorner &point, double &x, double &y) const
{
    const double viewPan = m_view.isFlatPanorama() ? m_view.currentView.pan : normalizePan(m_view.currentView.pan);
    const double P = viewPan * Rad, T = m_view.currentView.tilt * Rad;
    // Undoing the pan gives h and undoing the tilt then gives l, the depth, which is negative in
    // front. Only ratios to l are used below, so the point need not have unit length. The negated
    // comparison also rejects NaN.
    const double h = std::cos(P) * point.z + std::sin(P) * point.x;
    const double l = std::cos(T) * h - std::sin(T) * point.y;
    // Strictly in front; exactly at the side (rounding aside) is neither drawn nor hit.
    if (!(l < -1e-12))
        return false;
    const double f = focalLengthPixels();
    const double W = qMax(1, m_view.width()), H = qMax(1, m_view.height());
    // In an 800 x 600 view at pan 0, tilt 0 and f 300, the point (-0.5, 0, -1) has l = -1 and
    // lands at x = 400 - 150 = 250, y = 300.
    x = W / 2.0 + (-f / l) * (std::cos(P) * point.x - std::sin(P) * point.z);
    y = H / 2.0 + (-f / l) * (std::sin(T) * h + std::cos(T) * point.y);
    return true;
}

bool FhViewerGeometry::projectToScreen(double pointPan, double pointTilt, double &x, double &y, bool levelled) const
{
    const double ct = std::cos(pointTilt * Rad);
    // Pan 0, tilt 0 looks along -z, and growing pan turns towards -x, which is left on the screen.
    // Levelling has to happen here, before the view's own pan and tilt are undone.
    FhCorner d{-std::sin(pointPan * Rad) * ct, std::sin(pointTilt * Rad), -std::cos(pointPan * Rad) * ct};
    if (levelled)
        levelDirection(d.x, d.y, d.z, m_view.levelPitch, m_view.levelRoll);
    return projectPointToScreen(d, x, y);
}

// On a flat panorama the field of view spans the widget's height, so both axes scale by h / F.
// With w 800, h 600, F 50 and view pan 20, a point at pan 10 lands at x = 400 + 10 / 50 * 600 =
// 520. The result is cut to whole pixels.
QPoint FhViewerGeometry::flatToScreen(double pointPan, double pointTilt) const
{
    // A field of view of zero or less becomes 1, which keeps the divisions below finite.
    const double F = m_view.currentView.fov > 0 ? m_view.currentView.fov : 1.0;
    const int w = m_view.width(), h = m_view.height();
    return QPoint(int(w / 2 + (m_view.currentView.pan - pointPan) / F * h),
                  int(h / 2 + (pointTilt - m_view.currentView.tilt) / F * h));
}

// Takes a corner in the plane's own coordinates (corner.z is ignored) through stretch, own
// rotation, distance, tilt, pan and optional levelling. The result keeps its distance from the
// viewer, which projectPointToScreen needs for perspective.
FhCorner FhViewerGeometry::quadCorner(FhCorner corner, double cornerPan, double cornerTilt, double rotX, double rotY,
                                      double rotZ, double cornerFov, QSizeF size, double stretch, bool levelled) const
{
    const double x = corner.x;
    // Stretch is a percentage of the height alone; 100 leaves the corner as it is.
    const double y = corner.y * stretch / 100.0;
    const double a = rotX * Rad, b = rotY * Rad, c = rotZ * Rad;
    const double z1 = -std::sin(a) * y, y1 = std::cos(a) * y;
    const double z2 = std::cos(b) * z1 + std::sin(b) * x, x2 = std::cos(b) * x - std::sin(b) * z1;
    const double x3 = std::sin(c) * y1 + std::cos(c) * x2, y3 = std::cos(c) * y1 - std::sin(c) * x2;
    // Pushes the plane away until its width fills cornerFov: width 200 at 90 degrees gives a
    // distance of 100. It must follow the plane's own rotation, which would otherwise swing it
    // around the viewer.
    const double z3 = z2 - (size.width() / 2.0) / std::tan(cornerFov / 2.0 * Rad);
    // Tilt goes before pan. Swapped, a plane at pan 90 would be turned about its own viewing axis
    // instead of raised.
    const double t = -cornerTilt * Rad;
    const double y4 = std::sin(t) * z3 + std::cos(t) * y3, z4 = std::cos(t) * z3 - std::sin(t) * y3;
    const double p = -cornerPan * Rad;
    FhCorner r{std::cos(p) * x3 - std::sin(p) * z4, y4, std::cos(p) * z4 + std::sin(p) * x3};
    if (levelled)
        levelDirection(r.x, r.y, r.z, m_view.levelPitch, m_view.levelRoll);
    return r;
}

// Flat views always succeed and ignore levelled; otherwise false means the point is not in front
// and x and y are unset.
bool FhViewerGeometry::pointToScreen(double pointPan, double pointTilt, bool flat, bool levelled, double &x,
                                     double &y) const
{
    if (!flat)
        return projectToScreen(pointPan, pointTilt, x, y, levelled);
    const QPoint s = flatToScreen(pointPan, pointTilt);
    x = s.x();
    y = s.y();
    return true;
}

bool FhViewerGeometry::hitTestCircle(double pointPan, double pointTilt, int mouseX, int mouseY, double radius,
                                     bool flat, bool levelled) const
{
    double x = 0, y = 0;
    if (!pointToScreen(pointPan, pointTilt, flat, levelled, x, y))
        return false;
    // Mouse y counts down from the top, so it is flipped to match the projected point. A distance
    // equal to the radius is a miss.
    return std::hypot(x - mouseX, y - (m_view.height() - mouseY)) < radius;
}

bool FhViewerGeometry::hitTestRect(double pointPan, double pointTilt, int rectWidth, int rectHeight, int mouseX,
                                   int mouseY, bool flat) const
{
    double x = 0, y = 0;
    if (!pointToScreen(pointPan, pointTilt, flat, false, x, y))
        return false;
    // The halves are integer divisions, so a width of 41 reaches just under 20 pixels to each
    // side.
    return std::abs(x - mouseX) < rectWidth / 2 && std::abs(y - (m_view.height() - mouseY)) < rectHeight / 2;
}

// Tests the position given by FhAutoPlacePosition, without levelling. The image's rectangle counts
// only when its texture exists and the hotspot is not 3D; otherwise a 21 pixel circle is used.
bool FhViewerGeometry::hitTestPointHotspot(FhPanoramaElementPointHotspot *hs, int mouseX, int mouseY, bool flat) const
{
    const HlvPanoramaProjectSPtr p = m_view.project().toStrongRef();
    const double ep = FhAutoPlacePosition::pan(*hs, p);
    const double et = FhAutoPlacePosition::tilt(*hs, p);
    if (!hs->customImage().isEmpty() && hs->customImageTexture() && !hs->use3D())
        return hitTestRect(ep, et, hs->width(), hs->height(), mouseX, mouseY, flat);
    return hitTestCircle(ep, et, mouseX, mouseY, 21.0, flat, false);
}

// Returns the first polygon in element order that contains the mouse, so an earlier one wins where
// two overlap, or null if none does. Flat views compare in pan and tilt, others in pixels with y
// upwards.
FhPanoramaElementPolyHotspot *FhViewerGeometry::polygonHotspotAt(int mouseX, int mouseY) const
{
    if (!m_view.currentNode())
        return nullptr;
    const bool flat = m_view.isFlatPanorama();
    double mp = 0, mt = 0;
    if (flat)
        m_view.screenToPanorama(mouseX, mouseY, false, -1, mp, mt);
    const double px = flat ? mp : mouseX;
    const double py = flat ? mt : m_view.height() - mouseY;
    const double viewPan = normalizePan(m_view.currentView.pan) * Rad, viewTilt = m_view.currentView.tilt * Rad;
    const double f = focalLengthPixels();
    const double W = qMax(1, m_view.width()), H = qMax(1, m_view.height());
    // The view's clipping planes in view space (inside where a·x + b·y + c·z + d < 0):
    // near 0.001 and far 3, and the four sides of the view pyramid.
    const double hx = W / 2.0, hy = H / 2.0;
    // For the side planes, f·x + hx·z < 0 means x < hx / f at depth 1: with a width of 800 and f
    // 300, x must stay below 1.33.
    const double planes[6][4] = {
        {0, 0, 1, 0.001}, {0, 0, -1, -3.0}, {f, 0, hx, 0}, {-f, 0, hx, 0}, {0, f, hy, 0}, {0, -f, hy, 0},
    };
    for (FhPanoramaElement *el : m_view.currentNode()->elements()) {
        auto *poly = qobject_cast<FhPanoramaElementPolyHotspot *>(el);
        if (!poly)
            continue;
        QList<FhCorner> shape;
        for (const FhPanoramaVertexSPtr &v : poly->vertices()) {
            if (flat) {
                shape.append(FhCorner{v->pan, v->tilt, 0});
                continue;
            }
            const double ct = std::cos(v->tilt * Rad);
            const double x = -std::sin(v->pan * Rad) * ct, y = std::sin(v->tilt * Rad),
                         z = -std::cos(v->pan * Rad) * ct;
            // Into view space: undo the view's pan, then its tilt.
            const double x1 = std::cos(viewPan) * x - std::sin(viewPan) * z;
            const double z1 = std::cos(viewPan) * z + std::sin(viewPan) * x;
            const double y2 = std::cos(viewTilt) * y + std::sin(viewTilt) * z1;
            const double z2 = std::cos(viewTilt) * z1 - std::sin(viewTilt) * y;
            shape.append(FhCorner{x1, y2, z2});
        }
        if (!flat) {
            // Each plane cuts what the previous one left. This must precede the division by z,
            // since a vertex behind the viewer would be mirrored onto the screen.
            for (const auto &pl : planes) {
                auto dist = [&pl](const FhCorner &c) { return pl[0] * c.x + pl[1] * c.y + pl[2] * c.z + pl[3]; };
                QList<FhCorner> clipped;
                for (int i = 0; i < shape.size(); ++i) {
                    const FhCorner &a = shape.at(i);
                    const FhCorner &b = shape.at((i + 1) % shape.size());
                    const double da = dist(a), db = dist(b);
                    if (da < 0)
                        clipped.append(a);
                    if ((da < 0 && db > 0) || (da > 0 && db < 0)) {
                        // The share of the way from a to b where the edge meets the plane: da = -1
                        // and db = 3 give 0.25.
                        const double t = da / (da - db);
                        clipped.append(FhCorner{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)});
                    }
                }
                shape = clipped;
            }
            for (FhCorner &c : shape)
                c = FhCorner{-f / c.z * c.x + W / 2.0, -f / c.z * c.y + H / 2.0, 0};
        }
        // A polygon wholly outside the view has been clipped to nothing by now.
        if (shape.size() < 2)
            continue;
        bool inside = false;
        for (int i = 0; i < shape.size(); ++i) {
            const double x1 = shape.at(i).x, y1 = shape.at(i).y;
            const double x2 = shape.at((i + 1) % shape.size()).x, y2 = shape.at((i + 1) % shape.size()).y;
            // Counts the edges crossed to the left of the mouse; an odd count is inside. In a
            // square from 0 to 10, the point (5, 5) passes only the left edge. The half-open
            // ranges count a shared corner once and skip horizontal edges, so y1 - y2 is never
            // zero in the division.
            if (((py > y2 && py <= y1) || (py > y1 && py <= y2)) && px > (py - y2) / (y1 - y2) * (x1 - x2) + x2)
                inside = !inside;
        }
        if (inside)
            return poly;
    }
    return nullptr;
}
