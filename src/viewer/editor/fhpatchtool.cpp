/*
 * Creates patches by double click and edits them with the mouse. A press goes to pressOn for the
 * patch's centre or to pressHandles for its corners and the ring around the centre; either sets
 * the edit mode and the starting values in the shared m_drag. drag then changes the live patch
 * according to that mode, and release compares it with the copy taken at the press and emits one
 * modify signal if the value differs. Reading the mode and copy without a preceding press would
 * give those of an earlier edit.
 */
#include "fhpatchtool.h"

#include "fhgeometry.h"
#include "fhpanoramaelementpatch.h"
#include "fhpanoramanode.h"
#include "fhpanoramaviewer.h"
#include "fhsettings.h"
#include "hlvpanoramaproject.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <cmath>

PanoViewerTool FhPatchTool::id() const
{
    return ToolPatches;
}

QString FhPatchTool::iconResource() const
{
    return QStringLiteral(":/images/Tool_Patches.png");
}

QString FhPatchTool::label() const
{
    return FhPanoramaViewer::tr("Patches (%1)");
}

bool FhPatchTool::ownsKind(int elementKind) const
{
    return elementKind == PanoramaElementPatch;
}

bool FhPatchTool::doubleClick(QMouseEvent *event, double, double)
{
    // The patch takes the levelled direction under the pointer, not the
    // one given.
    if (!m_viewer.isFlatPanorama())
        createPatchAt(event);
    // The double click counts as handled on a flat panorama too, although no patch is made there.
    return true;
}

// Builds the name from the settings' pattern and expands the node's placeholders in it. A pattern
// with $c is expanded once and returned as it is; any other is tried plain and then with _1, _2
// and so on, until neither a file nor another patch of the node has the name.
QString FhPatchTool::newPatchFilename(const FhPanoramaNodeSPtr &node, const HlvPanoramaProjectSPtr &p) const
{
    const QString format = FhSettings::value(FhSettingKeys::defaultcomboboxes::patchfileformat);
    QString name = FhSettings::value(FhSettingKeys::patch::defaultname);
    if (name.isEmpty())
        name = QStringLiteral("$(d)/patches/$(n)_patch%1")
                   .arg(FhSettings::value(FhSettingKeys::patch::positionfilename) ? QStringLiteral("$c")
                                                                                                  : QString());
    // For the master node of a tour, the $n and $y placeholders must survive expandFilename, which
    // would otherwise fill in the master's own values. protect swaps them for markers before the
    // expansion and finish turns these into master_$n and master_$y afterwards, so $(n)_patch ends
    // as master_$n_patch.
    const bool master = node->isMaster() && p->isTour();
    auto protect = [master](QString text) {
        if (master) {
            text.replace(QStringLiteral("$(n)"), QStringLiteral("<~n~>")).replace(QStringLiteral("$n"), QStringLiteral("<~n~>"));
            text.replace(QStringLiteral("$(y)"), QStringLiteral("<~y~>")).replace(QStringLiteral("$y"), QStringLiteral("<~y~>"));
        }
        return text;
    };
    auto finish = [master](QString text) {
        text = QDir::fromNativeSeparators(text);
        if (master) {
            text.replace(QStringLiteral("<~n~>"), QStringLiteral("master_$n"));
            text.replace(QStringLiteral("<~y~>"), QStringLiteral("master_$y"));
        }
        // One pass is not enough for longer runs: four slashes become two in the first round and
        // one in the second.
        while (text.contains(QStringLiteral("//")))
            text.replace(QStringLiteral("//"), QStringLiteral("/"));
        return text;
    };
    if (name.contains(QStringLiteral("$c")))
        return finish(node->expandFilename(protect(QStringLiteral("%1.%2").arg(name, format)), true));
    QString candidate;
    for (int k = 0; k <= 9999; ++k) {
        // With the format png and a pattern ending in _patch, the candidates end in _patch.png,
        // _patch_1.png, _patch_2.png and so on.
        QString text = k == 0 ? QStringLiteral("%1.%2").arg(name, format)
                              : QStringLiteral("%1_%2.%3").arg(name).arg(k).arg(format);
        text = protect(text);
        text.replace(QStringLiteral("$i"), node->inputFolder(true));
        candidate = finish(node->expandFilename(text, true));
        const QFileInfo info(candidate);
        bool taken = info.exists();
        // A name may be in use by a patch whose file has not been written yet, so the node's
        // patches are compared besides the files on disk. Once taken is true, the remaining
        // elements are skipped and cannot reset it.
        for (const FhPanoramaElement *el : node->elements()) {
            const auto *other = qobject_cast<const FhPanoramaElementPatch *>(el);
            if (taken || !other || other->filename().isEmpty())
                continue;
            const QFileInfo used(node->expandFilename(other->filename(), true));
            // The extension is left out of this comparison, so a patch using wall.jpg also blocks
            // wall.png in the same folder, while the file check above looks at the full name.
            taken = used.completeBaseName() == info.completeBaseName() &&
                    QDir::cleanPath(used.absolutePath()) == QDir::cleanPath(info.absolutePath());
        }
        if (!taken)
            break;
    }
    return candidate;
}

