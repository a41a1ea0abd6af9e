#pragma once
// FhTargetViewer: the small panorama view of the hotspot panel in which a
// hotspot's target view is picked. The panorama view that marks its centre
// with a grey cross, the direction the target view will face.

#include "glpanoviewer.h"

class FhTargetViewer : public GlPanoViewer
{
    Q_OBJECT
public:
    using GlPanoViewer::GlPanoViewer;

    // The measure its fov is given in: 0 vertical, 1 horizontal, 2 diagonal;
    // other values are ignored.
    void setFovMode(int mode);
    int fovMode() const override { return m_fovMode; }

protected:
    void paintGL() override;

private:
    int m_fovMode = 1;
};
