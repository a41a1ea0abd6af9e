/*
 * Moves, resizes, rotates and locks pinned media with the mouse. A press on the centre or a handle
 * stores the mode, the starting values and a copy of the element in the shared m_drag; drag
 * changes the live element from these, and release emits a modify signal if the result differs
 * from the copy. The element's corners act as a cache of its placement: edits that change the
 * placement clear them, and updateMediaCorners is called before they are read or moved.
 */
#include "fhpinnedmediatool.h"

#include "fhgeometry.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "fhpanoramanode.h"
#include "fhpanoramaviewer.h"
#include "hlvpanoramaproject.h"

#include <QMouseEvent>
#include <cmath>

namespace {

using Viewer = FhPanoramaViewer;

// The undo texts name the element's kind.
QString moveText(int kind)
{
    switch (kind) {
    case PanoramaElementSound: return FhPanoramaViewer::tr("Move Pinned Sound");
    case PanoramaElementImage: return FhPanoramaViewer::tr("Move Pinned Image");
    case PanoramaElementVideo: return FhPanoramaViewer::tr("Move Pinned Video");
    case PanoramaElementWebElement: return FhPanoramaViewer::tr("Move Pinned Web Element");
    default: return FhPanoramaViewer::tr("Move Pinned Media Element");
    }
}

QString resizeText(int kind)
{
    // Any other kind gets the image text, which suits the callers: pressHandles starts a resize or
    // rotation only for images, videos and web elements.
    switch (kind) {
    case PanoramaElementVideo: return FhPanoramaViewer::tr("Resize Pinned Video");
    case PanoramaElementWebElement: return FhPanoramaViewer::tr("Resize Pinned Web Element");
    default: return FhPanoramaViewer::tr("Resize Pinned Image");
    }
}

QString rotateText(int kind)
{
    switch (kind) {
    case PanoramaElementVideo: return FhPanoramaViewer::tr("Rotate Pinned Video");
    case PanoramaElementWebElement: return FhPanoramaViewer::tr("Rotate Pinned Web Element");
    default: return FhPanoramaViewer::tr("Rotate Pinned Image");
    }
}

} // namespace

bool FhPinnedMediaTool::pressOn(FhPanoramaElement *element, QMouseEvent *event)
{
    FhPanoramaViewer &v = m_viewer;
    auto *media = qobject_cast<FhPanoramaElementPinnedMedia *>(element);
    const HlvPanoramaProjectSPtr p = v.project().toStrongRef();
    // Background sound is not edited at a place in the panorama, so it is refused here whether
    // marked by its property or by its id.
    if (!media || !p || media->isBackgroundSound() || media->id() == QLatin1String("_background"))
        return false;
    const int x = int(event->position().x()), y = int(event->position().y());
    if (!v.shownHere(id()) ||
        !v.isNearScreenPoint(media->pan(), media->tilt(), x, y, 23.0, v.isFlatPanorama(), false))
        return false;
    if (event->modifiers() & Qt::ShiftModifier) {
        // The copy holds the state before the toggle for the signal and is deleted once the emit
        // returns, so receivers cannot keep the pointer.
        auto *copy = new FhPanoramaElementPinnedMedia(*media);
        media->setLocked(!copy->locked());
        emit v.signalModifyPanoramaElement(v.currentNode(), FhPanoramaViewer::tr("Modify Media Element"), copy, media,
                                           MediaLocked);
        delete copy;
    } else if (!media->locked()) {
        m_drag.editMode = Viewer::MoveMedia;
        v.pointerPosition(x, y, false, m_drag.dragMousePan, m_drag.dragMouseTilt);
        m_drag.dragStartPan = media->pan();
        m_drag.dragStartTilt = media->tilt();
        delete m_drag.mediaBeforeEdit;
        m_drag.mediaBeforeEdit = new FhPanoramaElementPinnedMedia(*media);
    }
    // A locked element becomes active too, although no drag was started for it above.
    p->setActivePanoramaElement(media, true);
    if (media->elementKind() == PanoramaElementImage || media->elementKind() == PanoramaElementVideo)
        v.loadPosterImage(media->filename());
    return true;
}

