/*
 * Turns the view shown in the dock into keyframes, in three ways: at the current time, after the
 * end of the clip with a computed duration, or for a hotspot's pan and tilt. Each way gathers its
 * values, groups its changes in one undo macro and hands new keyframes to the clip. The clip is
 * held in a QPointer and tested again between changes, since a change may lead to its removal. The
 * two camera paths refuse video panorama clips and finish by applying the dock's clipping rule.
 */
#include "fhanimationkeyframegenerator.h"

#include "dockwidgetanimation.h"
#include "fhanimateproperties2.h"
#include "fhanimationkeyframecurve.h"
#include "fhasker.h"
#include "fhpanoprojectcontroller.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhpanoramaviewer.h"
#include "fhroundhalfaway.h"
#include "fhsettings.h"
#include "hlvconfigpanoramaanimation.h"

#include <QPointF>
#include <QPointer>
#include <QtMath>
#include <cmath>

FhAnimationKeyframeGenerator::FhAnimationKeyframeGenerator(DockWidgetAnimation &dock)
    : m_dock(dock)
{
}

// Keyframes sit on whole frames, so the moving playhead is rounded during playback.
int FhAnimationKeyframeGenerator::generatorTime() const
{
    return m_dock.isPlaying() ? fhRoundHalfAwayToInt(m_dock.trackArea()->playheadTime())
                              : m_dock.trackArea()->currentTime();
}

void FhAnimationKeyframeGenerator::createKeyframesAll()
{
    if (!m_dock.currentClip() || m_dock.currentClip()->videoPano)
        return;
    QPointer<FhAnimationClip> clip = m_dock.currentClip();
    // Tilt and field of view are saved here and put back before each is stored, so the keyframes
    // hold the view as it was at the start even if creating an earlier one moves it.
    const double rememberedTilt = m_dock.viewTilt();
    const double rememberedFov = m_dock.viewFov();
    const int projection = m_dock.viewer() ? m_dock.viewer()->projection : 4;
    const int t = generatorTime();
    FhKeyframe *k0 = clip->keyframeAt(KeyframePropertyPan, t);
    FhKeyframe *k1 = clip->keyframeAt(KeyframePropertyTilt, t);
    FhKeyframe *k2 = clip->keyframeAt(KeyframePropertyFov, t);
    // If all three camera keyframes already match the view to within 0.1, the command deletes
    // them, along with a projection keyframe at that time. Frame 0 is excluded, so there they are
    // written again instead.
    if (k0 && k1 && k2 && t != 0 && qAbs(k0->value - m_dock.viewPan()) < 0.1
        && qAbs(k1->value - m_dock.viewTilt()) < 0.1 && qAbs(k2->value - m_dock.viewFov()) < 0.1) {
        m_dock.slotBeginUndoMacro(tr("Delete Keyframes"));
        for (int p = 0; p < 3 && clip; ++p)
            clip->deleteKeyframeAtTime(t, KeyframeProperty(p), QString());
        if (clip && clip->keyframeAt(KeyframePropertyProjection, t))
            clip->deleteKeyframeAtTime(t, KeyframePropertyProjection, QString());
        m_dock.slotEndUndoMacro();
    } else {
        FhKeyframe *prev = clip->findPreviousKeyframe(KeyframePropertyProjection, t);
        bool makeProjection = false;
        int prevTime = 0;
        double prevTransition = 0;
        if (prev) {
            // Copied now because the question and the keyframe creation below may change the
            // track; afterwards prev is tested for null but no longer followed.
            prevTime = prev->time;
            prevTransition = prev->transitionTime;
        }
        // A first projection keyframe is made without asking. Later ones need the user's consent,
        // and none is offered while the previous transition is still running.
        if (projection != m_dock.projectionFrom()) {
            if (!prev)
                makeProjection = true;
            else if (t > prevTime + prevTransition)
                makeProjection = FhAsker::question(tr("Create Keyframes"),
                                                   tr("You have changed the current projection.\nDo you want to "
                                                      "create a keyframe for a projection change?"))
                    == FhAsker::Yes;
        }
        m_dock.slotBeginUndoMacro(tr("Create Keyframes"));
        const double pan = m_dock.viewPan();
        FhKeyframe k;
        k.clipTitle = clip->title;
        k.time = t;
        k.type = 2;
        k.property = 0;
        k.value = pan;
        clip->createKeyframe(new FhKeyframe(k));
        m_dock.setViewTilt(rememberedTilt);
        if (clip) {
            FhKeyframe kt = k;
            kt.property = 1;
            kt.value = m_dock.viewTilt();
            clip->createKeyframe(new FhKeyframe(kt));
        }
        m_dock.setViewFov(rememberedFov);
        if (clip) {
            FhKeyframe kf = k;
            kf.property = 2;
            kf.value = m_dock.viewFov();
            clip->createKeyframe(new FhKeyframe(kf));
        }
        if (makeProjection && clip) {
            FhKeyframe kp;
            kp.clipTitle = clip->title;
            kp.property = 3;
            kp.type = 0;
            kp.value = projection;
            if (prev) {
                // The transition ends at t and lasts up to 10 frames, but does not start before
                // the previous one has ended. For t 50, a previous end at 30 gives start 40 and
                // length 10; an end at 45 gives start 45 and length 5.
                const int s = qMax(t - 10, int(std::ceil(prevTime + prevTransition)));
                kp.time = s;
                kp.transitionTime = t - s;
            } else {
                kp.time = t;
                kp.transitionTime = 0;
            }
            clip->createKeyframe(new FhKeyframe(kp));
        }
        m_dock.slotEndUndoMacro();
        m_dock.trackArea()->fitGraphs();
    }
    m_dock.applyClippingRule();
}

