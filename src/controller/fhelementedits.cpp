// The panorama element and output edits of a project; renaming a point
// hotspot renames the animation tracks that move it in the same undo step.

#include "fhelementedits.h"

#include "fhpanoprojectcontroller.h"

FhElementEdits::FhElementEdits(FhPanoProjectController &controller)
    : m_controller(controller)
{
}

HlvPanoramaProjectSPtr FhElementEdits::project() const
{
    return m_controller.project();
}

#include "createkeyframeundocommand.h"
#include "createoutputundocommand.h"
#include "createpanoramaelementundocommand.h"
#include "deletepanoramaelementundocommand.h"
#include "fhautoplaceposition.h"
#include "fhkeyframe.h"
#include "fhkeyframeread.h"
#include "fhpanoramaelementpointhotspot.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimationclip.h"
#include "modifypanoramaelementundocommand.h"
#include "rearrangepanoramaelementsundocommand.h"

namespace {
constexpr int HotspotTrackType = 3; // SkinVariableType of a track that moves a point hotspot
} // namespace

// ---- panorama elements ----------------------------------------------------------------

void FhElementEdits::slotCreatePanoramaElement(FhPanoramaNodeSPtr node, QString text, FhPanoramaElement *panoEl)
{
    slotCreatePanoramaElement(node, text, panoEl, true);
}

void FhElementEdits::slotCreatePanoramaElement(FhPanoramaNodeSPtr node, QString text, FhPanoramaElement *panoEl,
                                               bool openProperties)
{
    m_controller.push(new CreatePanoramaElementUndoCommand(project(), node, panoEl), text);
    // Asked for only after the push, when the creation has been handed to the undo stack.
    if (openProperties)
        emit m_controller.signalOpenProperties();
}

void FhElementEdits::slotDeletePanoramaElement(FhPanoramaNodeSPtr node, QString text, FhPanoramaElement *panoEl)
{
    m_controller.push(new DeletePanoramaElementUndoCommand(project(), node, panoEl), text);
}

// Pushes one edit from the old state to the new one. Two properties need more: switching automatic
// placement off also fixes the position, and a new id of a point hotspot is carried over to its
// animation tracks.
void FhElementEdits::slotModifyPanoramaElement(FhPanoramaNodeSPtr node, QString text, FhPanoramaElement *panoElOld,
                                               FhPanoramaElement *panoElNew, PanoramaElementProperty panoElProp)
{
    auto *oldPoint = qobject_cast<FhPanoramaElementPointHotspot *>(panoElOld);
    auto *newPoint = qobject_cast<FhPanoramaElementPointHotspot *>(panoElNew);
    bool macroOpen = false;
    if (panoElProp == PointHotspotAutoPlacement) {
        // Automatic placement switched off: the hotspot stays where it was shown.
        if (newPoint && oldPoint && !newPoint->autoPlace()) {
            // The angles are computed from the old state, which still has the placement being
            // given up, and written into the new state before the push, so the same command
            // carries them.
            newPoint->setPan(FhAutoPlacePosition::pan(*oldPoint, project()));
            newPoint->setTilt(FhAutoPlacePosition::tilt(*oldPoint, project()));
        }
    } else if (panoElProp == HotspotId && panoElOld
               && panoElOld->elementKind() == PanoramaElementPointHotspot) {
        // Opened before the element's own edit, so that one undo takes back the id together with
        // the track names that depend on it.
        m_controller.slotBeginUndoMacro(text);
        macroOpen = true;
    }
    // Read before the push: a merge may leave the stack holding other copies.
    const QString oldId = panoElOld ? panoElOld->id() : QString();
    const QString newId = panoElNew ? panoElNew->id() : QString();
    m_controller.push(new ModifyPanoramaElementUndoCommand(project(), node, panoElOld, panoElNew, panoElProp), text);
    emit project()->activePanoramaElementEdited();
    if (macroOpen) {
        // Follows the push, so the tracks are renamed after the hotspot itself and undo restores
        // them first.
        if (oldPoint && newPoint)
            renameHotspotTracks(node, oldId, newId);
        m_controller.slotEndUndoMacro();
    }
}

