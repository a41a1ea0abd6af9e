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

protected:
    void paintGL() override;
};
