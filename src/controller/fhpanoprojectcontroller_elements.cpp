// The panorama element, output and linking slots of FhPanoProjectController.

#include "fhpanoprojectcontroller.h"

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

#include <QUndoStack>

namespace {
constexpr int HotspotTrackType = 3; // SkinVariableType of a track that moves a point hotspot
} // namespace

// ---- panorama elements ----------------------------------------------------------------

void FhPanoProjectController::slotCreatePanoramaElement(FhPanoramaNodeSPtr node, QString text,
                                                        FhPanoramaElement *panoEl)
{
    // Callers that do not choose get the properties opened after the element is created.
    slotCreatePanoramaElement(node, text, panoEl, true);
}

void FhPanoProjectController::slotCreatePanoramaElement(FhPanoramaNodeSPtr node, QString text,
                                                        FhPanoramaElement *panoEl, bool openProperties)
{
    // The push runs the command at once, so the element is created before the signal asks for its
    // properties.
    push(new CreatePanoramaElementUndoCommand(m_project, node, panoEl), text);
    if (openProperties)
        emit signalOpenProperties();
}

void FhPanoProjectController::slotDeletePanoramaElement(FhPanoramaNodeSPtr node, QString text,
                                                        FhPanoramaElement *panoEl)
{
    push(new DeletePanoramaElementUndoCommand(m_project, node, panoEl), text);
}

// Takes the element's state before and after the edit and pushes one command for the property that
// changed. Two edits need more: switching off automatic placement fixes the position first, and a
// new id of a point hotspot also renames the animation tracks that refer to it.
void FhPanoProjectController::slotModifyPanoramaElement(FhPanoramaNodeSPtr node, QString text,
                                                        FhPanoramaElement *panoElOld, FhPanoramaElement *panoElNew,
                                                        PanoramaElementProperty panoElProp)
{
    auto *oldPoint = qobject_cast<FhPanoramaElementPointHotspot *>(panoElOld);
    auto *newPoint = qobject_cast<FhPanoramaElementPointHotspot *>(panoElNew);
    bool macroOpen = false;
    if (panoElProp == PointHotspotAutoPlacement) {
        // Automatic placement switched off: the hotspot stays where it was shown.
        if (newPoint && oldPoint && !newPoint->autoPlace()) {
            // The position is computed from the old element, whose state is from before the
            // switch. It is written into the new element ahead of the push, so the command
            // receives an element that already holds it.
            newPoint->setPan(FhAutoPlacePosition::pan(*oldPoint, m_project));
            newPoint->setTilt(FhAutoPlacePosition::tilt(*oldPoint, m_project));
        }
    } else if (panoElProp == HotspotId && panoElOld
               && panoElOld->elementKind() == PanoramaElementPointHotspot) {
        // The macro has to open before the push so that the id change and the track renames undo
        // together. Otherwise one undo could leave tracks naming an id that no hotspot has.
        slotBeginUndoMacro(text);
        macroOpen = true;
    }
    // Read before the push: a merge may leave the stack holding other copies.
    const QString oldId = panoElOld ? panoElOld->id() : QString();
    const QString newId = panoElNew ? panoElNew->id() : QString();
    push(new ModifyPanoramaElementUndoCommand(m_project, node, panoElOld, panoElNew, panoElProp), text);
    // Emitted after the push, so listeners find the edit done. For an id change it comes before
    // the tracks are renamed: at this moment they still carry the old id.
    emit m_project->activePanoramaElementEdited();
    if (macroOpen) {
        // The macro was opened on the old element's kind alone, so both casts are checked again
        // here. The end call stands outside that check, because a macro left open would swallow
        // every later push and block undo.
        if (oldPoint && newPoint)
            renameHotspotTracks(node, oldId, newId);
        slotEndUndoMacro();
    }
}