// A track belongs to the hotspot when the part of its name before the first '|' equals the old id.
// Renaming "Point01" to "Door" turns "Point01|x" into "Door|x"; "Point011|x" stays, because the
// whole part is compared. Further parts are kept as they are.
void FhElementEdits::renameHotspotTracks(const FhPanoramaNodeSPtr &node, const QString &oldId, const QString &newId)
{
    HlvConfigPanorama *view = node ? node->config() : nullptr;
    if (!view)
        return;
    const QString nodeId = node->nodeId();
    // Copied: the commands below may change the clip list.
    const QList<HlvConfigPanoramaAnimationClip *> clips = view->clips();
    for (HlvConfigPanoramaAnimationClip *clip : clips) {
        const QString clipTitle = clip->title();
        // Both maps are copies, so the iterator and the reference to its key stay valid while the
        // commands below rename tracks in the clip.
        const QVariantMap titles = clip->additionalTrackTitles();
        const QVariantMap types = clip->additionalTrackTypes();
        for (auto it = titles.cbegin(); it != titles.cend(); ++it) {
            const QString &oldName = it.key();
            // A track with no stored type converts to 0 and is skipped as well.
            if (types.value(oldName).toInt() != HotspotTrackType)
                continue;
            QStringList parts = oldName.split(QLatin1Char('|'));
            // A name without '|' names no hotspot and is left alone.
            if (parts.size() < 2 || parts.first() != oldId)
                continue;
            parts.first() = newId;
            const QString newName = parts.join(QLatin1Char('|'));
            // The track gets its new name first, keeping its title; its keyframes, which refer to
            // it by name, follow one by one.
            m_controller.push(new EditAdditionalTrackUndoCommand(project(), nodeId, clipTitle, oldName,
                                                                 it.value().toString(), newName));
            // Collected before any keyframe is modified, as those commands may change the list
            // being read.
            QList<FhKeyframe> moved;
            for (const HlvConfigPanoramaAnimationKeyframe *keyframe : clip->keyframes()) {
                if (keyframe->additionalTrackId() == oldName)
                    moved.append(keyframeFromConfig(*keyframe));
            }
            for (FhKeyframe oldRecord : moved) {
                FhKeyframe newRecord = oldRecord;
                // Only the track name differs between the two records, so time, value and handles
                // survive the renaming.
                newRecord.additionalTrackId = newName;
                m_controller.push(
                    new ModifyKeyframeUndoCommand(project(), nodeId, clipTitle, &oldRecord, &newRecord, true));
            }
        }
    }
}

// Moves one element to newIndex in a single command; the index is passed on unchecked, so the
// caller chooses a valid one.
void FhElementEdits::slotRearrangePanoramaElements(FhPanoramaNodeSPtr node, QString text,
                                                   FhPanoramaElement *rearrangeEl, int newIndex)
{
    m_controller.push(new RearrangePanoramaElementsUndoCommand(project(), node, rearrangeEl, newIndex), text);
}

// ---- outputs ------------------------------------------------------------------------------

void FhElementEdits::slotCreateOutput(HlvConfigPanoramaOutputItem *outputConfig, QDomNode node, QString text)
{
    m_controller.push(new CreateOutputUndoCommand(project(), outputConfig, node), text);
}

void FhElementEdits::slotDeleteOutput(HlvConfigPanoramaOutputItem *outputConfig, QString text)
{
    m_controller.push(new RemoveOutputUndoCommand(project(), outputConfig), text);
}

void FhElementEdits::slotModifyOutput(HlvConfigPanoramaOutputItem *outputConfig,
                                      HlvConfigPanoramaOutputItem *modifiedOutputConfig, int editedProperty,
                                      QString text)
{
    // The command receives the present output, the changed one and the code of the edited
    // property; no macro or signal is involved.
    m_controller.push(new ModifyOutputUndoCommand(project(), outputConfig, modifiedOutputConfig, editedProperty), text);
}