// Appends a move from the clip's last state to the view now shown. The duration grows with the
// distance turned and the change of zoom, and falls with the speed setting. A projection change is
// fitted in where the field of view suits both projections.
void FhAnimationKeyframeGenerator::createKeyframesMagic()
{
    if (m_dock.isPlaying() || !m_dock.currentClip() || m_dock.currentClip()->videoPano || !m_dock.currentClip()->config)
        return;
    QPointer<FhAnimationClip> clip = m_dock.currentClip();
    int t0 = 0;
    for (const HlvConfigPanoramaAnimationKeyframe *k : clip->config->keyframes()) {
        // A projection keyframe counts up to the end of its transition, so the new move cannot
        // start inside it.
        const int extra = k->keyframeProperty() == KeyframePropertyProjection ? int(k->transitionTime()) : 0;
        t0 = qMax(t0, k->time() + extra);
    }
    double p0 = 0, ti0 = 0, f0 = 90;
    clip->valuesAtTime(t0, &p0, &ti0, &f0);
    int projection0 = 0, projectionTo = 0;
    double blend = 0;
    clip->projectionAtTime(t0, &projection0, &projectionTo, &blend);
    const double p1 = m_dock.viewer() ? m_dock.viewer()->pan() : m_dock.viewPan();
    const double ti1 = m_dock.viewer() ? m_dock.viewer()->tilt() : m_dock.viewTilt();
    const double f1 = m_dock.viewer() ? m_dock.viewer()->fov() : m_dock.viewFov();
    const int projection1 = m_dock.viewer() ? m_dock.viewer()->projection : projection0;

    const float dTilt = float(qAbs(ti0 - ti1));
    // The same pan covers less of the view near the poles, so it is weighted by the mean tilt:
    // fully at tilt 0, by half at 90.
    const float dPan = float((0.5 * qAbs(std::cos((ti0 + ti1) * M_PI / 360)) + 0.5) * qAbs(p0 - p1));
    const float dist = std::sqrt(dTilt * dTilt + dPan * dPan);
    // Doubling or halving the field of view counts as much as turning by 45 degrees.
    const double z = qAbs(std::log2(f1 / f0)) * 45;
    const double x = f0 + f1 < 90 ? f0 + f1 : 90;
    const double speed = FhSettings::value(FhSettingKeys::animation::magicspeed);
    // Dividing by the tangent makes narrow views move more slowly. A pan of 90 at tilt 0 with a
    // field of view of 90 throughout gives 90 / tan(45) = 90, so a speed of 30 yields 30 frames.
    const double raw = (z + dist / std::tan(qDegreesToRadians(x / 2))) / speed * 10;
    // A zero speed or field of view can make the result infinite or undefined, which must not
    // reach the rounding.
    if (!std::isfinite(raw))
        return;
    int duration = fhRoundHalfAwayToInt(raw);
    if (projection1 != projection0)
        duration = qMax(duration, 10);
    const int t1 = t0 + duration;
    // No difference means no duration and no keyframes. All early returns lie before the undo
    // macro opens, so none can leave it open.
    if (t1 <= t0)
        return;
    m_dock.slotBeginUndoMacro(tr("Create Automatic Keyframes"));
    int fovTime = t1;
    if (projection1 != projection0) {
        // Control points at thirds of the time, level with their ends, give a curve that starts
        // and ends flat; it is used to estimate the field of view at each frame.
        const QPointF a(t0, f0), c1(t0 + duration / 3.0, f0), c2(t0 + 2.0 * duration / 3.0, f1), b(t1, f1);
        auto fovAt = [&](double time) { return bezierPointForX(a, b, c1, c2, time).y(); };
        const double lt = projection1 == 4 ? 120 : 330;
        const double ls = projection0 == 4 ? 120 : 330;
        double s = t0;
        // Delays the change until the field of view fits the new projection. Going to projection 4
        // from 200 to 60 in 30 frames from time 0, the curve passes below 120 at frame 17, and the
        // transition starts at 18.
        if (f0 > lt && t0 < t1) {
            double y;
            do {
                y = fovAt(s);
                s += 1;
            } while (s < t1 && y > lt);
        }
        // If that comes too late, the transition starts at four fifths of the move, and the field
        // of view keyframe is moved there so that it reaches its target by then.
        if (s >= t0 + 0.8 * duration) {
            s = fhRoundHalfAwayToInt(t0 + 0.8 * duration);
            fovTime = int(s);
        }
        double e = t1;
        // Likewise the transition ends before the field of view opens beyond the limit of the old
        // projection, searched backwards from the end.
        if (f1 > ls && t1 > s) {
            double y;
            do {
                y = fovAt(e);
                e -= 1;
            } while (e > s && y > ls);
        }
        FhKeyframe kp;
        kp.clipTitle = clip->title;
        kp.property = 3;
        kp.type = 0;
        kp.time = int(s);
        kp.value = projection1;
        kp.transitionTime = e - s;
        clip->createKeyframe(new FhKeyframe(kp));
    }
    const struct {
        int property;
        int time;
        double value;
    } keys[] = {{0, t1, p1}, {1, t1, ti1}, {2, fovTime, f1}};
    for (const auto &key : keys) {
        if (!clip)
            break;
        FhKeyframe k;
        k.clipTitle = clip->title;
        k.property = key.property;
        k.time = key.time;
        k.type = 2;
        k.value = key.value;
        clip->createKeyframe(new FhKeyframe(k));
    }
    // Lengthens the clip if the move runs past its end; a longer clip keeps its length.
    if (clip && t1 > m_dock.clipLength())
        clip->setClipLength(t1);
    m_dock.slotEndUndoMacro();
    m_dock.trackArea()->setCurrentTime(t1);
    m_dock.trackArea()->fitGraphs();
    m_dock.applyClippingRule();
}

