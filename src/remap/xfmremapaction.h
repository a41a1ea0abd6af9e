#pragma once
// XfmRemapAction: one step of a projection conversion chain. A step moves a
// pixel record one stage further (destination position -> direction ->
// source position). Steps are made by createRemapAction or directly, handed
// to an XfmRemapContext, which owns them, and are read-only while workers
// run, so every apply is safe on several threads with separate records.

#include "xfmpixelstate.h"

#include <QByteArray>
#include <QSize>
#include <QStringList>
#include <memory>

class XfmRemapContext;

class XfmRemapAction
{
public:
    XfmRemapAction() = default;
    XfmRemapAction(const XfmRemapAction &) = delete;
    XfmRemapAction &operator=(const XfmRemapAction &) = delete;
    virtual ~XfmRemapAction();

    // Moves the record on by one stage; false when the pixel has no result.
    virtual bool apply(XfmPixelState &pixel) const;
    // Used when a chain is walked from its end to its start.
    virtual bool applyReverse(XfmPixelState &pixel) const;
    virtual void prepare();
    virtual bool isCubeMap() const;
    virtual void setFov(float fov);
    virtual void setFovScaled(float fov, float k);
    // fovMode 0: fov is vertical, 1: horizontal, 2: diagonal.
    virtual void setup(float fov, int fovMode, QSize size);
    // Resolution ratio of this stage; advances the state as apply would.
    virtual float resolutionScale(int &state) const;
    virtual QByteArray kernelSource(int &state) const;
    virtual QByteArray kernelSourceCopy(int &state) const;
    virtual QStringList kernelParameters() const;
    virtual QByteArray glslSource(XfmShaderState &state) const;
    virtual float convertFov(float fov, float k) const;
    virtual float maximumFov() const;

    // The batch form of apply: every lane of the run, one loop per step.
    // Lanes already rejected stay rejected. The default walks the lanes
    // through apply; the steps of this library all have their own loop.
    virtual void applyBatch(XfmPixelBatch &batch) const;

    XfmRemapContext *context() const { return m_context; }
    virtual void setContext(XfmRemapContext *context) { m_context = context; }

    // k of setup: the ratio that turns the given fov into a horizontal one.
    static double fovFactor(int fovMode, QSize size);

private:
    XfmRemapContext *m_context = nullptr;
};

using XfmRemapActionUPtr = std::unique_ptr<XfmRemapAction>;

// Ends the process: only a wrongly assembled chain calls a step in a state it
// does not handle.
[[noreturn]] void xfmWrongState();

// resolutionScale of a two-stage step: toDirection for the destination ->
// direction stage, toSource for direction -> source, 1 otherwise.
float xfmTwoStageScale(int &state, float toDirection, float toSource);

// applyBatch of a two-stage step whose stages are whole-run loops: runs the
// loop of the batch's stage and advances the state. Called once per run.
template <typename ToDirection, typename ToSource>
inline void xfmTwoStageBatch(XfmPixelBatch &batch, ToDirection toDirection, ToSource toSource)
{
    if (batch.state == XfmStateDestination) {
        toDirection(batch);
        batch.state = XfmStateDirection;
        return;
    }
    if (batch.state == XfmStateDirection) {
        toSource(batch);
        batch.state = XfmStateSource;
        return;
    }
    xfmWrongState();
}

// Normalises (x, y, z) in place; a zero vector stays zero.
void xfmNormalize(float &x, float &y, float &z);

// Ends a destination -> direction stage: stores (x, y, z) normalised as the
// record's direction and advances its state. Always true.
bool xfmSetDirection(XfmPixelState &pixel, float x, float y, float z);

// The projection step of a projection code (0..12); null for other codes.
XfmRemapActionUPtr createRemapAction(int code, float fov, float parameter);