// Track names are parts joined by "|", with the hotspot id first. With the id changed from "door"
// to "gate", a track "door|x" becomes "gate|x", and its keyframes follow. The commands are pushed
// one by one, so the caller must hold a macro open to make them a single step.
void FhPanoProjectController::renameHotspotTracks(const FhPanoramaNodeSPtr &node, const QString &oldId,
                                                  const QString &newId)
{
    HlvConfigPanorama *view = node ? node->config() : nullptr;
    if (!view)
        return;
    const QString nodeId = node->nodeId();
    // Copied: the commands below may change the clip list.
    const QList<HlvConfigPanoramaAnimationClip *> clips = view->clips();
    for (HlvConfigPanoramaAnimationClip *clip : clips) {
        const QString clipTitle = clip->title();
        // Local copies of both maps keep the iterator and the key reference below valid while the
        // pushed commands edit the clip's own tracks.
        const QVariantMap titles = clip->additionalTrackTitles();
        const QVariantMap types = clip->additionalTrackTypes();
        for (auto it = titles.cbegin(); it != titles.cend(); ++it) {
            const QString &oldName = it.key();
            // A name missing from the type map gives an invalid variant, which reads as 0 and so
            // is skipped like any other track type.
            if (types.value(oldName).toInt() != HotspotTrackType)
                continue;
            QStringList parts = oldName.split(QLatin1Char('|'));
            // The whole first part is compared, not a prefix: the id "P1" matches "P1|x" but not
            // "P10|x". A name without a separator has one part and is skipped.
            if (parts.size() < 2 || parts.first() != oldId)
                continue;
            // Only the first part changes and the rest is joined back as it was, so "P1|a|b"
            // becomes "P2|a|b". The track's title is passed on unchanged.
            parts.first() = newId;
            const QString newName = parts.join(QLatin1Char('|'));
            push(new EditAdditionalTrackUndoCommand(m_project, nodeId, clipTitle, oldName, it.value().toString(),
                                                    newName));
            // The keyframes are collected as records before any is modified, since a command may
            // change the list being walked. They are matched by the old name, although the track
            // command has already run.
            QList<FhKeyframe> moved;
            for (const HlvConfigPanoramaAnimationKeyframe *keyframe : clip->keyframes()) {
                if (keyframe->additionalTrackId() == oldName)
                    moved.append(keyframeFromConfig(*keyframe));
            }
            // The command is given the addresses of two locals that end with this pass, so the
            // pointers hold only for the duration of the push. The records differ in the track id
            // alone.
            for (FhKeyframe oldRecord : moved) {
                FhKeyframe newRecord = oldRecord;
                newRecord.additionalTrackId = newName;
                push(new ModifyKeyframeUndoCommand(m_project, nodeId, clipTitle, &oldRecord, &newRecord, true));
            }
        }
    }
}

void FhPanoProjectController::slotRearrangePanoramaElements(FhPanoramaNodeSPtr node, QString text,
                                                            FhPanoramaElement *rearrangeEl, int newIndex)
{
    push(new RearrangePanoramaElementsUndoCommand(m_project, node, rearrangeEl, newIndex), text);
}

// ---- outputs ------------------------------------------------------------------------------

void FhPanoProjectController::slotCreateOutput(HlvConfigPanoramaOutputItem *outputConfig, QDomNode node,
                                               QString text)
{
    push(new CreateOutputUndoCommand(m_project, outputConfig, node), text);
}

void FhPanoProjectController::slotDeleteOutput(HlvConfigPanoramaOutputItem *outputConfig, QString text)
{
    push(new RemoveOutputUndoCommand(m_project, outputConfig), text);
}

void FhPanoProjectController::slotModifyOutput(HlvConfigPanoramaOutputItem *outputConfig,
                                               HlvConfigPanoramaOutputItem *modifiedOutputConfig, int editedProperty,
                                               QString text)
{
    push(new ModifyOutputUndoCommand(m_project, outputConfig, modifiedOutputConfig, editedProperty), text);
}

// ---- linking --------------------------------------------------------------------------------

