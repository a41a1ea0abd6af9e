/*
 * Creates, links, moves and resizes point hotspots in the viewer. A double click first tries to
 * turn a ghost under the pointer into a link and otherwise places a new hotspot. Editing runs as
 * press, drag, release: the press chooses the edit mode and stores a copy of the hotspot in
 * m_drag, the drag changes the live hotspot, and the release compares it with the copy and reports
 * a real change. The drag relies on the start values the press left in m_drag, so neither later
 * step does anything without it.
 */
#include "fhpointhotspottool.h"

#include "fhautoplaceposition.h"
#include "fhgeometry.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhpanoramanode.h"
#include "fhpanoramaviewer.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimationclip.h"
#include "hlvpanoramaproject.h"

#include <QMouseEvent>
#include <QVector3D>
#include <cmath>

PanoViewerTool FhPointHotspotTool::id() const
{
    return ToolPointHotspots;
}

QString FhPointHotspotTool::iconResource() const
{
    return QStringLiteral(":/images/Tool_PointHS.png");
}

QString FhPointHotspotTool::label() const
{
    // The text is looked up in the translation context of FhPanoramaViewer, and %1 is still
    // unfilled when it is returned.
    return FhPanoramaViewer::tr("Point Hotspots (%1)");
}

bool FhPointHotspotTool::ownsKind(int elementKind) const
{
    return elementKind == PanoramaElementPointHotspot;
}

bool FhPointHotspotTool::doubleClick(QMouseEvent *event, double pan, double tilt)
{
    // Ghosts come first, otherwise a double click on one would put an unlinked hotspot on top of
    // it.
    if (linkGhostAt(int(event->position().x()), int(event->position().y())))
        return false;
    auto *hs = new FhPanoramaElementPointHotspot;
    hs->setId(m_viewer.currentNode()->uniqueElementName(PanoramaElementPointHotspot));
    hs->setPan(pan);
    hs->setTilt(tilt);
    create(hs, FhPanoramaViewer::tr("Create Point Hotspot"));
    m_viewer.markDirty();
    return false;
}

// Tests the ghosts in list order and takes the first within 21 of the point. The project is
// checked only when the link is built, so a matching ghost is used up and true returned even if
// its node is gone; the caller then creates nothing in its place.
bool FhPointHotspotTool::linkGhostAt(int x, int y)
{
    const HlvPanoramaProjectSPtr p = m_viewer.project().toStrongRef();
    const QList<const FhGhostHotspot *> ghosts = m_viewer.ghostHotspots();
    for (const FhGhostHotspot *near : ghosts) {
        if (!m_viewer.isNearScreenPoint(near->pan, near->tilt, x, y, 21.0, false, false))
            continue;
        if (m_viewer.gestures().tooltipVisible)
            m_viewer.hideTooltip();
        // Taking the ghost moves its ownership here, so it stays valid for the reads below and is
        // freed on return. The loop must not go on after this, because near no longer belongs to
        // the viewer.
        const std::unique_ptr<FhGhostHotspot> ghost = m_viewer.takeGhostHotspot(near);
        const FhPanoramaNodeSPtr target = ghost->node.toStrongRef();
        if (p && target && p->nodeById(target->nodeId())) {
            auto *hs = new FhPanoramaElementPointHotspot;
            hs->setId(m_viewer.currentNode()->uniqueElementName(PanoramaElementPointHotspot));
            hs->setPan(normalizePan(ghost->pan));
            // The ghost gives only the pan. The tilt starts at 0 and automatic placement is
            // switched on, so FhAutoPlacePosition is what pressResizeCorner asks for the position.
            hs->setTilt(0);
            hs->setAutoPlace(true);
            // Link type 2 goes with a node id in braces as the URL; pressOn follows a link only
            // for this type.
            hs->setLinkType(2);
            hs->setTitle(QStringLiteral("$(ut)"));
            hs->setUrl(QStringLiteral("{%1}").arg(target->nodeId()), p.data());
            hs->setTarget(QStringLiteral("$fwd"));
            create(hs, FhPanoramaViewer::tr("Create Point Hotspot"));
        }
        m_viewer.markDirty();
        return true;
    }
    return false;
}

// ---- editing ----------------------------------------------------------------------------

