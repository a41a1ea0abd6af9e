#pragma once
// HlvConfigPanoramaAnimationKeyframe: one keyframe of an animation clip's
// track (see hlvconfigpanoramaanimationclip.h).

#include "hlvconfigviewproperty.h"
#include <QList>
#include "hlvconfigpanoramaanimationbezierhandle.h"

class HlvConfigPanoramaAnimationKeyframe : public FhConfigNode
{
    Q_OBJECT
    HLV_PROPERTY_INT(time, setTime, "time", 0)
    HLV_PROPERTY_DOUBLE(value, setValue, "value", 0.0)
    HLV_PROPERTY_STRING(valueString, setValueString, "valuestring", "")
    HLV_PROPERTY_DOUBLE(transitionTime, setTransitionTime, "transitiontime", 0.0)
    HLV_PROPERTY_ENUM(keyframeType, setKeyframeType, "type", KeyframeType, "linear", 0)
    HLV_PROPERTY_ENUM(keyframeProperty, setKeyframeProperty, "property", KeyframeProperty, "pan", 0)
    HLV_PROPERTY_STRING(additionalTrackId, setAdditionalTrackId, "additionaltrackid", "")
public:
    explicit HlvConfigPanoramaAnimationKeyframe(QDomNode node);
    ~HlvConfigPanoramaAnimationKeyframe() override;

    HlvConfigPanoramaAnimationBezierHandle *valueIn() const { return m_valueIn; }
    HlvConfigPanoramaAnimationBezierHandle *valueOut() const { return m_valueOut; }

    void clearChildren() override;
    void buildChildren() override;

private:
    HlvConfigPanoramaAnimationBezierHandle *m_valueIn = nullptr;
    HlvConfigPanoramaAnimationBezierHandle *m_valueOut = nullptr;
};
