/*
 * Walks one animation output from the dock's request to the final report. The animation is looked
 * up by title in the master node's configuration, and its timeline from the generation fills the
 * range dialog. The chosen range first passes the missing frames check of a video, then serves
 * both the overwrite question and the render. Every early exit returns 1, so the caller cannot
 * tell a declined dialog from a missing animation by the result.
 */
#include "fhoutputanimationrun.h"

#include "fhanimationrangedialog.h"
#include "fhoutputbuildreports.h"
#include "fhoutputfolderrules.h"
#include "fhoutputgeneration.h"
#include "fhpanoramanode.h"
#include "fhprogressdialog.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimation.h"
#include "hlvconfigpanoramaoutputanimation.h"

#include <QDir>
#include <QFileInfo>

int FhOutputAnimationRun::run(FhOutputGeneration &generation, HlvConfigPanoramaOutputAnimation *output,
                              const HlvPanoramaProjectSPtr &project, const QString &outputFolder, QWidget *window)
{
    HlvConfigPanorama *master = project->masterNode() ? project->masterNode()->config() : nullptr;
    HlvConfigPanoramaAnimation *animation = master ? master->animationByTitle(output->animation()) : nullptr;
    if (!animation)
        return 1;
    generation.setProject(project);
    const FhOutputGeneration::AnimationTimeline exporter = generation.animationTimeline(output);
    // The dialog gets the number of the last frame, not the count: a timeline of 100 frames passes
    // 99.
    FhAnimationRangeDialog range(project, exporter.frameCount - 1, output->framerate(), exporter.clipPairs, nullptr);
    if (range.exec() != QDialog::Accepted)
        return 1;
    // Only a partial render that ends in a video needs this check, since the frames outside the
    // range must then already be on disk.
    if (range.renderRange && output->generateMovie()) {
        const QString folder = project->expandFilename(QDir::fromNativeSeparators(outputFolder), true);
        const QString fileName = QFileInfo(output->filename()).fileName();
        const QStringList present =
            QDir(folder).entryList({FhOutputRules::frameNameFilter(fileName)}, QDir::Files | QDir::Hidden);
        // A result of 0 or more is the number of a missing frame, so frame 0 counts too; a
        // negative one lets the run go on.
        if (FhOutputRules::firstMissingFrame(present, fileName, exporter.frameCount, range.startFrame,
                                             range.endFrame) >= 0) {
            FhOutputBuildReports::refuseMissingFrames();
            return 1;
        }
    }
    FhOutputGeneration::AnimationRange frames;
    frames.firstFrame = range.startFrame;
    frames.lastFrame = range.endFrame;
    frames.everyClip = range.renderAllClips;
    if (range.renderClip) {
        frames.clipTitle = range.clipName;
        frames.nodeId = range.clipNodeId;
    }
    generation.setProject(project);
    // The same range goes to filesToWrite and to renderAnimation, so the question covers what the
    // render will write. Change both together.
    if (!FhOutputBuildReports::confirmOverwrite(generation.filesToWrite(output, frames)))
        return 1;
    // Shown, so a long render can be followed and cancelled (which also
    // stops FFmpeg, polled by the run).
    FhProgressDialog dialog(window);
    dialog.setModal(true);
    dialog.setCollectErrors(true);
    FhProgressSPtr progress = dialog.progress();
    dialog.show();
    const int result = generation.renderAnimation(output, frames, progress);
    // A cancel is said as one, with what was put back, as a Generate says it.
    FhOutputBuildReports::reportRun(dialog, generation, result);
    return result;
}
