#pragma once
// GlViewMapping: the GL view's mapping between widget pixels (y down) and
// view angles or panorama directions (leveling applied when asked), and the
// world and projection matrices of its panorama-space drawing.

#include <QMatrix4x4>

class GlPanoViewer;

class GlViewMapping
{
public:
    explicit GlViewMapping(GlPanoViewer &view) : m_view(view) {}

    // The matrices of the panorama-space families.
    QMatrix4x4 worldMatrix() const;
    QMatrix4x4 projectionMatrix() const;
    // Widget pixels (y down) to view angles and to panorama directions.
    void screenToViewAngles(int x, int y, double &yaw, double &pitch) const;
    void screenToPanorama(int x, int y, bool applyLeveling, int decimals, double &outPan, double &outTilt) const;

private:
    GlPanoViewer &m_view;
};
