/*
 * Adds a web map to the tour and takes it out again, leaving the list and runtime map work to
 * redoAdd() and undoAdd() and supplying only the id and the keys of a web map.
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
    // m_item and m_mapElement are filled in by reference, and undo() needs both. The lambda runs
    // only while m_item is null, as on the first redo.
    redoAdd(m_project.toStrongRef(), m_item, m_mapElement, m_id, [this](HlvConfigPanoramaFloorplanItem *item) {
        writeMapProviderKey(item, m_provider);
        writeMapStyleKey(item, m_style);
        item->setString("type", QStringLiteral("web"));
    });
}

void AddMapUndoCommand::undo()
{
    undoAdd(m_project.toStrongRef(), m_item, m_mapElement);
}
