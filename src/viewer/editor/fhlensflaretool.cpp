/*
 * Places, locks and moves pinned lens flares in the editor view. A press near a flare either flips
 * its lock or stores a snapshot and the start positions in the shared drag state. Drag moves the
 * flare from those stored values, and release reports the finished move once, comparing the flare
 * with the snapshot.
 */
#include "fhlensflaretool.h"

#include "fhgeometry.h"
#include "fhpanoramaelementpinnedlensflare.h"
#include "fhpanoramanode.h"
#include "fhpanoramaviewer.h"
#include "hlvpanoramaproject.h"

#include <QMouseEvent>

PanoViewerTool FhLensflareTool::id() const
{
    return ToolLensflares;
}

QString FhLensflareTool::iconResource() const
{
    return QStringLiteral(":/images/Tool_Lensflares.png");
}

QString FhLensflareTool::label() const
{
    return FhPanoramaViewer::tr("Lens Flares (%1)");
}

bool FhLensflareTool::ownsKind(int elementKind) const
{
    return elementKind == PanoramaElementLensflare;
}

bool FhLensflareTool::doubleClick(QMouseEvent *, double pan, double tilt)
{
    auto *flare = new FhPanoramaElementPinnedLensflare;
    flare->setId(m_viewer.currentNode()->uniqueElementName(PanoramaElementLensflare));
    flare->setPan(pan);
    flare->setTilt(tilt);
    create(flare, FhPanoramaViewer::tr("Create Lens Flare"));
    m_viewer.markDirty();
    return false;
}

// ---- editing ----------------------------------------------------------------------------

bool FhLensflareTool::pressOn(FhPanoramaElement *element, QMouseEvent *event)
{
    FhPanoramaViewer &v = m_viewer;
    auto *flare = qobject_cast<FhPanoramaElementPinnedLensflare *>(element);
    const HlvPanoramaProjectSPtr p = v.project().toStrongRef();
    if (!flare || !p)
        return false;
    const int x = int(event->position().x()), y = int(event->position().y());
    // A miss returns before the drag state or the active element is touched; a hit lies within 23
    // pixels of the flare.
    if (!v.shownHere(id()) || !v.isNearScreenPoint(flare->pan(), flare->tilt(), x, y, 23.0, v.isFlatPanorama(), false))
        return false;
    if (event->modifiers() & Qt::ShiftModifier) {
        // The copy keeps the state before the change, which the signal passes along with the
        // changed flare. It is deleted right after the emit, so a receiver must not hold on to the
        // pointer.
        auto *copy = new FhPanoramaElementPinnedLensflare(*flare);
        flare->setLocked(!copy->locked());
        emit v.signalModifyPanoramaElement(v.currentNode(), FhPanoramaViewer::tr("Modify Lens Flare"), copy, flare,
                                           LensFlareLocked);
        delete copy;
    } else if (!flare->locked()) {
        m_drag.editMode = FhPanoramaViewer::MoveLensflare;
        v.pointerPosition(x, y, false, m_drag.dragMousePan, m_drag.dragMouseTilt);
        m_drag.dragStartPan = flare->pan();
        m_drag.dragStartTilt = flare->tilt();
        // The snapshot of an earlier press is still there, as release() leaves it in place.
        delete m_drag.lensflareBeforeEdit;
        m_drag.lensflareBeforeEdit = new FhPanoramaElementPinnedLensflare(*flare);
    }
    p->setActivePanoramaElement(flare, true);
    return true;
}

bool FhLensflareTool::drag(FhPanoramaElement *active, QMouseEvent *event)
{
    FhPanoramaViewer &v = m_viewer;
    auto *flare = qobject_cast<FhPanoramaElementPinnedLensflare *>(active);
    if (!flare || m_drag.editMode != FhPanoramaViewer::MoveLensflare)
        return false;
    double mp = 0, mt = 0;
    v.pointerPosition(int(event->position().x()), int(event->position().y()), false, mp, mt);
    // Offsets are measured from the press and not from the previous move, so rounding does not add
    // up. Normalising lets a drag from pan 179 to -179 count as +2 degrees.
    float dp = float(normalizePan(mp - m_drag.dragMousePan)), dt = float(mt - m_drag.dragMouseTilt);
    keepDominantAxis(event->modifiers() & Qt::ShiftModifier, dp, dt);
    flare->setPan(m_drag.dragStartPan + dp);
    flare->setTilt(m_drag.dragStartTilt + dt);
    v.markDirty();
    return true;
}

void FhLensflareTool::release(FhPanoramaElement *active)
{
    FhPanoramaViewer &v = m_viewer;
    auto *flare = qobject_cast<FhPanoramaElementPinnedLensflare *>(active);
    const FhPanoramaElementPinnedLensflare *old = m_drag.lensflareBeforeEdit;
    // A click without movement leaves the position equal to the snapshot and is not reported as a
    // move.
    if (m_drag.editMode == FhPanoramaViewer::MoveLensflare && flare && old &&
        (flare->pan() != old->pan() || flare->tilt() != old->tilt()))
        emit v.signalModifyPanoramaElement(v.currentNode(), FhPanoramaViewer::tr("Move Pinned Lens Flare"),
                                           m_drag.lensflareBeforeEdit, flare, ElementPosition);
}
