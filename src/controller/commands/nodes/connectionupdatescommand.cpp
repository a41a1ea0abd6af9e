/*
 * Switches the project's connection updates off or on, and rebuilds the connections whenever a
 * step switches them back on.
 */
#include "connectionupdatescommand.h"

ConnectionUpdatesCommand::ConnectionUpdatesCommand(HlvPanoramaProjectSPtr project, bool ignore, QUndoCommand *parent)
    : QUndoCommand(parent), m_project(project), m_ignore(ignore)
{
}

ConnectionUpdatesCommand::~ConnectionUpdatesCommand() = default;

void ConnectionUpdatesCommand::undo()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    project->ignoreConnectionUpdates = !m_ignore;
    // Commands in a macro are undone in reverse, so the one pushed with true comes last and does
    // the rebuild.
    if (m_ignore)
        project->updateConnections();
}

void ConnectionUpdatesCommand::redo()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    project->ignoreConnectionUpdates = m_ignore;
    if (!m_ignore)
        project->updateConnections();
}
