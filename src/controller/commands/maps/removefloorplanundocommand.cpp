/*
 * Takes a map out of the tour together with the node placements that name it, and puts both back
 * on undo. Between redo and undo this command owns the removed views. undo() hands them back and
 * empties its holders, so the destructor deletes only what is still held here. Each redo looks up
 * the map and its placements afresh by id.
 */
#include "removefloorplanundocommand.h"

#include "fhcommandlookup.h"
#include "fhcommandsupport.h"
#include "fhpanoramaelementmap.h"
#include "hlvconfigpanoramafloorplancoordinates.h"
#include "hlvconfigpanoramafloorplans.h"
#include "hlvconfigpanoramauserdata.h"
#include "fhmaplistsupport.h"

using namespace FhCommandLookup;
using namespace FhMapListSupport;

RemoveFloorplanUndoCommand::RemoveFloorplanUndoCommand(HlvPanoramaProjectSPtr project, const QString &id)
    : m_project(project), m_document(project ? project->document() : QDomDocument()), m_id(id)
{
}

RemoveFloorplanUndoCommand::~RemoveFloorplanUndoCommand()
{
    delete m_removedItem.data();
    for (const auto &placements : std::as_const(m_removedPlacements)) {
        for (const QPointer<HlvConfigPanoramaFloorplanCoordinates> &entry : placements)
            delete entry.data();
    }
}

void RemoveFloorplanUndoCommand::redo()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    HlvConfigPanoramaFloorplans *floorplans = masterFloorplans(project);
    // This test also covers a project that is gone: the code below uses project without a check of
    // its own and relies on masterFloorplans() giving null for a null project.
    if (!floorplans)
        return;
    if (HlvConfigPanoramaFloorplanItem *item = project->floorplanById(m_id)) {
        // The position must be read before the removal; afterwards indexOf() would give -1.
        const int index = int(floorplans->floorplans().indexOf(item));
        floorplans->removeFloorplan(item);
        dropElement(project->masterNode(), mapElementAt(project->masterNode(), index, item->id()));
        // Named absolutely while it is out: a Save As meanwhile leaves it right.
        item->setFloorplanFileName(project->storedFilename(item->floorplanFileName(), true));
        m_removedItem = item;
    }
    // Placements go even when no map has the id any more.
    for (const FhPanoramaNodeSPtr &node : project->nodeList()) {
        HlvConfigPanoramaUserdata *userdata = FhCommandSupport::userdataView(node);
        if (!userdata)
            continue;
        // Loops over a copy, because removing an entry changes the user data's own list.
        const QList<HlvConfigPanoramaFloorplanCoordinates *> entries = userdata->floorplanCoordinatesList();
        for (HlvConfigPanoramaFloorplanCoordinates *entry : entries) {
            if (entry->floorplanId() != m_id)
                continue;
            userdata->removeFloorplanCoordinates(entry);
            // Every entry is kept, also a second one of the same node.
            m_removedPlacements[node->nodeId()].append(entry);
        }
    }
    project->emitFloorplanUndoRedo();
}

void RemoveFloorplanUndoCommand::undo()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    HlvConfigPanoramaFloorplans *floorplans = masterFloorplans(project);
    if (!floorplans)
        return;
    if (m_removedItem) {
        // The file name is converted back first, since addRuntimeMap() loads the runtime element
        // from the item. putBack() appends, so removing B from A, B, C and undoing it gives A, C,
        // B.
        m_removedItem->setFloorplanFileName(project->storedFilename(m_removedItem->floorplanFileName(), false));
        putBack(floorplans, m_removedItem);
        addRuntimeMap(project->masterNode(), m_removedItem);
        m_removedItem.clear();
    }
    for (auto it = m_removedPlacements.cbegin(); it != m_removedPlacements.cend(); ++it) {
        HlvConfigPanoramaUserdata *userdata = FhCommandSupport::userdataView(project->nodeById(it.key()));
        for (const QPointer<HlvConfigPanoramaFloorplanCoordinates> &entry : it.value()) {
            if (!entry)
                continue;
            if (userdata) {
                userdata->node().appendChild(entry->node());
                userdata->floorplanCoordinatesList().append(entry.data());
            } else {
                // The node or its user data is gone, so nothing can take the entry back, and
                // clearing the map below would drop the pointer to it.
                delete entry.data();
            }
        }
    }
    m_removedPlacements.clear();
    project->emitFloorplanUndoRedo();
}
