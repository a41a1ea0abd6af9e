/*
 * Turns a stored field of view into the angle across or up the view: the mode picks a factor from
 * the aspect ratio, and scaledFov() applies it as the projection requires.
 */
#include "hlvfovmodes.h"

#include "fhangles.h"
#include "fhenumtables.h"

#include <cmath>

namespace {

using FhAngles::degToRad;
using FhAngles::radToDeg;

// The field of view scaled by k as the projection sees it: rectilinear (and
// unknown) scale the tangent, stereographic the tangent of the quarter angle.
double scaledFov(double fov, int projection, double k)
{
    // 90 degrees with k = 2 gives 2 * atan(2), about 126.9 degrees, where plain scaling would give
    // 180.
    if (projection == ProjectionRectilinear || projection == ProjectionUnknown)
        return 2.0 * std::atan(std::tan(fov * degToRad / 2.0) * k) * radToDeg;
    if (projection == ProjectionStereo)
        return 4.0 * std::atan(std::tan(fov * degToRad / 4.0) * k) * radToDeg;
    return fov * k;
}

} // namespace

namespace HlvFovModes {

double horizontal(double fov, double aspect, int fovMode, int projection)
{
    const double a = aspect;
    if (a == 0.0)
        return fov;
    double k = 1.0;
    switch (fovMode) {
    case FovModeVertical:
        k = a;
        break;
    case FovModeHorizontal:
        return fov;
    case FovModeDiagonal:
        // A view a wide and 1 high has the diagonal sqrt(a * a + 1), so its width is this share of
        // it.
        k = a / std::sqrt(a * a + 1.0);
        break;
    default:
        break;
    }
    return scaledFov(fov, projection, k);
}

double vertical(double fov, double aspect, int fovMode, int projection)
{
    const double a = aspect;
    // Also keeps the division by a below from meeting zero.
    if (a == 0.0)
        return fov;
    double k = 1.0;
    switch (fovMode) {
    case FovModeVertical:
        return fov;
    case FovModeHorizontal:
        k = 1.0 / a;
        break;
    case FovModeDiagonal:
        k = 1.0 / std::sqrt(a * a + 1.0);
        break;
    default:
        break;
    }
    return scaledFov(fov, projection, k);
}

} // namespace HlvFovModes
