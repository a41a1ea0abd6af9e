#pragma once
// FhAnimationClipping: where a clip's camera track leaves the view limits of
// its node. For every frame of the clip it says whether the node's pan, tilt
// or field-of-view limits (the field of view's for the projection of that
// frame) change the track's value, and per track whether any frame does; the
// Animation dock marks those frames. A value of the last pass; owns nothing.

#include <QMap>
#include <QPointer>
#include <functional>

class FhAnimationClip;

class FhAnimationClipping
{
public:
    // How a pass ended.
    enum class Pass {
        Done,        // every frame was looked at, or a new pass was asked for
        ClipGone,    // the clip was removed or replaced meanwhile: nothing is known
        Hidden,      // the dock was hidden meanwhile: what is known stays, unsummed
    };

    // property: 0 pan, 1 tilt, 2 field of view.
    bool isClippedAt(int property, int time) const;
    bool isTrackClipped(int property) const;
    void reset();

    // One pass over frames 0 to clipLength of clip, for a view of that
    // aspect; it lets events run between frames (the clip may go meanwhile)
    // and asks after each whether the clip is still the one shown, whether a
    // new pass was asked for and whether the dock is still visible.
    Pass run(const QPointer<FhAnimationClip> &clip, int clipLength, double aspect,
             const std::function<bool()> &stillCurrent, const std::function<bool()> &newPassAsked,
             const std::function<bool()> &visible);

private:
    QMap<int, bool> m_panClipping;
    QMap<int, bool> m_tiltClipping;
    QMap<int, bool> m_fovClipping;
    QMap<int, bool> m_clippingSummary;
};
