/*
 * Moves one output out of the master node's list on redo and puts the same view and element back
 * on undo. Redo records the list index and the project's file name of that moment; undo uses the
 * first to place the view and the second to rebase its file names. m_owned follows the view as it
 * goes, so the destructor deletes it only while it is out.
 */
#include "removeoutputundocommand.h"

#include "fhcommandlookup.h"
#include "fhundolog.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramaoutputitem.h"
#include <algorithm>
#include "fhoutputcommandsupport.h"

using namespace FhOutputCommandSupport;

RemoveOutputUndoCommand::RemoveOutputUndoCommand(HlvPanoramaProjectSPtr project, HlvConfigPanoramaOutputItem *item,
                                                 QUndoCommand *parent)
    : QUndoCommand(parent),
      m_project(project), m_document(project ? project->document() : QDomDocument()),
      m_item(item),
      m_element(item ? item->node() : QDomNode()),
      m_filename(filenameOf(item))
{
    FH_UNDO_LOG << " | Filename: " << m_filename;
}

RemoveOutputUndoCommand::~RemoveOutputUndoCommand()
{
    if (m_owned)
        delete m_item.data();
}

void RemoveOutputUndoCommand::redo()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    if (HlvConfigPanoramaOutput *output = outputView(project)) {
        // A negative index means nothing was taken out; the index, owner flag and file name then
        // keep their earlier values.
        if (const int index = takeOutputItem(output, m_item, m_element); index >= 0) {
            m_index = index;
            m_owned = true;
            m_takenUnder = project->fileName();
        }
    }
    project->emitActiveOutputEdited();
    FH_UNDO_LOG << " | Filename: " << m_filename;
}

void RemoveOutputUndoCommand::undo()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    HlvConfigPanoramaOutput *output = outputView(project);
    if (output && m_owned && m_item) {
        // A Save As while it was out moved the folder its names start from.
        project->rebaseOutputNames(m_item, m_takenUnder);
        QList<HlvConfigPanoramaOutputItem *> &items = output->items();
        // The list may have changed length since redo: a stored index of 5 in a list of 3 is
        // clamped to 3, the end.
        items.insert(qBound(0, m_index, int(items.size())), m_item.data());
        // The list place comes back; the element goes to the end of "output".
        output->node().appendChild(m_element);
        m_owned = false;
    }
    project->emitActiveOutputEdited();
    FH_UNDO_LOG << " | Filename: " << m_filename;
}
