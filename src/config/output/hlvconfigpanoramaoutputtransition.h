#pragma once
// The transition between nodes: a child of the video output and of every
// player output.

#include "hlvconfigviewproperty.h"

class HlvConfigPanoramaOutputTransition : public FhConfigNode
{
    Q_OBJECT
    HLV_PROPERTY_BOOL(enabled, setEnabled, "enabled", true)
    HLV_PROPERTY_BOOL(zoomOutWait, setZoomOutWait, "zoomoutwait", true)
    HLV_PROPERTY_FLOAT(zoomFov, setZoomFov, "zoomfov", 20.0f)
    HLV_PROPERTY_FLOAT(zoomAfterInFov, setZoomAfterInFov, "zoomafterinfov", -1.0f)
    HLV_PROPERTY_FLOAT(zoomAfterOutFov, setZoomAfterOutFov, "zoomafteroutfov", -1.0f)
    HLV_PROPERTY_FLOAT(zoomSpeed, setZoomSpeed, "zoomspeed", 2.0f)
    HLV_PROPERTY_FLOAT(transitionTime, setTransitionTime, "transitiontime", 1.0f)
    HLV_PROPERTY_COLOR(transitionColor, setTransitionColor, "transitioncolor", QColor(0, 0, 0, 255))
    HLV_PROPERTY_INT(softEdge, setSoftEdge, "softedge", 0)
    // Missing or unknown: a cross dissolve, not a cut.
    HLV_PROPERTY_ENUM(transitionType, setTransitionType, "transitiontype", TransitionType, "", TransitionCrossDissolve)
    HLV_PROPERTY_ENUM(zoomInEnabled, setZoomInEnabled, "zoominenabled", TransitionEffect, "", TransitionEffectNone)
    HLV_PROPERTY_ENUM(zoomOutEnabled, setZoomOutEnabled, "zoomoutenabled", TransitionEffect, "", TransitionEffectNone)
public:
    explicit HlvConfigPanoramaOutputTransition(QDomNode node);
    ~HlvConfigPanoramaOutputTransition() override;

    // Field of view after the zoom effect: the zoom-out or zoom-in value for
    // those effects, 0 for any other.
    double zoomAfterFov() const;

    // Fills a start of the zoom after the transition that is not set (-1):
    // the zoom in starts from the zoom target widened by 70 degrees in the
    // vertical field-of-view mode (a FovMode value), by 100 in the others;
    // the zoom out starts from the zoom target. Stored in the document.
    void completeZoomStarts(int fovMode);
};