void FhPatchTool::createPatchAt(QMouseEvent *event)
{
    FhPanoramaViewer &v = m_viewer;
    const HlvPanoramaProjectSPtr p = v.project().toStrongRef();
    if (!p)
        return;
    double cp = 0, ct = 0;
    v.pointerPosition(int(event->position().x()), int(event->position().y()), true, cp, ct);
    const double f = v.verticalFov();
    double roll = 0.0;
    // Within a tenth of the field of view from a pole, the patch is put exactly on it. With a
    // field of 70 degrees the limit is 83, so a double click at tilt 85 gives pan 0 and tilt 90.
    // Pan has no direction of its own at a pole, so the view's pan goes into the roll instead,
    // with opposite signs because turning the view spins the two poles in opposite senses.
    if (ct > 90.0 - f / 10.0) {
        cp = 0;
        ct = 90;
        roll = -v.pan();
    } else if (ct < f / 10.0 - 90.0) {
        cp = 0;
        ct = -90;
        roll = v.pan();
    }
    auto *patch = new FhPanoramaElementPatch;
    patch->setPan(cp);
    patch->setTilt(ct);
    patch->setRoll(roll);
    // The patch starts at half the view's vertical field: 35 degrees in a view showing 70.
    patch->setFov(f * 0.5);
    // Matches the levelled direction taken from pointerPosition above; the press and drag code
    // derives its leveled argument from this same property.
    patch->setApplyAfterLevelling(false);
    // Without Shift the patch keeps the kind its constructor gives. Control is tested before Alt,
    // so holding all three keys gives kind 4.
    if (event->modifiers() & Qt::ShiftModifier) {
        if (event->modifiers() & Qt::ControlModifier)
            patch->setPatchKind(4);
        else if (event->modifiers() & Qt::AltModifier)
            patch->setPatchKind(6);
        else
            patch->setPatchKind(5);
    }
    patch->setLastModified(QDateTime::currentDateTime());
    // The name is chosen before the patch is announced, so the search in newPatchFilename sees
    // only the patches the node already has. It is stored relative to the project, with the
    // platform's separators.
    patch->setFilename(QDir::toNativeSeparators(p->relativeFilename(newPatchFilename(v.currentNode(), p))));
    // The patch is made without a parent and handed on through the signal. It is used again below,
    // so it has to be alive when the emit returns.
    emit v.signalCreatePanoramaElement(v.currentNode(), FhPanoramaViewer::tr("Create Patch"), patch, true);
    m_drag.patchJustCreated = true;
    p->setActivePanoramaElement(patch, true);
}

// ---- editing ----------------------------------------------------------------------------

