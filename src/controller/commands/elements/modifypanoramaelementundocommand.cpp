/*
 * Switches an element between two saved states, one from before and one from after an edit. The
 * constructor copies both states, redo writes the new one into the live element and undo the old
 * one. The element is looked up in the node each time and must still stand at its remembered
 * index. After a write, patches are refreshed if either state calls for it, listeners are told,
 * and connections are rebuilt for links between nodes. Successive edits of certain properties
 * merge into one step.
 */
#include "modifypanoramaelementundocommand.h"

#include "fhenumtables.h"
#include "fhpanoramaelementhotspot.h"
#include "fhpanoramaelementpatch.h"
#include "fhpanoramaelementpinnedlensflare.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhpanoramaelementpolyhotspot.h"
#include "fhundolog.h"

using namespace FhCommandSupport;

namespace {

// Tells which properties may merge; an edit of another property stays a step of its own.
bool isMergingProperty(int code)
{
    switch (code) {
    case PatchPan: case PatchTilt: case PatchRoll: case PatchFov: case PatchAspectRatio: case PatchQuality:
    case PatchBlurIntensity: case PointHotspotPan: case PointHotspotTilt: case PointHotspotDistance:
    case PointHotspot3dFov: case PointHotspotWidth: case PointHotspotHeight: case HotspotDescription: case MediaLevel:
    case MediaLoop: case MediaAmbientLevel: case MediaPanSize: case MediaTiltSize: case MediaFieldSize:
    case MediaWidth: case MediaHeight: case LensFlarePan: case LensFlareTilt: case LensFlareBlinding:
    case LensFlareAlpha:
        return true;
    default:
        // This range depends on the order of the enum: a property added between these two will
        // merge as well.
        return code >= MediaRotationX && code <= MediaStretch;
    }
}

// Makes both copies as type T, or neither. Both elements must be a T, so that old and new values
// can be written to the same live element.
template <class T>
bool copyAs(const FhPanoramaElement *live, const FhPanoramaElement *old, std::unique_ptr<FhPanoramaElement> &oldCopy,
            std::unique_ptr<FhPanoramaElement> &newCopy)
{
    auto *l = qobject_cast<const T *>(live);
    auto *o = qobject_cast<const T *>(old);
    if (!l || !o)
        return false;
    oldCopy.reset(new T(*o));
    newCopy.reset(new T(*l));
    return true;
}

// The first kind that applies, both copies made as that kind.
void makeCopies(const FhPanoramaElement *live, const FhPanoramaElement *old,
                std::unique_ptr<FhPanoramaElement> &oldCopy, std::unique_ptr<FhPanoramaElement> &newCopy)
{
    if (!live || !old)
        return;
    if (qobject_cast<const FhPanoramaElementPatch *>(live)) {
        copyAs<FhPanoramaElementPatch>(live, old, oldCopy, newCopy);
        return;
    }
    // Point and poly hotspots are tried before the plain hotspot they derive from, since a copy
    // made as the base would lose their own values. If the live element is a point hotspot and the
    // old one a poly hotspot, both attempts fail and both copies become plain hotspots.
    if (copyAs<FhPanoramaElementPointHotspot>(live, old, oldCopy, newCopy))
        return;
    if (copyAs<FhPanoramaElementPolyHotspot>(live, old, oldCopy, newCopy))
        return;
    if (qobject_cast<const FhPanoramaElementHotspot *>(live)) {
        copyAs<FhPanoramaElementHotspot>(live, old, oldCopy, newCopy);
        return;
    }
    if (qobject_cast<const FhPanoramaElementPinnedMedia *>(live)) {
        copyAs<FhPanoramaElementPinnedMedia>(live, old, oldCopy, newCopy);
        return;
    }
    if (qobject_cast<const FhPanoramaElementPinnedLensflare *>(live))
        copyAs<FhPanoramaElementPinnedLensflare>(live, old, oldCopy, newCopy);
}

// True for a point hotspot, or a poly hotspot when the flag is false, whose link leads to a node.
// An unknown link type counts as a node link.
bool linksNodesAs(const FhPanoramaElement *element, bool point)
{
    const FhPanoramaElementHotspot *hotspot = point
        ? static_cast<const FhPanoramaElementHotspot *>(qobject_cast<const FhPanoramaElementPointHotspot *>(element))
        : static_cast<const FhPanoramaElementHotspot *>(qobject_cast<const FhPanoramaElementPolyHotspot *>(element));
    return hotspot && (hotspot->linkType() == HotspotLinkUnknown || hotspot->linkType() == HotspotLinkNode);
}

} // namespace

