/*
 * Mutes or unmutes an automatic tag through the project, and remembers whether redo really
 * switched the state so that undo reverses only that.
 */
#include "mutetagundocommand.h"

#include "fhcommandlookup.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramauserdata.h"
#include "fhtagcommandsupport.h"

using namespace FhTagCommandSupport;

MuteTagUndoCommand::MuteTagUndoCommand(HlvPanoramaProjectSPtr project, const QString &tag, bool mute)
    : m_project(project), m_tag(tag), m_mute(mute)
{
}

MuteTagUndoCommand::~MuteTagUndoCommand() = default;

void MuteTagUndoCommand::redo()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project || !masterUserdata(project))
        return;
    // For a muted tag and m_mute true, both sides are true and nothing happens; for an unmuted one
    // they differ and the tag is muted.
    m_changed = project->mutedTags().contains(m_tag) != m_mute;
    if (m_changed)
        project->setTagMuted(m_tag, m_mute);
}

void MuteTagUndoCommand::undo()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project || !m_changed)
        return;
    // Redo acted only when the state was the opposite of m_mute, so that opposite is the state to
    // restore.
    project->setTagMuted(m_tag, !m_mute);
    m_changed = false;
}