bool FhPatchTool::pressOn(FhPanoramaElement *element, QMouseEvent *event)
{
    FhPanoramaViewer &v = m_viewer;
    auto *patch = qobject_cast<FhPanoramaElementPatch *>(element);
    const HlvPanoramaProjectSPtr p = v.project().toStrongRef();
    if (!patch || !p)
        return false;
    const int x = int(event->position().x()), y = int(event->position().y());
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool alt = event->modifiers() & Qt::AltModifier;
    const bool leveled = !patch->applyAfterLevelling();
    if (!v.isNearScreenPoint(patch->pan(), patch->tilt(), x, y, 23.0, false, leveled))
        return false;
    // Shift on an existing patch toggles its lock. On one just created it does not, because Shift
    // also chooses the kind in createPatchAt, and a press with the key still held should move the
    // new patch.
    if (!shift || m_drag.patchJustCreated) {
        if (!patch->locked()) {
            m_drag.editMode = FhPanoramaViewer::MovePatch;
            double mp = 0, mt = 0;
            v.pointerPosition(x, y, leveled, mp, mt);
            // A patch on a pole has a pan unrelated to the pointer. Taking the pointer's pan lets
            // an Alt drag lead it away under the pointer: pressed at pan 120 and moved to 130 it
            // gets 130, where starting from pan 0 would give 10.
            if (alt && (patch->tilt() == 90.0 || patch->tilt() == -90.0)) {
                patch->setPan(mp);
            } else if (!alt) {
                // Near a pole the patch snaps onto it.
                const double f = v.verticalFov();
                if (mt > 90.0 - f / 10.0) {
                    mp = 0;
                    mt = 90;
                } else if (mt < f / 10.0 - 90.0) {
                    mp = 0;
                    mt = -90;
                }
            }
            // These are the snapped values, so a drag off a pole starts from the pole itself. With
            // a patch at pan 0, tilt 90, pressed at tilt 88 and moved to pan 120, tilt 80, the
            // offsets are 120 and -10 and the patch lands under the pointer.
            m_drag.dragMousePan = mp;
            m_drag.dragMouseTilt = mt;
            m_drag.dragStartPan = patch->pan();
            m_drag.dragStartTilt = patch->tilt();
            // The copy belongs to m_drag and stays after release, so the one from the edit before
            // is deleted here.
            delete m_drag.patchBeforeEdit;
            m_drag.patchBeforeEdit = new FhPanoramaElementPatch(*patch);
        }
    } else {
        // The copy carries the state before the toggle and lives only until the emit returns; a
        // receiver has to take what it needs from it during the call.
        auto *copy = new FhPanoramaElementPatch(*patch);
        patch->setLocked(!copy->locked());
        emit v.signalModifyPanoramaElement(v.currentNode(), FhPanoramaViewer::tr("Modify Patch"), copy, patch,
                                           PatchLocked);
        delete copy;
    }
    p->setActivePanoramaElement(patch, true);
    return true;
}

bool FhPatchTool::pressHandles(FhPanoramaElement *active, QMouseEvent *event)
{
    FhPanoramaViewer &v = m_viewer;
    auto *patch = qobject_cast<FhPanoramaElementPatch *>(active);
    if (!patch || patch->locked() || !v.currentNode()->elements().contains(patch))
        return false;
    const int x = int(event->position().x()), y = int(event->position().y());
    const bool leveled = !patch->applyAfterLevelling();
    const double a = patch->aspectRatio();
    // Corners in the patch's own plane, where the height is 1 and the width is the aspect ratio: a
    // ratio of 1.5 puts them at 0.75 to either side and 0.5 up or down.
    const double xs[4] = {-a / 2, a / 2, a / 2, -a / 2};
    const double ys[4] = {0.5, 0.5, -0.5, -0.5};
    bool hit = false;
    for (int i = 0; i < 4 && !hit; ++i) {
        const QVector3D d = v.planePointDirection(xs[i], ys[i], 0, patch->pan(), patch->tilt(), 0, 0, -patch->roll(),
                                                  patch->fov(), QSizeF(a, 1), 100, false);
        if (v.isNearScreenPoint(FhPanoramaViewer::vectorPan(d.x(), d.y(), d.z()),
                                FhPanoramaViewer::vectorTilt(d.x(), d.y(), d.z()), x, y, 6.0, false, leveled)) {
            m_drag.editMode = FhPanoramaViewer::ResizePatch;
            hit = true;
        }
    }
    if (!hit) {
        QPointF centre;
        if (v.panoramaToScreen(patch->pan(), patch->tilt(), false, leveled, centre)) {
            const double r = std::hypot(centre.x() - x, centre.y() - y);
            // The ring begins where the 23 pixel centre area of pressOn ends. Corners are tested
            // first, so a corner lying in the ring resizes rather than rotates.
            if (r > 23.0 && r < 33.0) {
                m_drag.editMode = FhPanoramaViewer::RotatePatch;
                hit = true;
            }
        }
    }
    if (!hit)
        return false;
    delete m_drag.patchBeforeEdit;
    m_drag.patchBeforeEdit = new FhPanoramaElementPatch(*patch);
    m_drag.dragLastY = y;
    return true;
}

