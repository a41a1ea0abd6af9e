/*
 * Converts only a project that is not yet a tour, and undoes that by restoring a snapshot.
 */
#include "converttotourcommand.h"

#include "fhundolog.h"

ConvertToTourCommand::ConvertToTourCommand(HlvPanoramaProjectSPtr project, bool convertToMaster, QUndoCommand *parent)
    : QUndoCommand(parent), m_project(project), m_convertToMaster(convertToMaster)
{
    // For a project that is already a tour the snapshot stays empty, which makes undo do nothing.
    if (project && !project->isTour())
        m_snapshot = project->snapshot();
    FH_UNDO_LOG;
}

ConvertToTourCommand::~ConvertToTourCommand() = default;

void ConvertToTourCommand::redo()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (project && !project->isTour())
        project->convertToTour(m_convertToMaster);
}

void ConvertToTourCommand::undo()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (project && !m_snapshot.isEmpty())
        project->restoreSnapshot(m_snapshot, FhProgressSPtr());
}
