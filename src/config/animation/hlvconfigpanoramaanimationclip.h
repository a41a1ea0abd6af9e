#pragma once
// One animation clip (the keyframes of one node) with its keyframes and their
// Bezier handles. A clip owns its keyframe views, a keyframe its two handles;
// removed keyframes go to the caller, which keeps them for undo.

#include "hlvconfigviewproperty.h"

#include <QList>
#include "hlvconfigpanoramaanimationbezierhandle.h"
#include "hlvconfigpanoramaanimationkeyframe.h"

struct FhAnimationClipKeyframe;

class HlvConfigPanoramaAnimationClip : public FhConfigNode
{
    Q_OBJECT
    HLV_PROPERTY_STRING(nodeId, setNodeId, "nodeid", "")
    HLV_PROPERTY_STRING(title, setTitle, "title", "Clip01")
    HLV_PROPERTY_INT(length, setLength, "length", 100)
    HLV_PROPERTY_BOOL(flyIn, setFlyIn, "flyin", false)
    HLV_PROPERTY_BOOL(videoPano, setVideoPano, "videopano", false)
    HLV_PROPERTY_BOOL(loop, setLoop, "loop", false)
    HLV_PROPERTY_ENUM(animationType, setAnimationType, "animationtype", AnimationType, "keyframe", 0)
    // Track key -> title, and track key -> type code as text.
    HLV_PROPERTY_MAP(additionalTrackTitles, setAdditionalTrackTitles, "additionaltracktitles")
    HLV_PROPERTY_MAP(additionalTrackTypes, setAdditionalTrackTypes, "additionaltracktypes")
public:
    // Track type of an additional track that animates one hotspot.
    static constexpr int ElementTrackType = 3;

    explicit HlvConfigPanoramaAnimationClip(QDomNode node);
    ~HlvConfigPanoramaAnimationClip() override;

    QList<HlvConfigPanoramaAnimationKeyframe *> &keyframes() { return m_keyframes; }
    const QList<HlvConfigPanoramaAnimationKeyframe *> &keyframes() const { return m_keyframes; }
    HlvConfigPanoramaAnimationKeyframe *addKeyframe();
    // Detaches the element and drops the view from the list; the caller keeps it.
    void removeKeyframe(HlvConfigPanoramaAnimationKeyframe *keyframe);

    // The keyframe at a time on one property (and, for additional tracks, one track).
    HlvConfigPanoramaAnimationKeyframe *keyframeAt(int time, int property, const QString &trackId) const;
    // The stored keyframe that a runtime record stands for (values compared
    // with a relative tolerance of 0.001).
    HlvConfigPanoramaAnimationKeyframe *keyframeOf(const FhAnimationClipKeyframe &record, const QString &trackId) const;
    // Whether an additional track animates the element with this id.
    bool hasElementTrack(const QString &id) const;

private:
    QList<HlvConfigPanoramaAnimationKeyframe *> m_keyframes;
};
