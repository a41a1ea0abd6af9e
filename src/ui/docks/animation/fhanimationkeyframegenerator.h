#pragma once
// FhAnimationKeyframeGenerator: makes keyframes from the editor view for the
// Animation dock's current clip: the view's pan, tilt and field of view at the
// play head (or their removal where they already stand), the "magic" move from
// the clip's last keyframe to the view at a speed from the settings, and a
// hotspot's position on its tracks. Each batch is one undo step.

#include <QCoreApplication>
#include <QString>

class DockWidgetAnimation;

class FhAnimationKeyframeGenerator
{
    // The dock's texts keep their translation context.
    Q_DECLARE_TR_FUNCTIONS(DockWidgetAnimation)
public:
    explicit FhAnimationKeyframeGenerator(DockWidgetAnimation &dock);

    void createKeyframesAll();
    void createKeyframesMagic();
    void createKeyframesActiveHotspot();
    void createKeyframesForHotspot(QString hotspotId);

private:
    // The frame keyframes go to: the play head's while playing, else the current time.
    int generatorTime() const;

    DockWidgetAnimation &m_dock;
};