bool FhPointHotspotTool::pressOn(FhPanoramaElement *element, QMouseEvent *event)
{
    FhPanoramaViewer &v = m_viewer;
    auto *hs = qobject_cast<FhPanoramaElementPointHotspot *>(element);
    const HlvPanoramaProjectSPtr p = v.project().toStrongRef();
    if (!hs || !p)
        return false;
    const int x = int(event->position().x()), y = int(event->position().y());
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool alt = event->modifiers() & Qt::AltModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // Read before the hotspot is made active further down. Otherwise the first Shift click on any
    // hotspot would already count as one on the active hotspot and toggle its placement.
    FhPanoramaElement *active = p->activePanoramaElement();
    // Corners are tested before the body, since the grab area of a corner reaches beyond the
    // picture and also overlaps it.
    if (hs == active && hs->customImageTexture() && pressResizeCorner(hs, x, y)) {
        m_drag.editMode = FhPanoramaViewer::ResizePointHotspot;
        delete m_drag.pointHotspotBeforeEdit;
        m_drag.pointHotspotBeforeEdit = new FhPanoramaElementPointHotspot(*hs);
        m_drag.dragLastY = y;
        return true;
    }
    if (!v.hitPointHotspot(hs, x, y, v.isFlatPanorama()))
        return false;
    // Alt and Ctrl presses are kept for links, and an automatically placed hotspot has no position
    // of its own to drag, so neither arms a move.
    if (!alt && !ctrl && !hs->autoPlace()) {
        m_drag.editMode = FhPanoramaViewer::MovePointHotspot;
        v.pointerPosition(x, y, false, m_drag.dragMousePan, m_drag.dragMouseTilt);
        m_drag.dragStartPan = FhAutoPlacePosition::pan(*hs, p);
        m_drag.dragStartTilt = FhAutoPlacePosition::tilt(*hs, p);
        delete m_drag.pointHotspotBeforeEdit;
        m_drag.pointHotspotBeforeEdit = new FhPanoramaElementPointHotspot(*hs);
    }
    if (shift && hs == active) {
        // The copy holds the state before the toggle and is deleted as soon as the signal returns,
        // so receivers must be done with it by then.
        auto *copy = new FhPanoramaElementPointHotspot(*hs);
        hs->setAutoPlace(!copy->autoPlace());
        emit v.signalModifyPanoramaElement(v.currentNode(), FhPanoramaViewer::tr("Modify Hotspot"), copy, hs,
                                           PointHotspotAutoPlacement);
        delete copy;
    }
    p->setActivePanoramaElement(hs, true);
    const QString target = FhPanoramaViewer::linkedNodeId(hs);
    // Alt follows the link at once, provided the node exists. Ctrl just leaves a flag in m_drag
    // for the release.
    if (alt && hs->linkType() == 2 && p->nodeById(target))
        v.followLink(target);
    else if (ctrl && hs->linkType() == 2)
        m_drag.openTargetPointingOnRelease = true;
    return true;
}

bool FhPointHotspotTool::pressResizeCorner(FhPanoramaElementPointHotspot *hs, int x, int y) const
{
    FhPanoramaViewer &v = m_viewer;
    if (hs->use3D()) {
        // The plane is one unit high and as wide as the aspect: a 400 by 200 picture gives m = 2
        // and corners at x = -1 and 1, y = 0.5 and -0.5. A height of 0 counts as square, which
        // avoids a division by zero.
        const double m = hs->height() > 0 ? double(hs->width()) / hs->height() : 1.0;
        const double xs[4] = {-m / 2, m / 2, m / 2, -m / 2};
        const double ys[4] = {0.5, 0.5, -0.5, -0.5};
        for (int i = 0; i < 4; ++i) {
            const QVector3D d = v.planePointDirection(xs[i], ys[i], 0, hs->pan(), hs->tilt(), 0, 0, 0, hs->fov(),
                                                      QSizeF(m, 1), 100, false);
            if (v.isNearScreenPoint(FhPanoramaViewer::vectorPan(d.x(), d.y(), d.z()),
                                    FhPanoramaViewer::vectorTilt(d.x(), d.y(), d.z()), x, y, 6.0, false, false))
                return true;
        }
        return false;
    }
    QPointF s;
    const HlvPanoramaProjectSPtr p = v.project().toStrongRef();
    if (!v.panoramaToScreen(FhAutoPlacePosition::pan(*hs, p), FhAutoPlacePosition::tilt(*hs, p), false, false, s))
        return false;
    // The corners go clockwise from the top left. A 100 by 60 picture has them 50 pixels to the
    // sides and 30 above and below its centre, and a press up to 7 pixels off on both axes still
    // hits.
    const int hw = hs->width() / 2, hh = hs->height() / 2;
    for (int i = 0; i < 4; ++i) {
        const int cx = int(s.x()) + ((i == 1 || i == 2) ? hw : -hw);
        const int cy = int(s.y()) + ((i == 2 || i == 3) ? hh : -hh);
        if (std::abs(cx - x) < 8 && std::abs(cy - y) < 8)
            return true;
    }
    return false;
}

