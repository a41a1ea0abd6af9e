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

AddFloorplanUndoCommand::AddFloorplanUndoCommand(HlvPanoramaProjectSPtr project, const QString &url, const QString &id)
    : m_project(project), m_document(project ? project->document() : QDomDocument()), m_url(url), m_id(id)
{
}

AddFloorplanUndoCommand::~AddFloorplanUndoCommand() = default;

void AddFloorplanUndoCommand::redo()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    redoAdd(project, m_item, m_mapElement, m_id, [&](HlvConfigPanoramaFloorplanItem *item) {
        item->setString("floorplanfilename", project->relativeFilename(m_url));
        item->setString("type", QStringLiteral("file"));
        item->setDateTime("lastmodified", QDateTime::currentDateTime());
    });
}

void AddFloorplanUndoCommand::undo()
{
    undoAdd(m_project.toStrongRef(), m_item, m_mapElement);
}
