#pragma once
// HlvConfigPanoramaAnimationBezierHandle: a keyframe's Bezier handle (see
// hlvconfigpanoramaanimationclip.h).

#include "hlvconfigviewproperty.h"
#include <QList>

class HlvConfigPanoramaAnimationBezierHandle : public FhConfigNode
{
    Q_OBJECT
    HLV_PROPERTY_DOUBLE(time, setTime, "time", 0.0)
    HLV_PROPERTY_DOUBLE(value, setValue, "value", 0.0)
public:
    explicit HlvConfigPanoramaAnimationBezierHandle(QDomNode node);
    ~HlvConfigPanoramaAnimationBezierHandle() override;
};
