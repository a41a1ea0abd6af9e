/*
 * Exchanges one animation view for another at a fixed place in the master's list, and in the
 * document as well when the outgoing element sits there. Redo and undo both call swap with the
 * roles reversed. m_newInProject follows each successful swap and tells the destructor which of
 * the two views is outside and has to be freed.
 */
#include "modifyanimationundocommand.h"

#include "fhcommandlookup.h"
#include "fhundolog.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimation.h"
#include "fhanimationsequencesupport.h"

using namespace FhCommandLookup;
using namespace FhAnimationSequenceSupport;

ModifyAnimationUndoCommand::ModifyAnimationUndoCommand(HlvPanoramaProjectSPtr project,
                                                       HlvConfigPanoramaAnimation *animation,
                                                       HlvConfigPanoramaAnimation *oldAnimation, QUndoCommand *parent)
    : QUndoCommand(parent), m_project(project), m_document(project ? project->document() : QDomDocument()), m_new(animation), m_old(oldAnimation)
{
    // The position is read once, before any swap. It is -1 when the old animation is not listed,
    // and swap then refuses every call.
    if (HlvConfigPanorama *master = masterView(project))
        m_index = int(master->animations().indexOf(oldAnimation));
    FH_UNDO_LOG;
}

ModifyAnimationUndoCommand::~ModifyAnimationUndoCommand()
{
    HlvConfigPanoramaAnimation *outside = m_newInProject ? m_old.data() : m_new.data();
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!outside)
        return;
    // The project may still point at its active animation, so that one is handed to the master
    // view instead of being deleted.
    if (project && project->activeAnimation() == outside)
        keepWithMaster(masterView(project), outside);
    else
        delete outside;
}

bool ModifyAnimationUndoCommand::swap(HlvConfigPanoramaAnimation *in, HlvConfigPanoramaAnimation *out)
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    HlvConfigPanorama *master = masterView(project);
    // The slot must still hold the outgoing view. With m_index 2 and only two animations left, or
    // another view in slot 2, nothing is touched and the ownership flag stays as it was.
    if (!master || !in || !out || m_index < 0 || m_index >= master->animations().size()
        || master->animations().at(m_index) != out)
        return false;
    master->animations()[m_index] = in;
    // replaceChild needs the outgoing element to be a direct child of the master element, so a
    // detached one is skipped and the list alone changes.
    if (out->node().parentNode() == master->node())
        master->node().replaceChild(in->node(), out->node());
    return true;
}

void ModifyAnimationUndoCommand::redo()
{
    if (!m_project.toStrongRef())
        return;
    if (swap(m_new.data(), m_old.data()))
        m_newInProject = true;
    m_undone = false;
    FH_UNDO_LOG;
}

void ModifyAnimationUndoCommand::undo()
{
    if (!m_project.toStrongRef())
        return;
    if (swap(m_old.data(), m_new.data()))
        m_newInProject = false;
    m_undone = true;
    FH_UNDO_LOG;
}
