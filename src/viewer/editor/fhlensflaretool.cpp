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
    flare->setId(m_viewer.currentNode->uniqueElementName(PanoramaElementLensflare));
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
    const HlvPanoramaProjectSPtr p = v.project.toStrongRef();
    if (!flare || !p)
        return false;
    const int x = int(event->position().x()), y = int(event->position().y());
    if (!v.shownHere(id()) || !v.isNearScreenPoint(flare->pan(), flare->tilt(), x, y, 23.0, v.isFlatPanorama(), false))
        return false;
    if (event->modifiers() & Qt::ShiftModifier) {
        auto *copy = new FhPanoramaElementPinnedLensflare(*flare);
        flare->setLocked(!copy->locked());
        emit v.signalModifyPanoramaElement(v.currentNode, FhPanoramaViewer::tr("Modify Lens Flare"), copy, flare,
                                           LensFlareLocked);
        delete copy;
    } else if (!flare->locked()) {
        v.editMode = FhPanoramaViewer::MoveLensflare;
        v.pointerPosition(x, y, false, v.dragMousePan, v.dragMouseTilt);
        v.dragStartPan = flare->pan();
        v.dragStartTilt = flare->tilt();
        delete v.lensflareBeforeEdit;
        v.lensflareBeforeEdit = new FhPanoramaElementPinnedLensflare(*flare);
    }
    p->setActivePanoramaElement(flare, true);
    return true;
}

bool FhLensflareTool::drag(FhPanoramaElement *active, QMouseEvent *event)
{
    FhPanoramaViewer &v = m_viewer;
    auto *flare = qobject_cast<FhPanoramaElementPinnedLensflare *>(active);
    if (!flare || v.editMode != FhPanoramaViewer::MoveLensflare)
        return false;
    double mp = 0, mt = 0;
    v.pointerPosition(int(event->position().x()), int(event->position().y()), false, mp, mt);
    float dp = float(normalizePan(mp - v.dragMousePan)), dt = float(mt - v.dragMouseTilt);
    keepDominantAxis(event->modifiers() & Qt::ShiftModifier, dp, dt);
    flare->setPan(v.dragStartPan + dp);
    flare->setTilt(v.dragStartTilt + dt);
    v.markDirty();
    return true;
}

void FhLensflareTool::release(FhPanoramaElement *active)
{
    FhPanoramaViewer &v = m_viewer;
    auto *flare = qobject_cast<FhPanoramaElementPinnedLensflare *>(active);
    const FhPanoramaElementPinnedLensflare *old = v.lensflareBeforeEdit;
    if (v.editMode == FhPanoramaViewer::MoveLensflare && flare && old &&
        (flare->pan() != old->pan() || flare->tilt() != old->tilt()))
        emit v.signalModifyPanoramaElement(v.currentNode, FhPanoramaViewer::tr("Move Pinned Lens Flare"),
                                           v.lensflareBeforeEdit, flare, ElementPosition);
}