void FhPanoProjectController::slotLinkNodesComplete() { slotLinkNodesComplete(FhProgressSPtr()); }
// The empty pointer stands for a run without a progress object. It also selects the other
// overload: called without an argument, the slot would call itself without end.
void FhPanoProjectController::slotLinkNodesFromCurrent() { slotLinkNodesFromCurrent(FhProgressSPtr()); }
void FhPanoProjectController::slotLinkNodesSequential() { slotLinkNodesSequential(FhProgressSPtr()); }
void FhPanoProjectController::slotLinkNodesSpanningTree() { slotLinkNodesSpanningTree(FhProgressSPtr()); }

void FhPanoProjectController::slotLinkNodesComplete(FhProgressSPtr progress)
{
    // The linking slots go through linker() and not through m_linker, which is null until the
    // first use.
    linker()->slotLinkNodesComplete(progress);
}

void FhPanoProjectController::slotLinkNodesFromCurrent(FhProgressSPtr progress)
{
    linker()->slotLinkNodesFromCurrent(progress);
}

void FhPanoProjectController::slotLinkNodesSequential(FhProgressSPtr progress)
{
    linker()->slotLinkNodesSequential(progress);
}

void FhPanoProjectController::slotLinkNodesSpanningTree(FhProgressSPtr progress)
{
    linker()->slotLinkNodesSpanningTree(progress);
}

void FhPanoProjectController::slotLinkNodesCompleteFloorplan(QString floorplanId)
{
    // As with the slots above, the second argument is what leads to the overload that reaches the
    // linker.
    slotLinkNodesCompleteFloorplan(floorplanId, FhProgressSPtr());
}

void FhPanoProjectController::slotLinkNodesFromCurrentFloorplan(QString floorplanId)
{
    slotLinkNodesFromCurrentFloorplan(floorplanId, FhProgressSPtr());
}

void FhPanoProjectController::slotLinkNodesSequentialFloorplan(QString floorplanId)
{
    slotLinkNodesSequentialFloorplan(floorplanId, FhProgressSPtr());
}

void FhPanoProjectController::slotLinkNodesSpanningTreeFloorplan(QString floorplanId)
{
    slotLinkNodesSpanningTreeFloorplan(floorplanId, FhProgressSPtr());
}

void FhPanoProjectController::slotLinkNodesCompleteFloorplan(QString floorplanId, FhProgressSPtr progress)
{
    linker()->slotLinkNodesCompleteFloorplan(floorplanId, progress);
}

void FhPanoProjectController::slotLinkNodesFromCurrentFloorplan(QString floorplanId, FhProgressSPtr progress)
{
    linker()->slotLinkNodesFromCurrentFloorplan(floorplanId, progress);
}

void FhPanoProjectController::slotLinkNodesSequentialFloorplan(QString floorplanId, FhProgressSPtr progress)
{
    linker()->slotLinkNodesSequentialFloorplan(floorplanId, progress);
}

void FhPanoProjectController::slotLinkNodesSpanningTreeFloorplan(QString floorplanId, FhProgressSPtr progress)
{
    linker()->slotLinkNodesSpanningTreeFloorplan(floorplanId, progress);
}

void FhPanoProjectController::slotLinkNodesOnFloorplan(const FhLinkMarker *sourceMarker,
                                                       const FhLinkMarker *targetMarker)
{
    // Source and target are passed on in the order given and must not be swapped, as the linker
    // tells them apart by position only.
    linker()->slotLinkNodesOnFloorplan(sourceMarker, targetMarker);
}

void FhPanoProjectController::slotLinkNodesOnMap(const FhLinkMarker *sourceNode, const FhLinkMarker *targetNode)
{
    linker()->slotLinkNodesOnMap(sourceNode, targetNode);
}

void FhPanoProjectController::slotRemoveLinkFromFloorplan(QString sourceNodeId, FhPanoramaElement *hotspot)
{
    // The node is given by its id but the link by a pointer to its hotspot, so the element must
    // still exist when this slot runs.
    linker()->slotRemoveLinkFromFloorplan(sourceNodeId, hotspot);
}

void FhPanoProjectController::slotRemoveLinks()
{
    linker()->slotRemoveLinks();
}
