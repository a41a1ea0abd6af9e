/*
 * Describes the settings of a video output as typed properties, each bound to an element name and
 * most with a fallback value beside it.
 */
#pragma once
// The video output item: renders an animation of the project into frames and
// optionally encodes them into a video. Owns its transition view.

#include "hlvconfigpanoramaoutputitem.h"

// A forward declaration is enough for the pointer; code that deletes or uses the transition needs
// its full header.
class HlvConfigPanoramaOutputTransition;

class HlvConfigPanoramaOutputAnimation : public HlvConfigPanoramaOutputItem
{
    Q_OBJECT
    HLV_PROPERTY_STRING(animation, setAnimation, "animation", "Animation01")
    HLV_PROPERTY_INT(width, setWidth, "width", 1080)
    HLV_PROPERTY_INT(height, setHeight, "height", 720)
    HLV_PROPERTY_INT(framerate, setFramerate, "framerate", 24)
    HLV_PROPERTY_BOOL(oversampling, setOversampling, "oversampling", false)
    HLV_PROPERTY_BOOL(enableMotionBlur, setEnableMotionBlur, "enablemotionblur", false)
    HLV_PROPERTY_INT(motionBlurShutterAngle, setMotionBlurShutterAngle, "motionblurshutterangle", 180)
    HLV_PROPERTY_INT(motionBlurSamples, setMotionBlurSamples, "motionblursamples", 3)
    HLV_PROPERTY_BOOL(generateMovie, setGenerateMovie, "generatemovie", false)
    HLV_PROPERTY_BOOL(deleteFrames, setDeleteFrames, "deleteframes", false)
    HLV_PROPERTY_ENUM(videoQuality, setVideoQuality, "videoquality", VideoQuality, "", VideoQualityNormal)
public:
    explicit HlvConfigPanoramaOutputAnimation(QDomNode node);
    // The output list deletes its items through base class pointers, so this override is what
    // frees the transition.
    ~HlvConfigPanoramaOutputAnimation() override;

    // Ownership stays with the item, so the pointer must not be deleted or outlive it.
    HlvConfigPanoramaOutputTransition *transition() const { return m_transition; }

private:
    // Null only until the constructor body assigns it.
    HlvConfigPanoramaOutputTransition *m_transition = nullptr;
};
