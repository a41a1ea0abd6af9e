// The render run of an animation export; the work is FhAnimationRenderRun's.

#include "fhanimationexport.h"
#include "fhanimationrenderrun.h"

// Hands an animation export's two requests, rendering and naming the output files, to a render
// run. Each call builds its own run on the stack, so the two share no run state, only this export,
// its project and output item.
int FhAnimationExport::renderAnimation(FhProgressSPtr progress, int firstFrame, int lastFrame,
                                       const QString &clipTitle, const QString &nodeId)
{
    FhAnimationRenderRun run(*this, m_project.toStrongRef(), m_outputItem);
    return run.run(progress, firstFrame, lastFrame, clipTitle, nodeId);
}

QStringList FhAnimationExport::filesToWrite(int firstFrame, int lastFrame, const QString &clipTitle,
                                            const QString &nodeId)
{
    FhAnimationRenderRun run(*this, m_project.toStrongRef(), m_outputItem);
    return run.filesToWrite(firstFrame, lastFrame, clipTitle, nodeId);
}
