/*
 * Adds an output item view and its element to the project on redo and takes both out on undo.
 * Ownership moves with them: m_owned starts true, turns false when the item enters the list and
 * true again when it leaves.
 */
#include "createoutputundocommand.h"

#include "fhcommandlookup.h"
#include "fhundolog.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramaoutputitem.h"
#include <algorithm>
#include "fhoutputcommandsupport.h"

using namespace FhOutputCommandSupport;

CreateOutputUndoCommand::CreateOutputUndoCommand(HlvPanoramaProjectSPtr project, HlvConfigPanoramaOutputItem *item,
                                                 QDomNode element, QUndoCommand *parent)
    : QUndoCommand(parent), m_project(project), m_document(project ? project->document() : QDomDocument()), m_item(item), m_element(element), m_filename(filenameOf(item))
{
    FH_UNDO_LOG << " | Filename: " << m_filename;
}

CreateOutputUndoCommand::~CreateOutputUndoCommand()
{
    // Covers a command that was undone or not yet run. The QPointer is null if the item was
    // destroyed elsewhere, and deleting null does nothing.
    if (m_owned)
        delete m_item.data();
}

void CreateOutputUndoCommand::redo()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    // List and document are changed together, so the item view and its element stay paired.
    if (HlvConfigPanoramaOutput *output = outputView(project); output && m_item) {
        output->items().append(m_item.data());
        output->node().appendChild(m_element);
        m_owned = false;
    }
    project->emitActiveOutputEdited();
    FH_UNDO_LOG << " | Filename: " << m_filename;
}

void CreateOutputUndoCommand::undo()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    // Ownership returns only if the item really was in the list; a result of -1 leaves m_owned as
    // it was.
    if (HlvConfigPanoramaOutput *output = outputView(project); output && takeOutputItem(output, m_item, m_element) >= 0)
        m_owned = true;
    project->emitActiveOutputEdited();
    FH_UNDO_LOG << " | Filename: " << m_filename;
}