void FhAnimationKeyframeGenerator::createKeyframesActiveHotspot()
{
    const HlvPanoramaProjectSPtr project = m_dock.animatedProject();
    if (!project)
        return;
    if (auto *hs = dynamic_cast<FhPanoramaElementPointHotspot *>(project->activePanoramaElement()))
        createKeyframesForHotspot(hs->id());
}

// Needs the hotspot's viewer position and an earlier pan keyframe for it; otherwise nothing is
// created. The pair shares one time, with "|pan" and "|tilt" appended to the hotspot id as track
// ids.
void FhAnimationKeyframeGenerator::createKeyframesForHotspot(QString hotspotId)
{
    const int t = generatorTime();
    double pan = 0, tilt = 0;
    if (!m_dock.currentClip() || !m_dock.trackArea()->getHotspotViewerValues(hotspotId, pan, tilt))
        return;
    const QString panId = hotspotId + QStringLiteral("|pan");
    FhKeyframe *prev = m_dock.currentClip()->findPreviousKeyframe(KeyframePropertyAdditional, t, panId);
    const QSharedPointer<FhPanoProjectController> controller = m_dock.editController();
    if (!prev || !controller)
        return;
    QPointer<FhAnimationClip> clip = m_dock.currentClip();
    controller->slotBeginUndoMacro(tr("Create Keyframes"));
    // Shifts pan by a full turn so the curve takes the short way round. After a keyframe at 170, a
    // pan of -170 is stored as 190: a move of 20 degrees, not 340 back.
    if (pan - prev->value > 180)
        pan -= 360;
    else if (pan - prev->value < -180)
        pan += 360;
    const QString title = clip->config ? clip->config->title() : QStringLiteral("Clip01");
    FhKeyframe k;
    k.clipTitle = title;
    k.time = t;
    k.property = 4;
    k.type = 2;
    k.additionalTrackId = panId;
    k.value = pan;
    clip->createKeyframe(new FhKeyframe(k));
    if (clip) {
        FhKeyframe kt = k;
        kt.additionalTrackId = hotspotId + QStringLiteral("|tilt");
        kt.value = tilt;
        clip->createKeyframe(new FhKeyframe(kt));
    }
    controller->slotEndUndoMacro();
}