bool FhPointHotspotTool::drag(FhPanoramaElement *active, QMouseEvent *event)
{
    FhPanoramaViewer &v = m_viewer;
    auto *hs = qobject_cast<FhPanoramaElementPointHotspot *>(active);
    const int x = int(event->position().x()), y = int(event->position().y());
    if (hs && m_drag.editMode == FhPanoramaViewer::MovePointHotspot) {
        double mp = 0, mt = 0;
        v.pointerPosition(x, y, false, mp, mt);
        // Moves are measured from the press, not from the last event, so rounding does not add up.
        // The pan difference is normalized because the two readings may lie on either side of the
        // wrap.
        float dp = float(normalizePan(mp - m_drag.dragMousePan)), dt = float(mt - m_drag.dragMouseTilt);
        keepDominantAxis(event->modifiers() & Qt::ShiftModifier, dp, dt);
        hs->setPan(m_drag.dragStartPan + dp);
        hs->setTilt(m_drag.dragStartTilt + dt);
        // Sent on every drag step, whether or not the hotspot is animated; release sorts out which
        // case it was.
        if (const HlvPanoramaProjectSPtr p = v.project().toStrongRef())
            emit p->pointHotspotNewAnimPos(hs->id(), hs->pan(), hs->tilt());
    } else if (hs && m_drag.editMode == FhPanoramaViewer::ResizePointHotspot && m_drag.pointHotspotBeforeEdit) {
        const int diff = m_drag.dragLastY - y;
        if (hs->use3D()) {
            // Half a turn spans the viewer's width: at 900 pixels, 5 pixels make one degree, so
            // moving up by 10 adds 2 degrees. The field of view stays within 0 to 90. Each step
            // adds to the last, hence dragLastY moves along here but not in the flat case.
            hs->setFov(qBound(0.0, hs->fov() + diff / (v.width() / 180.0), 90.0));
            m_drag.dragLastY = y;
        } else {
            // The size follows the pointer from the one at the press, keeping its aspect.
            const FhPanoramaElementPointHotspot *copy = m_drag.pointHotspotBeforeEdit;
            // From 200 by 100 at the press, moving up by 30 gives a height of 130 and a width of
            // 30 * 2 + 200 = 260.
            const double ratio = copy->height() > 0 ? double(copy->width()) / copy->height() : 1.0;
            hs->setHeight(qMax(0, copy->height() + diff));
            hs->setWidth(qMax(0, int(diff * ratio + copy->width())));
        }
    } else {
        return false;
    }
    v.markDirty();
    return true;
}

void FhPointHotspotTool::release(FhPanoramaElement *active)
{
    FhPanoramaViewer &v = m_viewer;
    auto *hs = qobject_cast<FhPanoramaElementPointHotspot *>(active);
    const FhPanoramaElementPointHotspot *old = m_drag.pointHotspotBeforeEdit;
    const int mode = m_drag.editMode;
    if (!hs || !old || (mode != FhPanoramaViewer::MovePointHotspot && mode != FhPanoramaViewer::ResizePointHotspot))
        return;
    // The hotspot's own position is put back and no change is reported for the element itself.
    if (mode == FhPanoramaViewer::MovePointHotspot && isAnimated(hs->id())) {
        // The move went to the animation through pointHotspotNewAnimPos.
        hs->setPan(old->pan());
        hs->setTilt(old->tilt());
    } else if (mode == FhPanoramaViewer::MovePointHotspot && (hs->pan() != old->pan() || hs->tilt() != old->tilt())) {
        emit v.signalModifyPanoramaElement(v.currentNode(), FhPanoramaViewer::tr("Move Point Hotspot"),
                                           m_drag.pointHotspotBeforeEdit, hs, ElementPosition);
    } else if (mode == FhPanoramaViewer::ResizePointHotspot &&
               (hs->use3D() ? hs->fov() != old->fov()
                            : (hs->width() != old->width() || hs->height() != old->height()))) {
        emit v.signalModifyPanoramaElement(v.currentNode(), FhPanoramaViewer::tr("Resize Point Hotspot"),
                                           m_drag.pointHotspotBeforeEdit, hs, PointHotspot3dFov);
    }
}

bool FhPointHotspotTool::isAnimated(const QString &id) const
{
    // A hotspot track of a clip ("id|...", track type 3) names it.
    const FhPanoramaNodeSPtr &node = m_viewer.currentNode();
    if (!node || !node->config())
        return false;
    for (const HlvConfigPanoramaAnimationClip *clip : node->config()->clips()) {
        const QVariantMap types = clip->additionalTrackTypes();
        // The part before the first bar must equal the id in full, so a track "hs1|x" matches
        // "hs1" but not "hs10".
        for (auto it = types.cbegin(); it != types.cend(); ++it)
            if (it.value().toInt() == 3 && it.key().section(QLatin1Char('|'), 0, 0) == id)
                return true;
    }
    return false;
}
