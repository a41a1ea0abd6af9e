// The GL view's mapping between widget pixels and panorama directions, and
// the matrices of the panorama-space drawing families.

#include "glviewmapping.h"
#include "fhviewerangles.h"

#include "glpanoviewer.h"

#include "fhgeometry.h"
#include "fhroundhalfaway.h"
#include "glpanoviewerpainterremap.h"
#include "xfmremapaction.h"

#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <cmath>
#include <vector>

namespace {

using FhViewerAngles::Deg;

} // namespace

// Qt's rotate multiplies on the right, so a panorama vector is turned by the pan first and the
// tilt second. Swapping the two calls would tilt about a panorama axis instead of the screen's
// horizontal one.
QMatrix4x4 GlViewMapping::worldMatrix() const
{
    QMatrix4x4 m;
    m.rotate(float(m_view.currentView.tilt), -1, 0, 0);
    m.rotate(float(m_view.pan()), 0, -1, 0);
    return m;
}

// A zero height falls back to an aspect of 1, which avoids dividing by zero.
QMatrix4x4 GlViewMapping::projectionMatrix() const
{
    QMatrix4x4 m;
    m.perspective(float(m_view.verticalFov()),
                  m_view.height() > 0 ? float(m_view.width()) / float(m_view.height()) : 1.0f, 0.01f, 100.0f);
    return m;
}

// Yaw grows to the right and pitch grows downwards. When the remap step is absent or rejects the
// pixel, both outputs stay untouched, so callers must initialise them.
void GlViewMapping::screenToViewAngles(int x, int y, double &yaw, double &pitch) const
{
    const double w = m_view.width();
    const double h = m_view.height();
    // The closed form holds only for a settled view or a blend that starts from projection 0;
    // other cases go through the remap chain's destination step.
    if ((m_view.projection == 0 || m_view.projection == 4) &&
        (m_view.projectionBlend == 1.0 || m_view.previousProjection == 0)) {
        const double v = std::min(m_view.verticalFov(), 120.0);
        // Focal length in pixels: h = 1000 and v = 90 give f = 500, so a pixel 500 right of centre
        // has yaw 45.
        const double f = h / (2.0 * std::tan(v * M_PI / 360.0));
        const double dx = x - w / 2.0;
        const double dy = y - h / 2.0;
        yaw = std::atan(dx / f) / Deg;
        pitch = std::atan(dy / std::sqrt(dx * dx + f * f)) / Deg;
        return;
    }
    XfmRemapAction *step = m_view.remapPainter ? m_view.remapPainter->destinationStep() : nullptr;
    if (!step)
        return;
    XfmPixelState p;
    p.state = XfmStateDestination;
    p.dstX = 2.0 * x / w - 1.0;
    // Both axes are divided by the width to keep pixels square: a 1000x500 view spans -1..1 across
    // but -0.5..0.5 down.
    p.dstY = (2.0 * y - h) / w;
    if (!step->apply(p))
        return;
    const double dx = p.direction[0], dy = p.direction[1], dz = p.direction[2];
    yaw = std::atan2(dx, -dz) / Deg;
    pitch = -std::atan2(dy, std::sqrt(dx * dx + dz * dz)) / Deg;
}

void GlViewMapping::screenToPanorama(int x, int y, bool applyLeveling, int decimals, double &outPan,
                                     double &outTilt) const
{
    const double w = m_view.width();
    const double h = m_view.height();
    if (m_view.isFlatPanorama()) {
        const float s = float(m_view.currentView.fov / h);
        outPan = m_view.currentView.pan - (x - w / 2.0) * s;
        outTilt = m_view.currentView.tilt - (y - h / 2.0) * s;
    } else {
        double yaw = 0.0, pitch = 0.0;
        screenToViewAngles(x, y, yaw, pitch);
        float vx = float(std::cos(-pitch * Deg)), vy = float(std::sin(-pitch * Deg)), vz = 0.0f;
        auto rotateXZ = [&](double angle) {
            const float c = float(std::cos(angle * Deg)), s = float(std::sin(angle * Deg));
            const float nx = c * vx + s * vz;
            const float nz = c * vz - s * vx;
            vx = nx;
            vz = nz;
        };
        auto rotateXY = [&](double angle) {
            const float c = float(std::cos(angle * Deg)), s = float(std::sin(angle * Deg));
            const float nx = c * vx - s * vy;
            const float ny = s * vx + c * vy;
            vx = nx;
            vy = ny;
        };
        // The order matters: the pixel's own offset comes first, then the view tilt, then the pan,
        // and levelling last.
        rotateXZ(yaw);
        rotateXY(m_view.currentView.tilt);
        rotateXZ(-m_view.currentView.pan);
        if (applyLeveling) {
            rotateXY(-m_view.levelPitch);
            const float c = float(std::cos(m_view.levelRoll * Deg)), s = float(std::sin(m_view.levelRoll * Deg));
            const float ny = c * vy - s * vz;
            const float nz = s * vy + c * vz;
            vy = ny;
            vz = nz;
        }
        // Pan ends up above -360 and at most 0: an atan2 of 30 degrees gives u = 210, wrapped to
        // -150, hence -330, while -30 stays -30.
        double u = (std::atan2(double(vz), double(vx)) + M_PI) / Deg;
        if (u > 180.0)
            u -= 360.0;
        outPan = u - 180.0;
        outTilt = std::atan2(double(vy), std::sqrt(double(vx) * vx + double(vz) * vz)) / Deg;
    }
    // A value of -1 keeps full precision; with 1, 12.34 becomes 12.3.
    if (decimals != -1) {
        const double q = std::pow(10.0, decimals);
        auto round = [q](double v) { return fhRoundHalfAway(q * v) / q; };
        outPan = round(outPan);
        outTilt = round(outTilt);
    }
}
