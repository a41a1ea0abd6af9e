#include "hlvconfigpanoramaanimationclip.h"

#include "fhanimationclipkeyframe.h"
#include "hlvconfigviewlist.h"

#include <QtMath>

namespace {
const char *const KeyframeTag = "keyframe";

// Stored and runtime values count as equal within 0.001 of the stored value,
// so a stored 0 only matches 0.
bool isClose(double stored, double value)
{
    return qAbs(stored - value) <= 0.001 * qAbs(stored);
}

// Keyframes of another additional track are not considered.
bool isOnTrack(const HlvConfigPanoramaAnimationKeyframe *keyframe, int property, const QString &trackId)
{
    return property != KeyframePropertyAdditional || keyframe->additionalTrackId() == trackId;
}
} // namespace

// ---- Bezier handle ------------------------------------------------------------

// ---- keyframe ---------------------------------------------------------------------
// ---- clip -------------------------------------------------------------------------

HlvConfigPanoramaAnimationClip::HlvConfigPanoramaAnimationClip(QDomNode node)
    : FhConfigNode(node)
{
    HlvConfigViewList::collect(this, KeyframeTag, m_keyframes);
}

HlvConfigPanoramaAnimationClip::~HlvConfigPanoramaAnimationClip()
{
    qDeleteAll(m_keyframes);
}

HlvConfigPanoramaAnimationKeyframe *HlvConfigPanoramaAnimationClip::addKeyframe()
{
    return HlvConfigViewList::add(this, KeyframeTag, m_keyframes);
}

void HlvConfigPanoramaAnimationClip::removeKeyframe(HlvConfigPanoramaAnimationKeyframe *keyframe)
{
    HlvConfigViewList::remove(this, m_keyframes, keyframe);
}

HlvConfigPanoramaAnimationKeyframe *HlvConfigPanoramaAnimationClip::keyframeAt(int time, int property,
                                                                               const QString &trackId) const
{
    for (HlvConfigPanoramaAnimationKeyframe *keyframe : m_keyframes) {
        const int p = keyframe->keyframeProperty();
        if (!isOnTrack(keyframe, p, trackId))
            continue;
        if (keyframe->time() == time && p == property)
            return keyframe;
    }
    return nullptr;
}

HlvConfigPanoramaAnimationKeyframe *HlvConfigPanoramaAnimationClip::keyframeOf(const FhAnimationClipKeyframe &record,
                                                                               const QString &trackId) const
{
    for (HlvConfigPanoramaAnimationKeyframe *keyframe : m_keyframes) {
        const int p = keyframe->keyframeProperty();
        if (!isOnTrack(keyframe, p, trackId))
            continue;
        if (keyframe->time() != record.time || p != record.property || !isClose(keyframe->value(), record.value)
            || !isClose(keyframe->transitionTime(), record.transitionTime))
            continue;
        const int type = keyframe->keyframeType();
        if (type != record.type)
            continue;
        if (type == KeyframeBezier || type == KeyframeContinuousBezier) {
            const HlvConfigPanoramaAnimationBezierHandle *in = keyframe->valueIn();
            const HlvConfigPanoramaAnimationBezierHandle *out = keyframe->valueOut();
            if (!isClose(in->time(), record.inTime) || !isClose(in->value(), record.inValue)
                || !isClose(out->time(), record.outTime) || !isClose(out->value(), record.outValue))
                continue;
        }
        return keyframe;
    }
    return nullptr;
}

bool HlvConfigPanoramaAnimationClip::hasElementTrack(const QString &id) const
{
    const QVariantMap types = additionalTrackTypes();
    for (auto it = types.cbegin(); it != types.cend(); ++it) {
        if (FhConfigNode::decodeInt(it.value().toString(), 0) != ElementTrackType)
            continue;
        if (it.key().section(QLatin1Char('|'), 0, 0) == id)
            return true;
    }
    return false;
}
