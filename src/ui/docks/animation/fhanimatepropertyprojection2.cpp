/*
 * Edits the projection track, whose keyframes hold a projection number and the time its transition
 * takes. The toggle deletes the keyframe at the current time or asks the painter for both values,
 * then uses the same slot as the painter's own signal, so the overlap check covers both ways.
 */
#include "fhanimatepropertyprojection2.h"

#include "dockwidgetanimation.h"
#include "fhasker.h"
#include "fhiconpixmap.h"

FhAnimatePropertyProjection2::FhAnimatePropertyProjection2(const QString &title, HlvPanoramaProjectSPtr project,
                                                           DockWidgetAnimation *dock, QWidget *parent)
    : FhAnimateProperty2(title, project, dock, parent)
{
    keyframeProperty = 3;
    auto *painter = new FhAnimateProjectionPainter2(dock, this);
    m_collapseButton->hide();
    hideScrollBar();
    setPainter(painter);
    connect(painter, &FhAnimateProjectionPainter2::setKeyframeAtTime, this,
            &FhAnimatePropertyProjection2::slotSetKeyframeAtTime);
    setMaximumHeight(40);
    // Without a minimum of its own the header cannot hold the row above the 40 pixel maximum.
    m_header->setMinimumHeight(0);
}

void FhAnimatePropertyProjection2::slotToggleKeyframe()
{
    if (playing || !clip)
        return;
    if (clip->keyframeAt(KeyframePropertyProjection, currentTime)) {
        clip->deleteKeyframeAtTime(currentTime, KeyframePropertyProjection, QString());
        return;
    }
    // Starting values for the editor; if it returns false, no keyframe is made.
    int projection = 4;
    double transition = 10;
    if (projectionPainter()->editProjectionValue(-1, -1, &projection, &transition, true))
        slotSetKeyframeAtTime(currentTime, projection, transition);
}

void FhAnimatePropertyProjection2::slotSetKeyframeAtTime(int time, double value, double transitionTime)
{
    if (playing || !clip)
        return;
    if (FhKeyframeTrack *t = clip->track(KeyframePropertyProjection)) {
        for (const FhKeyframe *k : std::as_const(*t)) {
            // Both bounds are strict. A transition of 10 from time 20 is refused if a keyframe
            // lies at 25, but not if one lies at 30, where it ends, or at 20 itself.
            if (time < k->time && k->time < time + transitionTime) {
                FhAsker::warning(tr("Warning"),
                                 tr("The keyframe cannot be created because its transition time would overlap the "
                                    "next keyframe."));
                return;
            }
        }
    }
    FhKeyframe k;
    k.clipTitle = clip->title;
    k.property = 3;
    k.time = time;
    k.type = 0;
    k.value = value;
    k.transitionTime = transitionTime;
    clip->createKeyframe(new FhKeyframe(k));
}
