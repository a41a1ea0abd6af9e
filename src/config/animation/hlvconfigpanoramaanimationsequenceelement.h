#pragma once
// HlvConfigPanoramaAnimationSequenceElement: one step of an animation (see
// hlvconfigpanoramaanimation.h).

#include "hlvconfigviewproperty.h"
#include <QList>

// One step of an animation: a clip played on a node.
class HlvConfigPanoramaAnimationSequenceElement : public FhConfigNode
{
    Q_OBJECT
    HLV_PROPERTY_STRING(nodeId, setNodeId, "nodeid", "")
    HLV_PROPERTY_STRING(clipTitle, setClipTitle, "cliptitle", "")
    HLV_PROPERTY_ENUM(transitionType, setTransitionType, "transitiontype", TransitionType, "", 0)
public:
    explicit HlvConfigPanoramaAnimationSequenceElement(QDomNode node);
    ~HlvConfigPanoramaAnimationSequenceElement() override;
};