ModifyPanoramaElementUndoCommand::ModifyPanoramaElementUndoCommand(HlvPanoramaProjectSPtr project,
                                                                   FhPanoramaNodeSPtr node,
                                                                   FhPanoramaElement *oldValues,
                                                                   FhPanoramaElement *liveElement,
                                                                   PanoramaElementProperty property,
                                                                   QUndoCommand *parent)
    : QUndoCommand(parent), m_project(project), m_nodeId(node ? node->nodeId() : QString()), m_property(property)
{
    // The live element already carries the edit when it arrives here, so it supplies the new
    // values. If the kinds don't fit, both copies stay null and the command does nothing.
    makeCopies(liveElement, oldValues, m_oldCopy, m_newCopy);
    // Held outside the node, the copies name their files absolutely: a Save
    // As in between leaves them right.
    if (project) {
        project->makeElementFilenamesAbsoluteOrRelative(node, m_oldCopy.get(), true);
        project->makeElementFilenamesAbsoluteOrRelative(node, m_newCopy.get(), true);
    }
    m_element.capture(liveElement, node && liveElement ? int(node->elements().indexOf(liveElement)) : -1);
    FH_UNDO_LOG << " | NodeId: " << m_nodeId << " | Panorama Element Type: " << m_element.kind
                << " | Panorama Element Property: " << m_property;
}

ModifyPanoramaElementUndoCommand::~ModifyPanoramaElementUndoCommand() = default;

int ModifyPanoramaElementUndoCommand::id() const
{
    // QUndoStack offers two commands for merging only if their ids are equal and not -1, so edits
    // of different properties never reach mergeWith.
    return m_property;
}

FhPanoramaElement *ModifyPanoramaElementUndoCommand::liveElement(const FhPanoramaNode &node) const
{
    if (!m_oldCopy || !m_newCopy || m_element.index < 0)
        return nullptr;
    const QList<FhPanoramaElement *> &list = node.elements();
    FhPanoramaElement *candidate = list.value(m_element.index, nullptr);
    if (!candidate)
        return nullptr;
    // The usual case: the object held is still at its index, and its id needn't be compared.
    if (candidate == m_element.element.data())
        return candidate;
    // The node was rebuilt (a whole project restored): the element at the
    // remembered place is the one when it is of the same kind and carries
    // the old or the new id.
    if (m_element.element && list.contains(m_element.element.data()))
        return nullptr;
    // Compared with the kind of the copy, not of the original element; a copy made as a plain
    // hotspot also accepts a point hotspot here.
    if (!candidate->metaObject()->inherits(m_oldCopy->metaObject()))
        return nullptr;
    const QString id = candidate->id();
    // Either id will do, because the edit may have changed the id itself and the rebuilt node may
    // hold either state.
    if (id != m_oldCopy->id() && id != m_newCopy->id())
        return nullptr;
    return candidate;
}