bool FhPinnedMediaTool::pressHandles(FhPanoramaElement *active, QMouseEvent *event)
{
    FhPanoramaViewer &v = m_viewer;
    auto *media = qobject_cast<FhPanoramaElementPinnedMedia *>(active);
    if (!media || media->locked() || !v.currentNode()->elements().contains(media))
        return false;
    const int kind = media->elementKind();
    // The other kinds, sounds among them, have no handles and can only be moved or locked through
    // pressOn.
    if (kind != PanoramaElementImage && kind != PanoramaElementVideo && kind != PanoramaElementWebElement)
        return false;
    const int x = int(event->position().x()), y = int(event->position().y());
    const bool alt = event->modifiers() & Qt::AltModifier;
    // The loop below reads four corners, but a drag may have cleared them, so they are brought up
    // to date first.
    v.updateMediaCorners(media);
    bool hit = false;
    for (int i = 0; i < 4 && !hit; ++i) {
        const FhPanoramaVertexSPtr &c = media->corners().at(i);
        if (v.isNearScreenPoint(c->pan, c->tilt, x, y, 6.0, false, false)) {
            // A plain press on a corner moves that corner alone and distorts the element; with Alt
            // held the same handle changes the field of view of the whole element.
            m_drag.editMode = alt ? Viewer::ResizeMedia : Viewer::MoveMediaCorner;
            m_drag.dragCornerIndex = i;
            v.pointerPosition(x, y, false, m_drag.dragMousePan, m_drag.dragMouseTilt);
            m_drag.dragStartPan = c->pan;
            m_drag.dragStartTilt = c->tilt;
            hit = true;
        }
    }
    const double w = media->size().width(), h = media->size().height();
    // Adding the directions of an edge's two ends and normalising the sum gives the direction
    // halfway between them, which is where the handle sits. For a size of 640 by 480, the top edge
    // runs from (-320, 240) to (320, 240).
    auto midpointHit = [&](double x1, double y1, double x2, double y2) {
        const QVector3D a = v.planePointDirection(x1, y1, 0, media->pan(), media->tilt(), media->rotX(),
                                                  media->rotY(), media->rotZ(), media->fov(), QSizeF(w, h),
                                                  media->stretch(), false);
        const QVector3D b = v.planePointDirection(x2, y2, 0, media->pan(), media->tilt(), media->rotX(),
                                                  media->rotY(), media->rotZ(), media->fov(), QSizeF(w, h),
                                                  media->stretch(), false);
        const QVector3D m = (a + b).normalized();
        return v.isNearScreenPoint(Viewer::vectorPan(m.x(), m.y(), m.z()), Viewer::vectorTilt(m.x(), m.y(), m.z()),
                                   x, y, 23.0, false, false);
    };
    // The handles are tried in a fixed order: corners, the middle of the top edge for X, the
    // middle of the left edge for Y, then the ring around the centre for Z. On a small element
    // whose handles overlap, the earlier one wins.
    if (!hit && midpointHit(-w / 2, h / 2, w / 2, h / 2)) {
        m_drag.editMode = Viewer::RotateMediaX;
        hit = true;
    }
    if (!hit && midpointHit(-w / 2, h / 2, -w / 2, -h / 2)) {
        m_drag.editMode = Viewer::RotateMediaY;
        hit = true;
    }
    if (!hit) {
        QPointF centre;
        if (v.panoramaToScreen(media->pan(), media->tilt(), false, false, centre)) {
            const double r = std::hypot(centre.x() - x, centre.y() - y);
            if (r > 23.0 && r < 33.0) {
                m_drag.editMode = Viewer::RotateMediaZ;
                hit = true;
            }
        }
    }
    if (!hit)
        return false;
    // The copy is replaced only after a hit, so a press that misses every handle leaves m_drag's
    // copy as it was.
    delete m_drag.mediaBeforeEdit;
    m_drag.mediaBeforeEdit = new FhPanoramaElementPinnedMedia(*media);
    m_drag.dragLastY = y;
    return true;
}

