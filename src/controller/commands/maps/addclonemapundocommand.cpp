#include "addclonemapundocommand.h"

#include "fhcommandlookup.h"
#include "fhcommandsupport.h"
#include "fhpanoramaelementmap.h"
#include "hlvconfigpanoramafloorplancoordinates.h"
#include "hlvconfigpanoramafloorplans.h"
#include "hlvconfigpanoramauserdata.h"
#include "fhmaplistsupport.h"

using namespace FhCommandLookup;
using namespace FhMapListSupport;

AddCloneMapUndoCommand::AddCloneMapUndoCommand(HlvPanoramaProjectSPtr project, HlvConfigPanoramaFloorplanItem *sourceItem)
    : m_project(project), m_document(project ? project->document() : QDomDocument())
{
    if (project && sourceItem)
        m_item = new HlvConfigPanoramaFloorplanItem(project->document().importNode(sourceItem->node(), true));
}

AddCloneMapUndoCommand::~AddCloneMapUndoCommand()
{
    if (!m_inProject) {
        delete m_mapElement.data();
        delete m_item.data();
    }
}

void AddCloneMapUndoCommand::redo()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    HlvConfigPanoramaFloorplans *floorplans = masterFloorplans(project);
    if (!floorplans || !m_item)
        return;
    m_undone = false;
    putBack(floorplans, m_item);
    if (!m_mapElement) {
        m_mapElement = new FhPanoramaElementMap;
        m_mapElement->loadFromConfig(m_item);
    }
    appendElement(project->masterNode(), m_mapElement);
    m_inProject = true;
    project->emitFloorplanUndoRedo();
}

void AddCloneMapUndoCommand::undo()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    HlvConfigPanoramaFloorplans *floorplans = masterFloorplans(project);
    if (!floorplans || !m_item)
        return;
    m_undone = true;
    floorplans->removeFloorplan(m_item);
    dropElement(project->masterNode(), m_mapElement);
    m_inProject = false;
    project->emitFloorplanUndoRedo();
}
