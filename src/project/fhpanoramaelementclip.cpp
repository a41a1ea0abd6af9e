/*
 * Moves an animation clip between its stored view and the runtime element. Loading overwrites the
 * settings and rebuilds the keyframe records from the view; saving writes the settings and adds
 * one stored keyframe per record. The records are plain heap objects, so a reload and the
 * destructor both release them through clearKeyframes.
 */
#include "fhpanoramaelementclip.h"

#include "hlvconfigpanoramaanimationclip.h"

FhPanoramaElementClip::FhPanoramaElementClip() = default;

FhPanoramaElementClip::~FhPanoramaElementClip()
{
    clearKeyframes();
}

int FhPanoramaElementClip::elementKind() const
{
    return PanoramaElementClip;
}

void FhPanoramaElementClip::clearKeyframes()
{
    // Frees the records before the list forgets them. Pointers taken from keyframes() earlier
    // dangle after this.
    qDeleteAll(m_keyframes);
    m_keyframes.clear();
}

void FhPanoramaElementClip::loadFromConfig(HlvConfigPanoramaAnimationClip *cfg)
{
    m_title = cfg->title();
    m_animationType = cfg->animationType();
    m_length = cfg->length();
    m_flyIn = cfg->flyIn();
    m_videoPano = cfg->videoPano();
    m_loop = cfg->loop();
    m_additionalTrackTitles = cfg->additionalTrackTitles();
    m_additionalTrackTypes = cfg->additionalTrackTypes();

    // The settings above are simply overwritten, but records are appended below, so a second load
    // would pile them up without this.
    clearKeyframes();
    for (HlvConfigPanoramaAnimationKeyframe *k : cfg->keyframes()) {
        auto *record = new FhClipKeyframe;
        record->property = k->keyframeProperty();
        record->value = k->value();
        record->time = k->time();
        record->transitionTime = k->transitionTime();
        record->type = k->keyframeType();
        // Handle times are stored as doubles but kept as whole time units.
        if (HlvConfigPanoramaAnimationBezierHandle *in = k->valueIn()) {
            // int() cuts toward zero: a stored 12.9 becomes 12 and is saved as 12.0. Without a
            // handle the record keeps its zeros.
            record->inTime = int(in->time());
            record->inValue = in->value();
        }
        if (HlvConfigPanoramaAnimationBezierHandle *out = k->valueOut()) {
            record->outTime = int(out->time());
            record->outValue = out->value();
        }
        record->additionalTrackId = k->additionalTrackId();
        m_keyframes.append(record);
    }
}

void FhPanoramaElementClip::saveToConfig(HlvConfigPanoramaAnimationClip *cfg) const
{
    cfg->setTitle(m_title);
    cfg->setLength(m_length);
    cfg->setAnimationType(m_animationType);
    cfg->setFlyIn(m_flyIn);
    cfg->setVideoPano(m_videoPano);
    cfg->setLoop(m_loop);
    cfg->setAdditionalTrackTitles(m_additionalTrackTitles);
    cfg->setAdditionalTrackTypes(m_additionalTrackTypes);
    // Nothing here removes keyframes that cfg already holds, so the caller passes a view without
    // any if it wants an exact copy.
    for (const FhClipKeyframe *record : m_keyframes) {
        HlvConfigPanoramaAnimationKeyframe *k = cfg->addKeyframe();
        k->setTime(record->time);
        k->setValue(record->value);
        k->setTransitionTime(record->transitionTime);
        k->setKeyframeType(record->type);
        k->setKeyframeProperty(record->property);
        if (HlvConfigPanoramaAnimationBezierHandle *in = k->valueIn()) {
            in->setTime(double(record->inTime));
            in->setValue(record->inValue);
        }
        if (HlvConfigPanoramaAnimationBezierHandle *out = k->valueOut()) {
            out->setTime(double(record->outTime));
            out->setValue(record->outValue);
        }
        k->setAdditionalTrackId(record->additionalTrackId);
    }
}
