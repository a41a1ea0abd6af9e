/*
 * Prepares the given node's config once, in the constructor, and replays the result as an undoable
 * append. The detached element links the steps: the constructor fills it last, redo turns it into
 * a live node, and undo finds that node through the id written into it. If preparation stops
 * early, the element stays null and the id empty, so redo inserts nothing and undo removes
 * nothing.
 */
#include "addclonenodeundocommand.h"

#include "fhcommandsupport.h"
#include "fhenumtables.h"
#include "fhundolog.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimation.h"
#include "hlvconfigpanoramainput.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramaoutputitem.h"

AddCloneNodeUndoCommand::AddCloneNodeUndoCommand(HlvPanoramaProjectSPtr project, FhPanoramaNodeSPtr node,
                                                 QUndoCommand *parent)
    : QUndoCommand(parent), m_project(project), m_clone(node)
{
    HlvConfigPanorama *cfg = node ? node->config() : nullptr;
    if (!project || !cfg)
        return;
    if (HlvConfigPanoramaInput *input = cfg->input()) {
        // The name is resolved through the node before it is made relative to the target project,
        // because a relative name has meaning only against the project it came from.
        input->setFilename(project->relativeFilename(node->inputFilename(true)));
        if (input->inputType() == InputTypeCubeFaces) {
            for (int face = 0; face < 6; ++face)
                input->setCubeFaceFileName(
                    face, project->relativeFilename(node->expandFilename(input->cubeFaceFileName(face), true)));
        }
        m_filename = input->filename();
    }
    m_cloneId = project->newNodeId();
    cfg->setId(m_cloneId);
    node->resetCachedId();

    if (HlvConfigPanoramaOutput *output = cfg->output()) {
        // Iterates over a copy because the output's own list is cleared first. Each child is
        // unlinked before its item is deleted, since the item is what gives access to it.
        const QList<HlvConfigPanoramaOutputItem *> items = output->items();
        output->items().clear();
        for (HlvConfigPanoramaOutputItem *item : items) {
            output->node().removeChild(item->node());
            delete item;
        }
    }
    const QList<HlvConfigPanoramaAnimation *> animations = cfg->animations();
    for (HlvConfigPanoramaAnimation *animation : animations) {
        cfg->removeAnimation(animation);
        delete animation;
    }
    // Detached last, so that the stored copy carries the new names and id and none of the removed
    // children.
    m_element = FhCommandSupport::detachNode(*project, cfg->element());
}

AddCloneNodeUndoCommand::~AddCloneNodeUndoCommand() = default;

void AddCloneNodeUndoCommand::redo()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    if (!m_element.isNull()) {
        const FhPanoramaNodeSPtr node = FhCommandSupport::insertDetached(*project, m_element, project->nodeCount());
        FhCommandSupport::loadImage(node);
        emit project->tourPixelsChanged();
        project->updateConnections();
    }
    FH_UNDO_LOG << " | Node Filename: " << m_filename;
}

void AddCloneNodeUndoCommand::undo()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    // The node this command inserted, found by its id rather than assumed last.
    const int index = m_cloneId.isEmpty() ? -1 : project->nodeIndexById(m_cloneId);
    if (index >= 0)
        project->removeNodeAt(index, false);
    emit project->tourPixelsChanged();
    project->updateConnections();
    FH_UNDO_LOG << " | Node Filename: " << m_filename;
}
