/*
 * Supplies the defaults a projection step falls back on, the helpers the steps share and the
 * factory that turns a projection code into a step. A field of view enters through setup(), gets
 * its ratio from fovFactor(), and passes through setFovScaled() and convertFov() to setFov(), so a
 * step can override just the link it needs. Runs of pixels reach apply() through the default
 * applyBatch().
 */
#include "xfmremapaction.h"

#include <QtGlobal>
#include <cmath>

#include "xfmremapactionangularmap.h"
#include "xfmremapactioncubemap.h"
#include "xfmremapactioncubestrip.h"
#include "xfmremapactioncylindrical.h"
#include "xfmremapactionequirectangular.h"
#include "xfmremapactionfisheye.h"
#include "xfmremapactionmercator.h"
#include "xfmremapactionmirrorball.h"
#include "xfmremapactionrectilinear.h"
#include "xfmremapactionsphere.h"
#include "xfmremapactionstereographic.h"

XfmRemapAction::~XfmRemapAction() = default;

bool XfmRemapAction::apply(XfmPixelState &) const
{
    // The record stays untouched, so under the default applyBatch() such a step rejects its lanes
    // and leaves the batch's state where it was.
    return false;
}

bool XfmRemapAction::applyReverse(XfmPixelState &pixel) const
{
    return apply(pixel);
}

void XfmRemapAction::prepare() {}

bool XfmRemapAction::isCubeMap() const
{
    return false;
}

void XfmRemapAction::setFov(float) {}

void XfmRemapAction::setFovScaled(float fov, float k)
{
    setFov(convertFov(fov, k));
}

// A 400 x 300 image gives 400 / 300 = 1.333 for mode 0, 400 / 500 = 0.8 for mode 2 and 1 for other
// modes. A zero height or diagonal yields 1 instead of a division by zero.
double XfmRemapAction::fovFactor(int fovMode, QSize size)
{
    const double w = size.width();
    const double h = size.height();
    if (fovMode == 0)
        return h != 0.0 ? w / h : 1.0;
    if (fovMode == 2) {
        const double d = std::sqrt(w * w + h * h);
        return d != 0.0 ? w / d : 1.0;
    }
    return 1.0;
}

void XfmRemapAction::setup(float fov, int fovMode, QSize size)
{
    setFovScaled(fov, float(fovFactor(fovMode, size)));
}

float XfmRemapAction::resolutionScale(int &) const
{
    return 1.0f;
}

QByteArray XfmRemapAction::kernelSource(int &) const
{
    return QByteArray();
}

QByteArray XfmRemapAction::kernelSourceCopy(int &state) const
{
    return kernelSource(state);
}

QStringList XfmRemapAction::kernelParameters() const
{
    return QStringList();
}

QByteArray XfmRemapAction::glslSource(XfmShaderState &) const
{
    return QByteArray();
}

float XfmRemapAction::convertFov(float fov, float) const
{
    return fov;
}

float XfmRemapAction::maximumFov() const
{
    return 360.0f;
}

void XfmRemapAction::applyBatch(XfmPixelBatch &b) const
{
    int state = b.state;
    for (int i = 0; i < b.count; ++i) {
        XfmPixelState p;
        p.state = b.state;
        p.dstX = b.dstX[i];
        p.dstY = b.dstY[i];
        p.srcX = b.srcX[i];
        p.srcY = b.srcY[i];
        p.dstFace = b.dstFace;
        p.srcFace = b.srcFace[i];
        p.weight = b.weight[i];
        p.direction[0] = b.dirX[i];
        p.direction[1] = b.dirY[i];
        p.direction[2] = b.dirZ[i];
        const bool ok = apply(p);
        // Read before the valid test, so a run whose lanes were all rejected earlier still
        // advances to the next stage.
        state = p.state;
        if (!b.valid[i])
            continue;
        b.valid[i] = ok ? 1 : 0;
        b.srcX[i] = float(p.srcX);
        b.srcY[i] = float(p.srcY);
        b.srcFace[i] = p.srcFace;
        b.weight[i] = p.weight;
        b.dirX[i] = p.direction[0];
        b.dirY[i] = p.direction[1];
        b.dirZ[i] = p.direction[2];
    }
    // Stored after the loop because each lane has to start from the state the batch came in with.
    b.state = state;
}

void xfmWrongState()
{
    // qFatal does not return, which the [[noreturn]] declaration relies on: callers end without a
    // return value after this call.
    qFatal("Wrong State!");
}

float xfmTwoStageScale(int &state, float toDirection, float toSource)
{
    if (state == XfmStateDestination) {
        state = XfmStateDirection;
        return toDirection;
    }
    if (state == XfmStateDirection) {
        state = XfmStateSource;
        return toSource;
    }
    return 1.0f;
}

void xfmNormalize(float &x, float &y, float &z)
{
    const float length = std::sqrt(x * x + y * y + z * z);
    if (length != 0.0f) {
        x /= length;
        y /= length;
        z /= length;
    }
}

bool xfmSetDirection(XfmPixelState &pixel, float x, float y, float z)
{
    xfmNormalize(x, y, z);
    pixel.direction[0] = x;
    pixel.direction[1] = y;
    pixel.direction[2] = z;
    pixel.state = XfmStateDirection;
    return true;
}

// Only codes 0, 4, 8, 9 and 12 take fov, and only 5 and 7 take the parameter, where 0 stands for
// 1.
XfmRemapActionUPtr createRemapAction(int code, float fov, float parameter)
{
    const float m = parameter == 0.0f ? 1.0f : parameter;
    switch (code) {
    case 0:
    case 4:
        return std::make_unique<XfmRemapActionRectilinear>(fov);
    case 1:
        return std::make_unique<XfmRemapActionEquirectangular>(360.0f);
    case 2:
        return std::make_unique<XfmRemapActionCubeMap>();
    case 3:
        return std::make_unique<XfmRemapActionCubeStrip>();
    case 5:
        return std::make_unique<XfmRemapActionMirrorBall>(m);
    case 6:
        return std::make_unique<XfmRemapActionSphere>();
    case 7:
        return std::make_unique<XfmRemapActionAngularMap>(m);
    case 8:
        return std::make_unique<XfmRemapActionCylindrical>(fov);
    case 9:
        return std::make_unique<XfmRemapActionStereographic>(fov);
    case 10:
    case 11:
        return std::make_unique<XfmRemapActionMercator>();
    case 12:
        return std::make_unique<XfmRemapActionFisheye>(fov);
    default:
        return nullptr;
    }
}
