/*
 * Walks a clip frame by frame, runs each camera position through the node's view clamping and
 * records which of pan, tilt and field of view came back changed. Events run between frames, so
 * the clip, the dock's state or the request itself may change during a pass, and the callbacks
 * decide whether to go on. The per-frame maps fill as the pass advances, while the per-track
 * summary is written at its end.
 */
#include "fhanimationclipping.h"

#include "fhanimationclip.h"
#include "hlvconfigfovminmaxdefault.h"
#include "hlvconfigminmaxdefault.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaviewingparameter.h"
#include "hlvpanorama.h"

#include <QCoreApplication>

// A frame the last pass did not reach reads as not clipped, as does a property outside 0 to 2.
bool FhAnimationClipping::isClippedAt(int property, int time) const
{
    switch (property) {
    case 0:
        return m_panClipping.value(time, false);
    case 1:
        return m_tiltClipping.value(time, false);
    case 2:
        return m_fovClipping.value(time, false);
    default:
        return false;
    }
}

bool FhAnimationClipping::isTrackClipped(int property) const
{
    return m_clippingSummary.value(property, false);
}

void FhAnimationClipping::reset()
{
    m_panClipping.clear();
    m_tiltClipping.clear();
    m_fovClipping.clear();
    for (int i = 0; i < 3; ++i)
        m_clippingSummary.insert(i, false);
}

// The clip must be set and have a node on entry. It is passed as a reference to a QPointer, so its
// deletion while events run shows up as null in the check after them.
FhAnimationClipping::Pass FhAnimationClipping::run(const QPointer<FhAnimationClip> &clip, int clipLength,
                                                   double aspect, const std::function<bool()> &stillCurrent,
                                                   const std::function<bool()> &newPassAsked,
                                                   const std::function<bool()> &visible)
{
    reset();
    const FhPanoramaNodeSPtr node = clip->node;
    HlvPanorama unloaded;
    for (int t = 0; t <= clipLength; ++t) {
        double p = 0, ti = 0, f = 90;
        clip->valuesAtTime(t, &p, &ti, &f);
        // Brings pan into -180 to 180 before clamping, so a track that turns past a full circle is
        // not reported for its extra turns: 540 becomes 180 and 190 becomes -170.
        while (p > 180)
            p -= 360;
        while (p < -180)
            p += 360;
        HlvPanoramaView view{p, ti, f, 0};
        HlvPanoramaView minView;
        HlvPanoramaView maxView{360, 90, 360, 0};
        minView = HlvPanoramaView{-360, -90, 0, 0};
        if (HlvConfigPanoramaViewingparameter *vp = node->config() ? node->config()->viewingparameter() : nullptr) {
            if (vp->pan()) {
                minView.pan = vp->pan()->minimum();
                maxView.pan = vp->pan()->maximum();
            }
            if (vp->tilt()) {
                minView.tilt = vp->tilt()->minimum();
                maxView.tilt = vp->tilt()->maximum();
            }
            if (vp->fov()) {
                minView.fov = vp->fov()->minimum();
                int from = 0, to = 0;
                double blend = 0;
                clip->projectionAtTime(t, &from, &to, &blend);
                maxView.fov = vp->fov()->maxForProjection(from);
                // qFuzzyCompare is relative and unsuitable against zero, so both sides are shifted
                // by one. During a blend the stricter maximum of the two projections applies.
                if (!qFuzzyCompare(blend + 1, 1))
                    maxView.fov = qMin(maxView.fov, vp->fov()->maxForProjection(to));
            }
        }
        // A node whose image is not loaded yet still has its limits.
        (node->panorama() ? node->panorama().data() : &unloaded)->clampViews(view, minView, maxView, aspect, true);
        m_panClipping.insert(t, !qFuzzyCompare(view.pan, p));
        m_tiltClipping.insert(t, !qFuzzyCompare(view.tilt, ti));
        m_fovClipping.insert(t, !qFuzzyCompare(view.fov, f));
        QCoreApplication::processEvents();
        if (!clip || !stillCurrent()) {
            // The clip went away during the pass; what it found no longer applies.
            reset();
            return Pass::ClipGone;
        }
        // The pass ends early but still sums up the frames seen so far and returns Done.
        if (newPassAsked())
            break;
        // Returns before the summary, which stays false from reset, while the frames already
        // examined keep their marks.
        if (!visible())
            return Pass::Hidden;
    }
    auto any = [](const QMap<int, bool> &m) {
        for (bool b : m)
            if (b)
                return true;
        return false;
    };
    m_clippingSummary.insert(0, any(m_panClipping));
    m_clippingSummary.insert(1, any(m_tiltClipping));
    m_clippingSummary.insert(2, any(m_fovClipping));
    return Pass::Done;
}