void ModifyPanoramaElementUndoCommand::rebuildConnections(HlvPanoramaProject &project) const
{
    // Both copies are asked, because an edit can make or break a node link. When a link changes
    // from a node to something else, only the old copy still qualifies, yet the connection has to
    // go.
    if (linksNodesAs(m_newCopy.get(), true))
        project.updateConnections();
    if (linksNodesAs(m_oldCopy.get(), true))
        project.updateConnections();
    if (linksNodesAs(m_newCopy.get(), false))
        project.updateConnections();
    if (linksNodesAs(m_oldCopy.get(), false))
        project.updateConnections();
    // Covers a changed target for hotspots of any kind, including plain ones, which the checks
    // above pass over.
    auto *hotspot = qobject_cast<const FhPanoramaElementHotspot *>(m_newCopy.get());
    if (hotspot && hotspot->linkType() == HotspotLinkNode && m_property == HotspotUrl)
        project.updateConnections();
}

void ModifyPanoramaElementUndoCommand::redo()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    const FhPanoramaNodeSPtr node = m_nodeId.isEmpty() ? FhPanoramaNodeSPtr() : project->nodeById(m_nodeId);
    FhPanoramaElement *element = node ? liveElement(*node) : nullptr;
    if (element) {
        // The old state counts too: an edit that ends the need for patches must still refresh the
        // node once.
        const bool refresh = needsPatchRefresh(m_oldCopy.get(), node);
        // Undo sets this flag and redo clears it, so values are written only when an undo has
        // taken them back. The signal and the connections follow in either case.
        if (m_apply) {
            copyElementValues(element, m_newCopy.get());
            // The copies hold absolute file names, so the live element's names are made relative
            // again after the write.
            project->makeElementFilenamesAbsoluteOrRelative(node, element, false);
        }
        if (refresh || needsPatchRefresh(m_newCopy.get(), node))
            node->touchElements();
        // If the node was rebuilt, the reference moves to its new object, and the next lookup
        // matches by pointer.
        m_element.element = element;
        m_apply = false;
        emit project->activePanoramaElementEdited();
        rebuildConnections(*project);
    }
    FH_UNDO_LOG << " | NodeId: " << m_nodeId << " | Panorama Element Type: " << m_element.kind
                << " | Panorama Element Property: " << m_property;
}

void ModifyPanoramaElementUndoCommand::undo()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    const FhPanoramaNodeSPtr node = m_nodeId.isEmpty() ? FhPanoramaNodeSPtr() : project->nodeById(m_nodeId);
    FhPanoramaElement *element = node ? liveElement(*node) : nullptr;
    if (element) {
        // Must be read before the old values overwrite the element.
        const bool refresh = needsPatchRefresh(element, node);
        copyElementValues(element, m_oldCopy.get());
        project->makeElementFilenamesAbsoluteOrRelative(node, element, false);
        if (refresh || needsPatchRefresh(m_oldCopy.get(), node))
            node->touchElements();
        m_element.element = element;
        m_apply = true;
        emit project->activePanoramaElementEdited();
        // Comes after the write, so that connections are built from the restored link.
        rebuildConnections(*project);
    }
    FH_UNDO_LOG << " | NodeId: " << m_nodeId << " | Panorama Element Type: " << m_element.kind
                << " | Panorama Element Property: " << m_property;
}

// Takes a later edit into this step. The old copy stays and only the new one is replaced: a pan
// from 10 to 12 followed by one from 12 to 15 becomes a single step from 10 to 15.
bool ModifyPanoramaElementUndoCommand::mergeWith(const QUndoCommand *other)
{
    auto *later = dynamic_cast<const ModifyPanoramaElementUndoCommand *>(other);
    if (!later || later->m_nodeId != m_nodeId || !isMergingProperty(m_property))
        return false;
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project || !project->nodeById(m_nodeId))
        return false;
    // Only edits of one element form one step; taking over another element's
    // values would write them into this one on the next redo.
    if (later->m_element.index != m_element.index || later->m_element.element != m_element.element)
        return false;
    if (!m_newCopy || !later->m_newCopy)
        return false;
    // If the values can't be copied, the result is false and the later command stays separate on
    // the stack.
    return copyElementValues(m_newCopy.get(), later->m_newCopy.get());
}
