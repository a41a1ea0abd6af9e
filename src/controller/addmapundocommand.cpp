/*
 * Adds a web map to the project's master node and takes it away again on undo. The project is held
 * weakly and looked up at each step, and both directions return early without a floor plan list.
 * Redo must run before undo, since it sets the item and the map pointer that undo hands to
 * removeAdded.
 */
#include "addmapundocommand.h"

#include "fhcommandlookup.h"
#include "fhcommandsupport.h"
#include "fhpanoramaelementmap.h"
#include "hlvconfigpanoramafloorplancoordinates.h"
#include "hlvconfigpanoramafloorplans.h"
#include "hlvconfigpanoramauserdata.h"
#include "fhmaplistsupport.h"

using namespace FhCommandLookup;
using namespace FhMapListSupport;

AddMapUndoCommand::AddMapUndoCommand(HlvPanoramaProjectSPtr project, const QString &id, int mapProvider, int mapStyle)
    : m_project(project), m_document(project ? project->document() : QDomDocument()), m_id(id), m_provider(mapProvider), m_style(mapStyle)
{
}

AddMapUndoCommand::~AddMapUndoCommand() = default;

void AddMapUndoCommand::redo()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    HlvConfigPanoramaFloorplans *floorplans = masterFloorplans(project);
    if (!floorplans)
        return;
    if (!m_item) {
        m_item = floorplans->addFloorplan();
        m_item->setString("id", m_id);
        writeMapProviderKey(m_item, m_provider);
        writeMapStyleKey(m_item, m_style);
        m_item->setString("type", QStringLiteral("web"));
    } else {
        // An existing item was taken out by an earlier undo; putting it back keeps its id,
        // provider and style without writing them again.
        putBack(floorplans, m_item);
    }
    m_mapElement = addRuntimeMap(project->masterNode(), m_item);
    project->emitFloorplanUndoRedo();
}

void AddMapUndoCommand::undo()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!masterFloorplans(project))
        return;
    removeAdded(project, m_item, m_mapElement);
    project->emitFloorplanUndoRedo();
}