bool FhPatchTool::drag(FhPanoramaElement *active, QMouseEvent *event)
{
    FhPanoramaViewer &v = m_viewer;
    auto *patch = qobject_cast<FhPanoramaElementPatch *>(active);
    // The range test needs the patch modes to stay next to each other in the enum; the last branch
    // below takes whatever is neither a move nor a rotation as a resize.
    if (!patch || m_drag.editMode < FhPanoramaViewer::MovePatch || m_drag.editMode > FhPanoramaViewer::RotatePatch)
        return false;
    const int x = int(event->position().x()), y = int(event->position().y());
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool alt = event->modifiers() & Qt::AltModifier;
    if (m_drag.editMode == FhPanoramaViewer::MovePatch) {
        double mp = 0, mt = 0;
        v.pointerPosition(x, y, !patch->applyAfterLevelling(), mp, mt);
        bool pole = false;
        if (!alt) {
            const double f = v.verticalFov();
            if (mt > 90.0 - f / 10.0) {
                mt = 90;
                pole = true;
            } else if (mt < f / 10.0 - 90.0) {
                mt = -90;
                pole = true;
            }
        }
        // Offsets are measured from the press, not from the last event, so rounding does not add
        // up and the patch finds its place again after a pass over a pole.
        float dp = float(normalizePan(mp - m_drag.dragMousePan)), dt = float(mt - m_drag.dragMouseTilt);
        keepDominantAxis(shift, dp, dt);
        if (pole) {
            patch->setPan(0);
            patch->setTilt(mt);
        } else {
            patch->setPan(normalizePan(m_drag.dragStartPan + dp));
            patch->setTilt(m_drag.dragStartTilt + dt);
        }
        patch->setLastModified(QDateTime::currentDateTime());
    } else if (m_drag.editMode == FhPanoramaViewer::RotatePatch) {
        // One pixel turns the patch by one degree, upwards being positive. This is a step from the
        // last event, so dragLastY has to be moved on each time.
        patch->setRoll(normalizePan(patch->roll() + (m_drag.dragLastY - y)));
        patch->setLastModified(QDateTime::currentDateTime());
        m_drag.dragLastY = y;
    } else {
        // The step scales with the view's width: at 900 pixels five pixels make one degree, so
        // moving up by 10 adds 2 degrees. The result stays within 0 to 90.
        patch->setFov(qBound(0.0, patch->fov() + (m_drag.dragLastY - y) / (v.width() / 180.0), 90.0));
        m_drag.dragLastY = y;
    }
    v.markDirty();
    return true;
}

void FhPatchTool::release(FhPanoramaElement *active)
{
    FhPanoramaViewer &v = m_viewer;
    auto *patch = qobject_cast<FhPanoramaElementPatch *>(active);
    const FhPanoramaElementPatch *old = m_drag.patchBeforeEdit;
    if (!patch || !old)
        return;
    if (m_drag.editMode == FhPanoramaViewer::MovePatch && (patch->pan() != old->pan() || patch->tilt() != old->tilt())) {
        // The pan is brought back into one turn before the signal goes out, so receivers see the
        // final value: -30 becomes 330.
        if (patch->pan() > 360.0)
            patch->setPan(patch->pan() - 360.0);
        else if (patch->pan() < 0.0)
            patch->setPan(patch->pan() + 360.0);
        emit v.signalModifyPanoramaElement(v.currentNode(), FhPanoramaViewer::tr("Move Patch"), m_drag.patchBeforeEdit, patch,
                                           ElementPosition);
    } else if (m_drag.editMode == FhPanoramaViewer::ResizePatch && patch->fov() != old->fov()) {
        emit v.signalModifyPanoramaElement(v.currentNode(), FhPanoramaViewer::tr("Resize Patch"), m_drag.patchBeforeEdit,
                                           patch, PatchFov);
    } else if (m_drag.editMode == FhPanoramaViewer::RotatePatch && patch->roll() != old->roll()) {
        emit v.signalModifyPanoramaElement(v.currentNode(), FhPanoramaViewer::tr("Rotate Patch"), m_drag.patchBeforeEdit,
                                           patch, PatchRoll);
    }
}
