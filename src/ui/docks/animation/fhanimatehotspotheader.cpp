/*
 * Builds a header row for one hotspot that holds no keyframes of its own but acts on two child
 * tracks, whose ids are the hotspot id plus "|pan" and "|tilt". Stepping to a neighbouring
 * keyframe looks in both tracks and moves the time to the nearer hit. Collapsing hides or shows
 * the two child rows.
 */
#include "fhanimatehotspotheader.h"

#include "dockwidgetanimation.h"
#include "fhanimatehotspotheaderpainter.h"
#include "fhanimatepropertygraph2.h"
#include "fhiconpixmap.h"
#include "fhpanoprojectcontroller.h"

FhAnimateHotspotHeader::FhAnimateHotspotHeader(const QString &hotspotId,
                                               QSharedPointer<FhPanoProjectController> controller,
                                               DockWidgetAnimation *dock, QWidget *parent)
    : FhAnimateProperty2(QStringLiteral("%1:").arg(hotspotId), controller ? controller->project() : nullptr, dock,
                         parent)
    , m_controller(controller)
{
    keyframeProperty = 4;
    trackId = hotspotId;
    variableType = 3;
    setPainter(new FhAnimateHotspotHeaderPainter(dock, this));
    hideScrollBar();
    setMaximumHeight(40);
    m_header->setMinimumHeight(0);
}

void FhAnimateHotspotHeader::toggleCollapsed()
{
    collapsed = !collapsed;
    // Either row may still be unset, so each is checked by itself.
    if (panRow)
        panRow->setVisible(!collapsed);
    if (tiltRow)
        tiltRow->setVisible(!collapsed);
    showCollapseArrow(collapsed);
}

void FhAnimateHotspotHeader::slotToggleKeyframe()
{
    // Only the hotspot id goes out; the receiver has to change the keyframes.
    emit hotspotKeyframes(trackId);
}

void FhAnimateHotspotHeader::slotNextKeyframe()
{
    if (!clip)
        return;
    FhKeyframe *a = clip->findNextKeyframe(KeyframePropertyAdditional, currentTime, trackId + QStringLiteral("|pan"));
    FhKeyframe *b = clip->findNextKeyframe(KeyframePropertyAdditional, currentTime, trackId + QStringLiteral("|tilt"));
    // The earlier hit wins: with pan at 30 and tilt at 20 the time goes to 20. If one track has no
    // hit the other decides, and with none the time stays.
    FhKeyframe *k = !a ? b : (!b ? a : (a->time <= b->time ? a : b));
    if (k)
        emit changeCurrentTime(k->time);
}

void FhAnimateHotspotHeader::slotPrevKeyframe()
{
    if (!clip)
        return;
    FhKeyframe *a =
        clip->findPreviousKeyframe(KeyframePropertyAdditional, currentTime, trackId + QStringLiteral("|pan"));
    FhKeyframe *b =
        clip->findPreviousKeyframe(KeyframePropertyAdditional, currentTime, trackId + QStringLiteral("|tilt"));
    // Going backwards, the later of the two hits is the nearer.
    FhKeyframe *k = !a ? b : (!b ? a : (a->time >= b->time ? a : b));
    if (k)
        emit changeCurrentTime(k->time);
}
