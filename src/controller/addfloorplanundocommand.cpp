/*
 * Adds a file-based floor plan to the project's master node and takes it away again on undo. The
 * first redo creates and fills the item, later ones put the same item back, and each redo renews
 * the runtime map pointer that undo passes to removeAdded. Without a floor plan list both
 * directions return without a change.
 */
#include "addfloorplanundocommand.h"

#include "fhcommandlookup.h"
#include "fhcommandsupport.h"
#include "fhpanoramaelementmap.h"
#include "hlvconfigpanoramafloorplancoordinates.h"
#include "hlvconfigpanoramafloorplans.h"
#include "hlvconfigpanoramauserdata.h"
#include "fhmaplistsupport.h"

using namespace FhCommandLookup;
using namespace FhMapListSupport;

// QDomDocument shares its data, so this copy keeps the tree alive for the command's item even
// after the project has gone.
AddFloorplanUndoCommand::AddFloorplanUndoCommand(HlvPanoramaProjectSPtr project, const QString &url, const QString &id)
    : m_project(project), m_document(project ? project->document() : QDomDocument()), m_url(url), m_id(id)
{
}

AddFloorplanUndoCommand::~AddFloorplanUndoCommand() = default;

void AddFloorplanUndoCommand::redo()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    HlvConfigPanoramaFloorplans *floorplans = masterFloorplans(project);
    if (!floorplans)
        return;
    if (!m_item) {
        m_item = floorplans->addFloorplan();
        m_item->setString("id", m_id);
        m_item->setString("floorplanfilename", project->relativeFilename(m_url));
        m_item->setString("type", QStringLiteral("file"));
        m_item->setDateTime("lastmodified", QDateTime::currentDateTime());
    } else {
        // The same item comes back with the values of the first redo.
        putBack(floorplans, m_item);
    }
    m_mapElement = addRuntimeMap(project->masterNode(), m_item);
    project->emitFloorplanUndoRedo();
}

void AddFloorplanUndoCommand::undo()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!masterFloorplans(project))
        return;
    removeAdded(project, m_item, m_mapElement);
    project->emitFloorplanUndoRedo();
}
