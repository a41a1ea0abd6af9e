#include "fhpanoramaexport.h"

#include "fhanimationexport.h"
#include "fhanimationrenderrun.h"
#include "fhpanoramaexporttexts.h"
#include "hlvconfigpanoramaoutputanimation.h"

// The animation road: the whole time line of the output's sequence,
// rendered and encoded by the animation run. The sequence is looked up
// without being created, so exporting never adds one to the project; one
// with nothing to render was refused before the road started.
int FhPanoramaExport::exportAnimation(FhProgressSPtr progress)
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return FhExportResult::ProjectGone;
    auto *item = qobject_cast<HlvConfigPanoramaOutputAnimation *>(m_outputItem);
    if (!item) {
        if (progress)
            progress->stop();
        return FhExportResult::Ok;
    }
    HlvConfigPanoramaAnimation *animation = FhAnimationRenderRun::animationOf(project, item);
    FhAnimationExport animationExport(project, animation, item);
    FhAnimationRenderRun run(animationExport, project, item);
    const int result = run.run(progress, 0, -1, QString(), QString());
    if (result != FhExportResult::Ok) {
        if (!run.errorText().isEmpty())
            m_errors.append(run.errorText());
        if (!(progress && progress->isCanceled()))
            failWithCode(progress, result);
    }
    if (progress)
        progress->stop();
    return result;
}