bool FhPinnedMediaTool::drag(FhPanoramaElement *active, QMouseEvent *event)
{
    FhPanoramaViewer &v = m_viewer;
    const int mode = m_drag.editMode;
    auto *media = qobject_cast<FhPanoramaElementPinnedMedia *>(active);
    // MoveMedia is tested by itself; the other modes must form an unbroken run in the enum from
    // MoveMediaCorner to RotateMediaZ.
    if (!media || (mode != Viewer::MoveMedia && (mode < Viewer::MoveMediaCorner || mode > Viewer::RotateMediaZ)))
        return false;
    const int x = int(event->position().x()), y = int(event->position().y());
    // Moving up counts as positive, and Control gives a tenth of the step: 20 pixels become 2.
    double c = m_drag.dragLastY - y;
    if (event->modifiers() & Qt::ControlModifier)
        c /= 10.0;
    double mp = 0, mt = 0;
    v.pointerPosition(x, y, false, mp, mt);
    float dp = float(normalizePan(mp - m_drag.dragMousePan)), dt = float(mt - m_drag.dragMouseTilt);
    keepDominantAxis(event->modifiers() & Qt::ShiftModifier, dp, dt);
    switch (mode) {
    case Viewer::MoveMedia:
        media->setPan(m_drag.dragStartPan + dp);
        media->setTilt(m_drag.dragStartTilt + dt);
        // The corners belonged to the old position; with the list empty they cannot be used by
        // mistake.
        media->corners().clear();
        break;
    case Viewer::MoveMediaCorner:
        // The corner list has to be filled before it is indexed. The dragged corner is then set
        // from its position at the press, and the optimizer runs on the changed set, so the
        // corners are not cleared in this mode.
        v.updateMediaCorners(media);
        media->corners()[m_drag.dragCornerIndex]->pan = m_drag.dragStartPan + dp;
        media->corners()[m_drag.dragCornerIndex]->tilt = m_drag.dragStartTilt + dt;
        v.runMediaOptimizer(media);
        break;
    case Viewer::ResizeMedia:
        // In a view 900 pixels wide, five pixels make one degree; the field of view stays within 0
        // to 90.
        media->setFov(qBound(0.0, media->fov() + c / (v.width() / 180.0), 90.0));
        media->corners().clear();
        m_drag.dragLastY = y;
        break;
    case Viewer::RotateMediaX:
        // One pixel is one degree. The angle stops at the limits instead of wrapping round: 175
        // plus 10 gives 180.
        media->setRotX(qBound(-180.0, media->rotX() + c, 180.0));
        media->corners().clear();
        m_drag.dragLastY = y;
        break;
    case Viewer::RotateMediaY:
        media->setRotY(qBound(-180.0, media->rotY() + c, 180.0));
        media->corners().clear();
        m_drag.dragLastY = y;
        break;
    // The mode test at the top leaves only RotateMediaZ for this case.
    default:
        media->setRotZ(qBound(-180.0, media->rotZ() + c, 180.0));
        media->corners().clear();
        m_drag.dragLastY = y;
        break;
    }
    v.markDirty();
    return true;
}

void FhPinnedMediaTool::release(FhPanoramaElement *active)
{
    FhPanoramaViewer &v = m_viewer;
    const int mode = m_drag.editMode;
    auto *media = qobject_cast<FhPanoramaElementPinnedMedia *>(active);
    const FhPanoramaElementPinnedMedia *old = m_drag.mediaBeforeEdit;
    // A corner drag asked for its step while it went on.
    if (!media || !old ||
        (mode != Viewer::MoveMedia && mode != Viewer::ResizeMedia &&
         (mode < Viewer::RotateMediaX || mode > Viewer::RotateMediaZ)))
        return;
    const int kind = media->elementKind();
    // A press and release without movement leaves the values equal to the copy, and no signal is
    // sent.
    if (mode == Viewer::MoveMedia && (media->pan() != old->pan() || media->tilt() != old->tilt())) {
        emit v.signalModifyPanoramaElement(v.currentNode(), moveText(kind), m_drag.mediaBeforeEdit, media,
                                           ElementPosition);
    } else if (mode == Viewer::ResizeMedia && media->fov() != old->fov()) {
        emit v.signalModifyPanoramaElement(v.currentNode(), resizeText(kind), m_drag.mediaBeforeEdit, media, MediaFov);
    } else if (mode >= Viewer::RotateMediaX &&
               (media->rotX() != old->rotX() || media->rotY() != old->rotY() || media->rotZ() != old->rotZ())) {
        // The property is found by offset: RotateMediaX gives MediaRotationX itself, and the other
        // modes the values as far above it. Both enums must therefore list the axes in the same
        // order and spacing.
        emit v.signalModifyPanoramaElement(v.currentNode(), rotateText(kind), m_drag.mediaBeforeEdit, media,
                                           PanoramaElementProperty(MediaRotationX + mode - Viewer::RotateMediaX));
    }
}
